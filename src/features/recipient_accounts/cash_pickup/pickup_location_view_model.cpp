/*
 * Drives the cash-pickup step. loadFields builds rows from the flow's field set, and selectOption
 * drops the rows that depend on the changed field and starts a fetch for the first dependent.
 * receive or fail then lands the answer in the shared state, and continueWithSelection writes the
 * choices back into the flow. Fetch handles live in fetches_ by field id until they finish or are
 * superseded, and optionSources accumulates the chosen ids used to fill each options URL.
 */
#include "features/recipient_accounts/cash_pickup/pickup_location_view_model.hpp"

#include <algorithm>
#include <utility>
#include <vector>

#include "core/localization.hpp"
#include "platform/async/weak_callback.hpp"
#include "services/endpoint_url.hpp"

namespace tivaro {

namespace {

using Rows = std::vector<std::shared_ptr<PickupLocationFieldOption>>;

std::string placeholder(const std::string& fieldId) { return "{" + fieldId + "}"; }

// True when a field's options source contains the placeholder of fieldId, e.g. source
// "…?payer={PAYER}" with id "PAYER".
bool names(const std::optional<std::string>& source, const std::string& fieldId) {
  return source && source->find(placeholder(fieldId)) != std::string::npos;
}

// The field set's fields, or none when the set or its list is missing.
const std::vector<RecipientFields>* fieldsOf(const std::optional<FieldSets>& set) {
  return set && set->fields ? &*set->fields : nullptr;
}

}  // namespace

PickupLocationViewModel::PickupLocationViewModel(ViewModelEnvironment environment) : ViewModel(environment) {}

void PickupLocationViewModel::loadFields() {
  // The early return also keeps rows added by fetches, which a rebuild would lose because only
  // fields with inline options are built here.
  if (!state->fields.get().empty()) return;
  state->isLoading = true;
  Rows rows;
  if (const auto* fields = fieldsOf(appState_->transferCashPickupFields)) {
    for (const auto& field : *fields) {
      // Fields with no inline options, or an empty list, get no row here; their rows can only come
      // from receive().
      if (field.options && !field.options->empty()) {
        rows.push_back(std::make_shared<FieldOption>(field, *field.options));
      }
    }
  }
  state->isLoading = false;
  state->fields = std::move(rows);
}

void PickupLocationViewModel::selectOption(const std::string& fieldId, const std::string& valueId) {
  const auto* fields = fieldsOf(appState_->transferCashPickupFields);
  const RecipientFields* dependent = nullptr;
  if (fields) {
    const auto found = std::find_if(fields->begin(), fields->end(),
                                    [&](const RecipientFields& field) { return names(field.optionsSource, fieldId); });
    if (found != fields->end()) dependent = &*found;
  }
  // Nothing depends on this field, so no fetch starts; only the continue state is recomputed with
  // the picker's new choice.
  if (!dependent) {
    state->isLoading = false;
    updateContinueEnabled();
    return;
  }
  // Copied so the fetch keeps its own entry rather than a pointer into the flow's field list.
  const RecipientFields target = *dependent;

  state->isLoading = true;
  // Every row built on the old choice goes, and so does any fetch still running for such a field.
  Rows kept;
  for (const auto& row : state->fields.get()) {
    if (!names(row->field.get().optionsSource, fieldId)) kept.push_back(row);
  }
  if (fields) {
    for (const auto& field : *fields) {
      // Erasing the handle drops a fetch still running for a dependent, so a late answer cannot
      // bring back a row built on the old choice.
      if (names(field.optionsSource, fieldId)) fetches_.erase(field.fieldId);
    }
  }
  state->fields = std::move(kept);
  updateContinueEnabled();

  // Recorded before the URL is filled, so a new id replaces any earlier choice of this field:
  // choosing "p1" and then "p2" in PAYER fills {PAYER} with "p2".
  optionSources[fieldId] = valueId;
  fetch(target, filledOptionsSourceURL(*target.optionsSource, optionSources));
}

void PickupLocationViewModel::fetch(const RecipientFields& dependent, std::string url) {
  auto self = weakSelf<PickupLocationViewModel>();
  // Assigning over an existing entry replaces the handle of an earlier fetch for the same field,
  // so only the latest one reports.
  fetches_[dependent.fieldId] =
      fetchOptionSourceUC_->execute(url)
          .first()
          .subscribeOn(ioScheduler())
          .receiveOn(mainScheduler())
          .sink(platform::weakCallback(self,
                                       [dependent, url](PickupLocationViewModel& model, std::vector<OptionsSet> list) {
                                         model.receive(dependent, url, std::move(list));
                                       }),
                platform::weakCallback(self, [id = dependent.fieldId](PickupLocationViewModel& model,
                                                                      const platform::Completion<APIFailure>& end) {
                  if (end.isFailure()) model.fail(end.error());
                  // Finished: forget the handle without cancelling anything.
                  if (auto running = model.fetches_.find(id); running != model.fetches_.end()) {
                    running->second.release();
                    model.fetches_.erase(running);
                  }
                }));
}

void PickupLocationViewModel::receive(const RecipientFields& dependent, const std::string& url,
                                      std::vector<OptionsSet> options) {
  analytics()->logEvent(EventOperation::getDynamic, EventOutcome::success("url=" + url));
  // An empty answer is an error only for PAYER and PAYER_LOCATION; for any other field it still
  // adds a row with no options.
  const char* emptyListKey = nullptr;
  if (options.empty()) {
    if (dependent.fieldId == "PAYER") emptyListKey = "tvk_payer_error";
    if (dependent.fieldId == "PAYER_LOCATION") emptyListKey = "tvk_payer_location_error";
  }
  if (emptyListKey) {
    APIError error;
    error.message = localizedString(emptyListKey);
    state->error = APIFailure::failure(std::move(error));
    state->isLoading = false;
    return;
  }
  auto row = std::make_shared<FieldOption>(dependent, std::move(options));
  Rows rows = state->fields.get();
  const auto existing = std::find_if(rows.begin(), rows.end(),
                                     [&](const auto& r) { return r->field.get().fieldId == dependent.fieldId; });
  // Replacing in place keeps the row's position, so a refetched field stays where it was instead
  // of moving to the end.
  if (existing != rows.end()) {
    *existing = std::move(row);
  } else {
    rows.push_back(std::move(row));
  }
  state->fields = std::move(rows);
  // A successful answer clears any earlier failure banner.
  state->error = std::nullopt;
  state->isLoading = false;
}

void PickupLocationViewModel::fail(const APIFailure& failure) {
  state->error = failure;
  state->isLoading = false;
  // A failure blocks continue until the next selectOption recomputes it.
  state->isButtonEnabled = false;
  analytics()->logEvent(EventOperation::getDynamic, EventOutcome::failure(failure.error.message),
                        failure.request.value_or(""));
}

void PickupLocationViewModel::updateContinueEnabled() {
  const auto* fields = fieldsOf(appState_->transferCashPickupFields);
  if (!fields) {
    state->isButtonEnabled = false;
    return;
  }
  const auto& rows = state->fields.get();
  // Worked case: a set of three fields with two rows, both chosen, gives false because 2 ≠ 3. With
  // no rows and an empty set, all_of is true and 0 == 0, so continue is allowed.
  const bool allChosen =
      std::all_of(rows.begin(), rows.end(), [](const auto& row) { return row->picker.get()->value().has_value(); });
  state->isButtonEnabled = allChosen && rows.size() == fields->size();
}

void PickupLocationViewModel::continueWithSelection() {
  std::vector<CashPickupFields> chosen;
  const auto& rows = state->fields.get();
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const auto& row = *rows[i];
    const auto& picker = *row.picker.get();
    const auto& option = picker.value();
    // A row with no choice still goes into the flow, with an empty value and an empty name.
    const std::string value = option ? option->id : std::string();
    const std::string name = option ? option->name : std::string();
    chosen.push_back(CashPickupFields{
        .id = row.id(),
        .label = picker.fieldReadonlyData().label(),
        .isRequired = picker.fieldReadonlyData().required(),
        .valueName = name,
        .selectedOption = CashPickupField{.fieldId = row.id(),
                                          .type = "DROPDOWN",
                                          .value = value,
                                          .displayName = name,
                                          .sortOrder = static_cast<std::int64_t>(i)},
    });
  }
  appState_->cashPickupFields = std::move(chosen);
  nextStep = appState_->nextStep();
}

}  // namespace tivaro
