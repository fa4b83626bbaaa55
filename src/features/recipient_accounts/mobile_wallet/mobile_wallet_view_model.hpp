#pragma once
// The logic of the mobile-wallet step: the wallet form (provider and phone number) comes from the
// recipient-account field schema of the corridor, is prefilled from the recipient's stored phone
// and the flow's wallet account, and is saved as a "MOBILE_WALLET" account of the recipient; the
// saved account becomes the flow's recipient account and the flow's next step is published. Main
// thread only; failures go to `state->error`, never to the base's `error`.
//
// Continue creates an account unless the typed number differs from the recipient's stored one:
// then the screen asks first, and a confirmed change validates the form and updates the account
// saved earlier on this screen (or creates one).
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "flow/inject.hpp"
#include "flow/state_step.hpp"
#include "flow/tivaro_flow_state.hpp"
#include "flow/view_model.hpp"
#include "forms/form_helper.hpp"
#include "forms/values/observable_value.hpp"
#include "model/country.hpp"
#include "model/field_sets.hpp"
#include "model/recipient_account.hpp"
#include "platform/async/published.hpp"
#include "services/recipient_use_cases.hpp"

namespace tivaro {

class MobileWalletViewModel final : public ViewModel {
 public:
  static constexpr std::string_view transferMethod = "MOBILE_WALLET";
  static constexpr std::string_view providerFieldId = "MOBILE_WALLET_PROVIDER";
  static constexpr std::string_view phoneFieldId = "PHONE_NUMBER";

  // What the mobile-wallet screen renders.
  class State final : public ObservableValue {
   public:
    State();

    platform::Published<std::optional<APIFailure>> error{std::nullopt};
    platform::Published<bool> isLoading{false};
    platform::Published<FormValues> fields{FormValues()};
    // The screen asks whether the phone number really changed.
    platform::Published<bool> hasChangedPhoneSheet{false};
    platform::Published<bool> isButtonDisabled{true};
    // The account saved on this screen, and the destination country of the flow's corridor.
    std::optional<RecipientAccount> createdAccount;
    std::optional<Country> country;
  };

  // Resolves the three use cases and the flow state (fatal when unregistered).
  explicit MobileWalletViewModel(ViewModelEnvironment environment = {});

  // Made once, never replaced.
  const std::shared_ptr<State> state = std::make_shared<State>();
  // The step to go to; the screen pushes anything but undefined.
  platform::Published<StateStep> nextStep{StateStep::undefined()};

  // Asks for the wallet schema of the flow's corridor and quote (nothing without them) and builds
  // the form anew, prefilled, provider first.
  void loadFields();
  void fetchFields(const std::string& country, const std::string& currency);
  // Opens the phone question when the number changed, else creates the account.
  void continueTapped();
  // Validates, then updates the account saved here, or creates one.
  void confirmPhoneChange();
  void createAccount();
  void updateAccount();
  void cancelPhoneChange();
  // Disabled while a required value is empty.
  void updateButtonState();
  bool validateFields();
  void moveToNextStep();
  // The form's number differs (as text) from the recipient's stored one; the calling code is not
  // compared.
  bool hasPhoneNumberChanged() const;

  const std::shared_ptr<TivaroFlowState>& appState() const { return appState_.wrappedValue(); }

 private:
  // The phone from the recipient's stored number and the provider from the flow's wallet account,
  // only when the flow holds both a recipient with a stored phone and an account.
  FormValues prefilledValues(FormValues values) const;
  void save(bool update);

  Inject<FetchRecipientAccountFieldsUseCase> fetchRecipientAccountFieldsUseCase_;
  Inject<CreateRecipientAccountUseCase> createRecipientAccountUseCase_;
  Inject<UpdateRecipientAccountUseCase> updateRecipientAccountUseCase_;
  Inject<TivaroFlowState> appState_;
};

constexpr std::string_view injectionName(const MobileWalletViewModel*) { return "MobileWalletViewModel"; }

}  // namespace tivaro
