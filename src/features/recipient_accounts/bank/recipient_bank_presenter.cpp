/*
 * Turns the interactor's results into writes on the view state, returning at once while none is
 * linked. Fields come either from the values the screen handed back or from a new form built from
 * the field sets. Options arrive later and are written into the form values already on screen,
 * duplicates dropped, before the form is republished so observers see the change.
 */
#include "features/recipient_accounts/bank/recipient_bank_presenter.hpp"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "forms/form_factory.hpp"
#include "model/field.hpp"

namespace tivaro {
namespace {

// The first occurrence of each option, in the order received.
std::vector<OptionsSet> withoutDuplicates(const std::vector<OptionsSet>& options) {
  std::vector<OptionsSet> out;
  out.reserve(options.size());
  for (const auto& option : options) {
    // Checked against what is kept so far with OptionsSet equality; for example [A, B, A, C] gives
    // [A, B, C].
    if (std::find(out.begin(), out.end(), option) == out.end()) out.push_back(option);
  }
  return out;
}

}  // namespace

void RecipientBankPresenter::presentLoading() {
  if (!viewModel) return;
  viewModel->setIsLoading(true);
  // A new load starts without the previous failure on screen.
  viewModel->setError(std::nullopt);
}

void RecipientBankPresenter::hideLoading() {
  if (viewModel) viewModel->setIsLoading(false);
}

void RecipientBankPresenter::presentError(const APIFailure& failure, bool resetCreating) {
  if (!viewModel) return;
  // Lowering isCreating lets the continue button be tapped again after the failure.
  if (resetCreating) viewModel->setIsCreating(false);
  viewModel->setError(failure);
}

void RecipientBankPresenter::presentNextStep(StateStep step) {
  if (viewModel) viewModel->setNextStep(std::move(step));
}

void RecipientBankPresenter::presentFields(const std::vector<FieldSets>& fieldSets, const Country& country,
                                           const std::optional<FormValues>& prefilled) {
  if (!viewModel) return;
  // An empty prefilled form counts as none, so the form is rebuilt from the schema.
  if (prefilled && !prefilled->empty()) {
    viewModel->setFields(*prefilled);
  } else {
    FormValues form;
    for (const auto& set : fieldSets) {
      // Field sets without fields add nothing.
      if (!set.fields) continue;
      for (std::size_t i = 0; i < set.fields->size(); ++i) {
        // The index restarts at zero for every set and goes in with the set's name.
        Misc::appendFormValue(static_cast<std::int64_t>(i), (*set.fields)[i], set.fieldSetName, form, std::nullopt);
      }
    }
    viewModel->setFields(std::move(form));
  }
  // Set after the fields; the form card shows the form only once a country is present.
  viewModel->setCountry(country);
}

void RecipientBankPresenter::presentOptions(const FieldOptions& options) {
  if (!viewModel) return;
  // The copy holds the same field objects the screen edits, so setOptions below changes them in
  // place.
  FormValues form = viewModel->currentFields();
  for (const auto& value : form) {
    if (!value) continue;
    const auto entry = options.find(value->fieldReadonlyData().id());
    // Matched by field id; a value whose id has no entry keeps its options.
    if (entry != options.end()) value->fieldReadonlyData().setOptions(withoutDuplicates(entry->second));
  }
  // Republished even when nothing matched: the values were changed in place.
  viewModel->setFields(std::move(form));
}

void RecipientBankPresenter::presentEditing() {
  // Clearing the account switches the screen from the summary card to the form card.
  if (viewModel) viewModel->setAccount(std::nullopt);
}

void RecipientBankPresenter::presentAccount(const std::optional<RecipientAccount>& account) {
  if (viewModel) viewModel->setAccount(account);
}

}  // namespace tivaro
