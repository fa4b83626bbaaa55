#pragma once
// The business logic of the bank-account step: loads the bank-account field schema of the chosen
// corridor, fills the required dropdowns with their options (inline, or fetched from their options
// URL), creates or updates the recipient's bank account, keeps it in the flow state and asks the
// flow for the next step. Results go to the presenter; operation events to the analytics facade.
// Main thread only; requests work on the background scheduler and deliver on the main one, and none
// is cancelled while the interactor lives.
//
// The flow state's recipient account counts as the stored bank account only when it is saved for
// "BANK_ACCOUNT" in the corridor's destination country (the flow opens this step exactly when it is
// not): only then is it shown after a load, reused by continue and by a save that is not an edit,
// and shown again by back(). Anything else (a wallet, a card, another country's account) shows the
// form and a save creates a bank account.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "features/recipient_accounts/bank/recipient_bank_presenter.hpp"
#include "flow/inject.hpp"
#include "flow/tivaro_flow_state.hpp"
#include "flow/view_model.hpp"
#include "forms/form_helper.hpp"
#include "platform/async/cancellable.hpp"
#include "services/analytics.hpp"
#include "services/fetch_option_source_use_case.hpp"
#include "services/recipient_use_cases.hpp"

namespace tivaro {

// What the bank screen calls.
class RecipientBankBusinessLogic {
 public:
  virtual ~RecipientBankBusinessLogic() = default;

  // Loads the form; `prefilled` are the values the screen handed back when it was last left.
  virtual void loadFields(std::optional<FormValues> prefilled) = 0;
  // Starts replacing the stored account: the form is loaded again without values.
  virtual void edit() = 0;
  // Updates the stored account while editing, reuses it when not, else creates one.
  virtual void saveAccount(const FormValues& fields) = 0;
  // Goes on with the stored account.
  virtual void continueWithStoredAccount() = 0;
  // True when the screen may close; while editing it only abandons the edit.
  virtual bool back() = 0;
  virtual bool isEditing() const = 0;

 protected:
  RecipientBankBusinessLogic() = default;
};

class RecipientBankInteractor final : public RecipientBankBusinessLogic,
                                      public std::enable_shared_from_this<RecipientBankInteractor> {
 public:
  // One dropdown candidate of the form: its field id, its options URL (empty without one) and its
  // inline options.
  struct Option {
    std::string id;
    std::string source;
    std::optional<std::vector<OptionsSet>> options;
  };

  // Resolves the flow state, the four use cases and the analytics facade; schedulers from
  // `environment` resolved.
  explicit RecipientBankInteractor(ViewModelEnvironment environment = {});

  // Linked by whoever builds the step; calls are skipped while it is absent.
  std::shared_ptr<RecipientBankPresentationLogic> presenter;

  void loadFields(std::optional<FormValues> prefilled) override;
  void edit() override;
  void saveAccount(const FormValues& fields) override;
  void continueWithStoredAccount() override;
  bool back() override;
  bool isEditing() const override { return isEditing_; }

  const std::shared_ptr<TivaroFlowState>& appState() const { return appState_.wrappedValue(); }

 private:
  void handleFields(const std::vector<FieldSets>& fieldSets, const std::string& currency, const Country& country,
                    const std::optional<FormValues>& prefilled);
  void handleFieldsCompletion(const platform::Completion<APIFailure>& completion);
  void loadOptions(const std::vector<Option>& options);
  void fetchOptions(const std::string& fieldId, const std::string& url);
  // `updating`: the save was the PUT of the stored account.
  void handleSavedAccount(const RecipientAccount& account, bool updating);
  void handleSaveCompletion(const platform::Completion<APIFailure>& completion, bool updating);
  void finish(const RecipientAccount& account);
  // The flow state's account when it is a saved bank account of the corridor's country.
  std::optional<RecipientAccount> storedBankAccount() const;
  // For a flow that lacks what the step needs: nothing is sent.
  void failWithoutFlowValues(bool resetCreating);

  template <class F>
  void withPresenter(F&& call) const {
    if (presenter) call(*presenter);
  }

  platform::Scheduler* ioScheduler_;
  platform::Scheduler* mainScheduler_;
  Inject<TivaroFlowState> appState_;
  Inject<CreateRecipientAccountUseCase> createAccountUC_;
  Inject<UpdateRecipientAccountUseCase> updateAccountUC_;
  Inject<FetchRecipientAccountFieldsUseCase> fetchFieldsUC_;
  Inject<FetchOptionSourceUseCase> fetchOptionsUC_;
  Inject<Analytics> analytics_;
  bool isEditing_ = false;
  // Every request; cancelled only when the interactor goes (declared last, so it goes first).
  platform::CancellableBag subscriptions_;
};

}  // namespace tivaro
