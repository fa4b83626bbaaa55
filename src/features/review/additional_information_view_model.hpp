#pragma once
// What the additional transfer information screen shows: the transfer's own form (the values the
// form renderer edits in place), the recipient and the delivery account its explanatory text
// names. The presenter writes it through `AdditionalInformationViewState`. Main thread only.
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "flow/inject.hpp"
#include "flow/tivaro_flow_state.hpp"
#include "flow/view_model.hpp"
#include "forms/form_helper.hpp"
#include "model/recipient_account.hpp"
#include "model/recipient_data.hpp"
#include "platform/async/published.hpp"

namespace tivaro {

class AdditionalInformationViewState {
 public:
  virtual ~AdditionalInformationViewState() = default;

  platform::Published<FormValues> transferFields;
  platform::Published<std::optional<RecipientData>> recipient;
  platform::Published<std::optional<RecipientAccount>> account;
};

class AdditionalInformationViewModel final : public AdditionalInformationViewState, public ViewModel {
 public:
  explicit AdditionalInformationViewModel(ViewModelEnvironment environment = {});

  // Shared with the form renderer; this screen only ever clears it.
  platform::Published<bool> isLoading{false};
  // A Continue is being handled; another is ignored meanwhile.
  platform::Published<bool> isCreating{false};
  // Part of the state; this screen never changes it.
  platform::Published<bool> backButtonIsDisabled{false};

  // Validates the required values in place (each failing one keeps its message); a failure
  // clears `isLoading`.
  bool validateFields();
  // The sentence above the form: by the account's delivery method (a cash pickup without an
  // account by the flow's quote), with the recipient's name and the destination's name.
  std::string informationMessage() const;

 private:
  Inject<TivaroFlowState> appState_;
};

// The name of the country of an alpha-3 code (any case) in the selected language (Spanish of
// Mexico or English of the United States); "" for a code without an alpha-2 or a name.
std::string regionDisplayName(std::string_view iso3Code);

}  // namespace tivaro
