#pragma once
// The recipient profile's logic: shows the recipient, loads the providers of its saved mobile
// wallet, deletes the recipient or one of its accounts, and writes the chosen recipient and
// account into the flow state (the only place that does) before asking it for the next step.
// The recipient is fixed at creation; the accounts deleted here are kept out of every later
// presentation. Main thread only.
//
// Ownership runs one way: the screen holds the interactor, the interactor its presenter, the
// presenter the view state.
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "features/recipients/recipient_profile_presenter.hpp"
#include "flow/inject.hpp"
#include "flow/tivaro_flow_state.hpp"
#include "platform/async/cancellable.hpp"
#include "platform/async/scheduler.hpp"
#include "services/analytics.hpp"
#include "services/recipient_use_cases.hpp"

namespace tivaro {

class RecipientProfileBusinessLogic {
 public:
  virtual ~RecipientProfileBusinessLogic() = default;

  // Shows the recipient, then loads the wallet providers.
  virtual void loadProfile() = 0;
  virtual void deleteRecipient() = 0;
  virtual void deleteRecipientAccount(const RecipientAccount& account) = 0;
  // The account-field schema of the first saved mobile wallet; without one (or without its
  // country or currency) the recipient is shown again and nothing is requested.
  virtual void fetchMobileWalletProviders() = 0;
  // The options of every dropdown of the schema, in order, become the providers; then the
  // recipient is shown again.
  virtual void setProviders(const std::vector<FieldSets>& fieldSets) = 0;
  // Stores both in the flow state (absent ones too) and presents the flow state's next step.
  virtual void continueToTransfer(std::optional<RecipientData> recipient, std::optional<RecipientAccount> account) = 0;
  // Forgets the flow state's recipient and account; nothing else.
  virtual void clearRecipient() = 0;
};

class RecipientProfileInteractor final : public RecipientProfileBusinessLogic,
                                         public std::enable_shared_from_this<RecipientProfileInteractor> {
 public:
  // Resolves the use cases, the flow state and Analytics (fatal when one is missing) and takes
  // the schedulers of the view-model environment in force. Make it with make_shared.
  RecipientProfileInteractor(RecipientData recipient, std::optional<RecipientAccount> account);

  void loadProfile() override;
  void deleteRecipient() override;
  void deleteRecipientAccount(const RecipientAccount& account) override;
  void fetchMobileWalletProviders() override;
  void setProviders(const std::vector<FieldSets>& fieldSets) override;
  void continueToTransfer(std::optional<RecipientData> recipient, std::optional<RecipientAccount> account) override;
  void clearRecipient() override;

  const RecipientData& recipient() const { return recipient_; }
  const std::optional<RecipientAccount>& account() const { return account_; }
  const std::set<std::string>& deletedAccounts() const { return deletedAccounts_; }
  const std::optional<std::vector<OptionsSet>>& providers() const { return providers_; }
  const std::shared_ptr<TivaroFlowState>& appState() const { return appState_.wrappedValue(); }

  std::shared_ptr<RecipientProfilePresentationLogic> presenter;

 private:
  // presentProfile with `recipient`, the flow state's method and corridor as they are now, and
  // the providers.
  void showRecipient(RecipientData recipient);
  // A request's failure: the failed event, the error shown, loading off.
  void handleFailure(EventOperation operation, const APIFailure& failure);

  Inject<FetchRecipientAccountFieldsUseCase> recipientAccountFieldsUseCase_;
  RecipientData recipient_;
  std::optional<RecipientAccount> account_;
  std::set<std::string> deletedAccounts_;
  std::optional<std::vector<OptionsSet>> providers_;
  Inject<TivaroFlowState> appState_;
  Inject<DeleteRecipientUseCase> deleteRecipientUC_;
  Inject<DeleteRecipientAccountUseCase> deleteRecipientAccountUC_;
  Inject<Analytics> analytics_;
  platform::Scheduler* ioScheduler_;
  platform::Scheduler* mainScheduler_;
  // Every request of the interactor's life; none is cancelled by a new one. Last, so it cancels
  // before the members its handlers use go.
  platform::CancellableBag subscriptions_;
};

}  // namespace tivaro
