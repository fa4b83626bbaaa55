/*
 * Runs the root model's two network paths: the first load and the terms acceptance. The first load
 * zips three fetches, and on success it writes the flag client, the configuration and the flow
 * state, then the published flags. Both paths subscribe on the I/O scheduler, deliver on the main
 * scheduler and keep their subscriptions in cancellables_. Each callback reaches the model only
 * through weakCallback over weakSelf.
 */
#include "sdk/container_view_model.hpp"

#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "core/tivaro_configuration.hpp"
#include "platform/async/weak_callback.hpp"

namespace tivaro {

ContainerViewModel::ContainerViewModel(ViewModelEnvironment environment) : ViewModel(environment) {}

void ContainerViewModel::loadFirstView() {
  // Both flags are written before any request starts, so the container shows its loading view and
  // drops a stale failure banner even when a request fails at once.
  isLoadingFirstView = true;
  firstLoadFailure = std::nullopt;

  // Made in this order; the zip starts all three at once and fails with the first failure.
  auto terms = fetchSenderTermsStatusUC_->execute();
  auto recipients = fetchRecipientListUC_->execute();
  auto details = fetchSenderDetailsUC_->execute();

  using Answers = std::tuple<SenderTermsStatus, std::vector<RecipientData>, SenderDetails>;
  // The answers arrive as one tuple only when all three requests have succeeded. A single failure
  // goes to the completion handler, and no partial answer is applied.
  platform::zip(terms, recipients, details)
      .subscribeOn(ioScheduler())
      .receiveOn(mainScheduler())
      .sink(platform::weakCallback(weakSelf<ContainerViewModel>(),
                                   [](ContainerViewModel& model, Answers answers) {
                                     auto& [status, list, sender] = answers;
                                     model.applyFirstView(status, list, sender);
                                   }),
            platform::weakCallback(weakSelf<ContainerViewModel>(),
                                   [](ContainerViewModel& model, const platform::Completion<APIFailure>& completion) {
                                     // A normal finish after the values also reaches this handler,
                                     // so only a failure is recorded.
                                     if (!completion.isFailure()) return;
                                     model.error = completion.error();
                                     // Kept apart from error so the container can show the banner
                                     // with its retry; acceptTerms sets only error.
                                     model.firstLoadFailure = completion.error();
                                     model.isLoadingFirstView = false;
                                   }))
      .store(cancellables_);
}

void ContainerViewModel::applyFirstView(const SenderTermsStatus& terms, const std::vector<RecipientData>& recipients,
                                        const SenderDetails& details) {
  // First: which screen the container opens with depends on the flag client running.
  flagManager_->start(details.customerId, details.customerName);

  // Sender id, KYC status (empty when absent) and account funding ("ACCOUNTFUNDING" only).
  std::optional<std::string> fundingSource;
  // The source's raw value is passed only when a source is present; without one the configuration
  // gets nullopt.
  if (details.customerFundingSource) fundingSource = std::string(rawValue(*details.customerFundingSource));
  TivaroConfiguration::shared().applySenderDetails(details.senderId, details.kycStatus, fundingSource);
  // An absent source compares unequal to account, so accountFunding is false, the same as for any
  // other source.
  const bool accountFunding = details.customerFundingSource == SenderDetails::CustomerFundingSource::account;

  TivaroFlowState& flow = *appState_;
  // An empty list marks a new sender: zero recipients makes both isNewSenderFlow and
  // isEmptyRecipientList true.
  flow.isNewSenderFlow = recipients.empty();
  flow.recipientList = recipients;
  flow.isAFTFlow = accountFunding;

  // The published flags are written last, so anything reacting to the end of loading already sees
  // the filled flow state and configuration.
  firstLoadFailure = std::nullopt;
  isLoadingFirstView = false;
  isEmptyRecipientList = recipients.empty();
  isTermsPending = !terms.hasAcceptedAllPolicies;
}

void ContainerViewModel::acceptTerms() {
  // error is not cleared here, so an earlier failure stays in it until a new failure replaces it.
  isLoadingFirstView = true;

  setSenderTermsUC_->execute()
      .subscribeOn(ioScheduler())
      .receiveOn(mainScheduler())
      .sink(platform::weakCallback(weakSelf<ContainerViewModel>(),
                                   [](ContainerViewModel& model, const AcceptedSenderTerms&) {
                                     // The accepted policy list is not looked at.
                                     model.isLoadingFirstView = false;
                                     // Only success clears the pending terms; on failure
                                     // isTermsPending keeps its value.
                                     model.isTermsPending = false;
                                   }),
            platform::weakCallback(weakSelf<ContainerViewModel>(),
                                   [](ContainerViewModel& model, const platform::Completion<APIFailure>& completion) {
                                     if (!completion.isFailure()) return;
                                     model.isLoadingFirstView = false;
                                     model.error = completion.error();
                                   }))
      .store(cancellables_);
}

}  // namespace tivaro
