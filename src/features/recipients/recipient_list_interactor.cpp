/*
 * Implements the recipient list interactor. fetchRecipientList runs the recipients use case on the
 * I/O scheduler and handles results on the main one: it logs the response, stores the list in the
 * flow state and presents it, and only after a successful completion does it chain
 * fetchSenderDetails, whose answer goes into TivaroConfiguration. didSelectRecipient stores the
 * choice and presents the flow's next step. The two navigation-bar methods each replace the
 * application's whole bar appearance.
 */
#include "features/recipients/recipient_list_interactor.hpp"

#include <string>
#include <utility>
#include <vector>

#include "core/tivaro_configuration.hpp"
#include "features/recipients/request_failure_event.hpp"
#include "flow/view_model.hpp"
#include "platform/async/weak_callback.hpp"
#include "platform/ui/application.hpp"
#include "ui/color_role.hpp"
#include "ui/font_registration.hpp"

namespace tivaro {

using platform::Completion;

namespace {

// Titles of the module's bars: bold at 18 points in `text`.
void setTitleAttributes(platform::NavigationBarAppearance& appearance) {
  // One font value serves both the standard and the large title, so both bar states use the same
  // face and size.
  const platform::Font titleFont = moduleFont("SFProText-Bold", 18);
  appearance.titleColor = platform::ViewColor(ColorRole::text);
  appearance.titleFont = titleFont;
  appearance.largeTitleColor = platform::ViewColor(ColorRole::text);
  appearance.largeTitleFont = titleFont;
}

}  // namespace

RecipientListInteractor::RecipientListInteractor(bool isWhoAreYouSendingTo)
    : isWhoAreYouSendingTo_(isWhoAreYouSendingTo) {
  // The schedulers are read once from the resolved environment; changes made to it later do not
  // affect this interactor's requests.
  const ViewModelEnvironment environment = ViewModelEnvironment{}.resolved();
  ioScheduler_ = environment.ioScheduler;
  mainScheduler_ = environment.mainScheduler;
}

void RecipientListInteractor::applyWhoAreYouSendingTo() {
  // Only forwards the mode fixed at construction; nothing here changes it.
  if (presenter) presenter->presentWhoAreYouSendingTo(isWhoAreYouSendingTo_);
}

void RecipientListInteractor::fetchRecipientList() {
  // Loading goes on before the request starts and is turned off only in the completion handlers
  // below.
  if (presenter) presenter->presentLoading();
  fetchRecipientListUC_->execute()
      .subscribeOn(*ioScheduler_)
      .receiveOn(*mainScheduler_)
      .sink(platform::weakCallback(weak_from_this(),
                                   [](RecipientListInteractor& self, std::vector<RecipientData> recipients) {
                                     std::optional<std::string> requestId;
                                     // An empty response has no element to take a request id from,
                                     // so the success is logged without one. Otherwise the first
                                     // recipient's id is used for the whole response.
                                     if (!recipients.empty()) requestId = recipients.front().requestId;
                                     self.analytics_->logEvent(EventOperation::getRecipientsWithAccounts,
                                                               EventOutcome::success(), requestId);
                                     // Copied into the flow state before the presenter call,
                                     // because that call takes the vector by move.
                                     self.appState_->recipientList = recipients;
                                     if (self.presenter) self.presenter->presentRecipients(std::move(recipients));
                                   }),
            platform::weakCallback(weak_from_this(),
                                   [](RecipientListInteractor& self, const Completion<APIFailure>& completion) {
                                     // A failure ends the chain: the sender details are not
                                     // requested, and the error is shown before loading goes off.
                                     if (completion.isFailure()) {
                                       logRequestFailure(*self.analytics_, EventOperation::getRecipientsWithAccounts,
                                                         completion.error());
                                       if (self.presenter) {
                                         self.presenter->presentError(completion.error());
                                         self.presenter->hideLoading();
                                       }
                                       return;
                                     }
                                     // Loading is hidden right after the sender-details request
                                     // starts, not when it answers.
                                     self.fetchSenderDetails();
                                     if (self.presenter) self.presenter->hideLoading();
                                   }))
      .store(subscriptions_);
}

void RecipientListInteractor::fetchSenderDetails() {
  fetchSenderDetailsUC_->execute()
      .subscribeOn(*ioScheduler_)
      .receiveOn(*mainScheduler_)
      .sink(platform::weakCallback(weak_from_this(),
                                   [](RecipientListInteractor& self, const SenderDetails& details) {
                                     self.analytics_->logEvent(EventOperation::getSendersAuthenticated,
                                                               EventOutcome::success(), details.requestId);
                                     std::optional<std::string> fundingSource;
                                     // A missing funding source is passed on as none. A present
                                     // one is passed as its raw value.
                                     if (details.customerFundingSource) {
                                       fundingSource = std::string(rawValue(*details.customerFundingSource));
                                     }
                                     // The result goes only into TivaroConfiguration, not into the
                                     // flow state or the presenter.
                                     TivaroConfiguration::shared().applySenderDetails(details.senderId,
                                                                                      details.kycStatus, fundingSource);
                                   }),
            platform::weakCallback(weak_from_this(),
                                   [](RecipientListInteractor& self, const Completion<APIFailure>& completion) {
                                     // On a failure the error is only added. Loading is hidden on
                                     // both outcomes, although the list handler already hid it.
                                     if (completion.isFailure()) {
                                       logRequestFailure(*self.analytics_, EventOperation::getSendersAuthenticated,
                                                         completion.error());
                                       if (self.presenter) self.presenter->presentError(completion.error());
                                     }
                                     if (self.presenter) self.presenter->hideLoading();
                                   }))
      .store(subscriptions_);
}

void RecipientListInteractor::didSelectRecipient(std::optional<RecipientData> recipient) {
  TivaroFlowState& flow = *appState_;
  // Replaces any earlier choice. With none, as from the add actions, it clears the recipient so
  // the next step is for a new one.
  flow.recipient = std::move(recipient);
  // The root list is not on the router's stack; the next-step rules need to know where we are.
  if (flow.lastStep.kind() == StateStep::Kind::undefined) flow.lastStep = StateStep::recipientList(false);
  // Read only after the recipient and last step are set, so the rules see both.
  StateStep next = flow.nextStep();
  if (presenter) presenter->presentNextStep(std::move(next));
}

void RecipientListInteractor::applyNavigationBarStyle(platform::Application* application) {
  // Without an application the bar is left as it is. restoreNavigationBarStyle does the same.
  if (!application) return;
  platform::NavigationBarAppearance appearance;
  // The pushed list's look: transparent, with the foreground colour and a clear shadow colour. No
  // title attributes are set here.
  appearance.transparentBackground = true;
  appearance.backgroundColor = platform::ViewColor(ColorRole::foreground);
  appearance.shadowColor = platform::ViewColor::clear();
  application->setNavigationBarAppearance(std::move(appearance));
}

void RecipientListInteractor::restoreNavigationBarStyle(platform::Application* application) {
  if (!application) return;
  platform::NavigationBarAppearance appearance;
  appearance.backgroundColor = platform::ViewColor(ColorRole::foreground);
  // The restored look keeps the foreground colour, drops transparency and adds the module's title
  // font and colour.
  setTitleAttributes(appearance);
  application->setNavigationBarAppearance(std::move(appearance));
}

}  // namespace tivaro
