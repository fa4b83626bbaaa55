#pragma once
// The logic of the cash-pickup step: the flow's cash-pickup field set becomes a column of
// dropdown rows (the fields with inline options first); a choice fetches the options of the
// first field whose options URL names the chosen field ("{" + id + "}"), with every choice made so
// far substituted, and the answer adds that field's row. Continue is allowed once every field of
// the set has a row with a choice; it writes the choices into the flow and publishes the next
// step. Main thread only.
//
// Overlapping choices: a fetch still running is dropped when its field is fetched again or when a
// new choice removes the rows of its dependents (its own included), and an answer for a field
// that already has a row replaces that row in place, so the transfer never gets a field twice.
// Chosen ids are percent-encoded into the URL.
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "features/recipient_accounts/cash_pickup/pickup_location_state.hpp"
#include "flow/inject.hpp"
#include "flow/state_step.hpp"
#include "flow/tivaro_flow_state.hpp"
#include "flow/view_model.hpp"
#include "platform/async/cancellable.hpp"
#include "services/fetch_option_source_use_case.hpp"

namespace tivaro {

class PickupLocationViewModel final : public ViewModel {
 public:
  using State = PickupLocationState;
  using FieldOption = PickupLocationFieldOption;

  // Resolves the flow state and the option-source use case (fatal when unregistered).
  explicit PickupLocationViewModel(ViewModelEnvironment environment = {});

  // Made once, never replaced.
  const std::shared_ptr<State> state = std::make_shared<State>();
  // The step to go to; the screen pushes anything but undefined and sets it back.
  platform::Published<StateStep> nextStep{StateStep::undefined()};
  // For each field whose choice started a fetch: the id of the option last chosen in it.
  std::map<std::string, std::string> optionSources;

  // Builds the rows of the fields with inline options; nothing while rows exist (a return from
  // the next step keeps them).
  void loadFields();
  // The sender chose `valueId` in the row of `fieldId` (the row's picker holds it already).
  void selectOption(const std::string& fieldId, const std::string& valueId);
  // Allowed exactly when every field of the set has a row with a choice.
  void updateContinueEnabled();
  // Writes the rows' choices into the flow's cash-pickup fields and publishes the next step.
  void continueWithSelection();

  const std::shared_ptr<TivaroFlowState>& appState() const { return appState_.wrappedValue(); }

 private:
  void fetch(const RecipientFields& dependent, std::string url);
  void receive(const RecipientFields& dependent, const std::string& url, std::vector<OptionsSet> options);
  void fail(const APIFailure& failure);

  Inject<TivaroFlowState> appState_;
  Inject<FetchOptionSourceUseCase> fetchOptionSourceUC_;
  // The running fetch of each field (by the field's id).
  std::map<std::string, platform::Cancellable> fetches_;
};

constexpr std::string_view injectionName(const PickupLocationViewModel*) { return "PickupLocationViewModel"; }

}  // namespace tivaro
