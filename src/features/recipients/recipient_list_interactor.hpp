#pragma once
// The recipient list's logic: loads the recipients and then the sender details, reports each
// request, hands the results to the presenter, stores the chosen recipient in the flow state and
// asks it for the next step, and sets the navigation-bar look of a pushed list. The mode (plain
// list or who-are-you-sending-to) is fixed at creation. Main thread only.
//
// Ownership runs one way: the screen owns the interactor, the interactor its presenter, the
// presenter the view state.
#include <memory>
#include <optional>

#include "flow/inject.hpp"
#include "flow/tivaro_flow_state.hpp"
#include "features/recipients/recipient_list_presenter.hpp"
#include "platform/async/cancellable.hpp"
#include "platform/async/scheduler.hpp"
#include "services/analytics.hpp"
#include "services/recipient_use_cases.hpp"
#include "services/sender_use_cases.hpp"

namespace tivaro {

namespace platform {
class Application;
}

class RecipientListBusinessLogic {
 public:
  virtual ~RecipientListBusinessLogic() = default;

  // Copies the mode into the view state.
  virtual void applyWhoAreYouSendingTo() = 0;
  // The recipients, then (once they arrived) the sender details.
  virtual void fetchRecipientList() = 0;
  // The sender details into the configuration.
  virtual void fetchSenderDetails() = 0;
  // A recipient the sender opened, or none for a new recipient: stored in the flow state, then
  // the flow state's next step is presented.
  virtual void didSelectRecipient(std::optional<RecipientData> recipient) = 0;
  // The transparent bar of a pushed list, and the titled bar back; nothing without an application.
  virtual void applyNavigationBarStyle(platform::Application* application) = 0;
  virtual void restoreNavigationBarStyle(platform::Application* application) = 0;
  // The shared flow state the screen clears on back.
  virtual const std::shared_ptr<TivaroFlowState>& appState() const = 0;
};

class RecipientListInteractor final : public RecipientListBusinessLogic,
                                      public std::enable_shared_from_this<RecipientListInteractor> {
 public:
  // Resolves the flow state, the two use cases and Analytics (fatal when one is missing) and
  // takes the schedulers of the view-model environment in force. Make it with make_shared.
  explicit RecipientListInteractor(bool isWhoAreYouSendingTo);

  void applyWhoAreYouSendingTo() override;
  void fetchRecipientList() override;
  void fetchSenderDetails() override;
  void didSelectRecipient(std::optional<RecipientData> recipient) override;
  void applyNavigationBarStyle(platform::Application* application) override;
  void restoreNavigationBarStyle(platform::Application* application) override;
  const std::shared_ptr<TivaroFlowState>& appState() const override { return appState_.wrappedValue(); }

  bool isWhoAreYouSendingTo() const { return isWhoAreYouSendingTo_; }

  std::shared_ptr<RecipientListPresentationLogic> presenter;

 private:
  bool isWhoAreYouSendingTo_;
  platform::Scheduler* ioScheduler_;
  platform::Scheduler* mainScheduler_;
  Inject<TivaroFlowState> appState_;
  Inject<FetchRecipientListUseCase> fetchRecipientListUC_;
  Inject<FetchSenderDetailsUseCase> fetchSenderDetailsUC_;
  Inject<Analytics> analytics_;
  // Every request of the interactor's life; none is cancelled by a new one. Last, so it cancels
  // before the members its handlers use go.
  platform::CancellableBag subscriptions_;
};

}  // namespace tivaro
