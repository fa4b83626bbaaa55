#include "features/sender/add_card/sender_card_view_model.hpp"

#include <utility>

#include "core/tivaro_configuration.hpp"
#include "features/sender/card_session/card_session.hpp"
#include "platform/async/weak_callback.hpp"
#include "platform/text/text.hpp"

namespace tivaro {

namespace {

// A failed request as this step logs it: the failure's message and its request id, or the empty
// text.
void logFailure(Analytics& analytics, EventOperation operation, const APIFailure& failure) {
  analytics.logEvent(operation, EventOutcome::failure(failure.error.message),
                     failure.request.value_or(std::string()));
}

SenderCardAccountRequest cardAccountRequest(const std::string& cardId) {
  return SenderCardAccountRequest{
      .countryIso3Code = "USA",
      .currencyIso3Code = "USD",
      .accountType = "CARD",
      .accountHolderId = TivaroConfiguration::shared().senderId(),
      .name = platform::lowercased(platform::characterSuffix(cardId, 4)),
      .fields = {AdditionalField{"TEXT", "CARD_ID", std::nullopt, DynamicFieldValue::string(cardId), std::nullopt}},
  };
}

}  // namespace

SenderCardViewModel::SenderCardViewModel(ViewModelEnvironment environment) : ViewModel(environment) {}

SenderCardViewModel::~SenderCardViewModel() = default;

void SenderCardViewModel::handleCompletion(const platform::Completion<APIFailure>& completion,
                                           EventOperation operation) {
  state->isLoading = false;
  if (!completion.isFailure()) return;
  state->error = completion.error();
  logFailure(*analytics(), operation, completion.error());
}

void SenderCardViewModel::createSession() {
  if (state->card.get()) return;
  state->isLoading = true;
  auto self = weakSelf<SenderCardViewModel>().lock();
  createSessionUC_->execute(createCardSessionRequest(/*isSender=*/true))
      .subscribeOn(ioScheduler())
      .receiveOn(mainScheduler())
      .sink(platform::weakCallback(weakSelf<SenderCardViewModel>(),
                                   [](SenderCardViewModel& model, CardCreatedSession session) {
                                     model.analytics()->logEvent(EventOperation::postCardOnboardingSessions,
                                                                 EventOutcome::success("operation=" + session.operation));
                                     model.state->url = createURL(session.operation, model.application_);
                                     model.state->shouldShowCVVDisclaimer = session.shouldShowCVVDisclaimer;
                                     model.operation_ = session.operation;
                                     model.startPolling();
                                   }),
            [self](const platform::Completion<APIFailure>& completion) {
              if (self) self->handleCompletion(completion, EventOperation::postCardOnboardingSessions);
            })
      .store(cancellable);
}

void SenderCardViewModel::startPolling() {
  if (operation_.empty()) return;
  // Unlike the other requests, the poll holds this view model weakly: a session that arrives after
  // the screen has gone would otherwise start a poll nobody stops, keeping this view model and a
  // status request every second alive. Releasing the view model releases its poller, which ends
  // the run.
  poll_ = pollSessionUC_->execute(operation_)
              .subscribeOn(ioScheduler())
              .receiveOn(mainScheduler())
              .sink(platform::weakCallback(weakSelf<SenderCardViewModel>(),
                                           [](SenderCardViewModel& model, std::string cardId) {
                                             model.cardId_ = std::move(cardId);
                                             model.state->isButtonEnabled = true;
                                             model.analytics()->logEvent(EventOperation::getCardOnboardingSessions,
                                                                         EventOutcome::success());
                                           }),
                    platform::weakCallback(weakSelf<SenderCardViewModel>(),
                                           [](SenderCardViewModel& model, const platform::Completion<APIFailure>& completion) {
                                             model.handleCompletion(completion, EventOperation::getCardOnboardingSessions);
                                           }));
}

void SenderCardViewModel::createAccount(std::function<void()> dismiss) {
  const SenderCardAccountRequest request = cardAccountRequest(cardId_);
  state->isLoading = true;
  auto self = weakSelf<SenderCardViewModel>().lock();
  createAccountUC_->execute(request)
      .subscribeOn(ioScheduler())
      .receiveOn(mainScheduler())
      .sink(platform::weakCallback(weakSelf<SenderCardViewModel>(),
                                   [dismiss](SenderCardViewModel& model, SenderAccount account) {
                                     model.analytics()->logEvent(EventOperation::postAccounts,
                                                                 EventOutcome::success("accountId=" + account.accountId));
                                     model.continueWithAccount(account, dismiss);
                                     model.state->card = std::move(account);
                                   }),
            [self](const platform::Completion<APIFailure>& completion) {
              if (self) self->handleCompletion(completion, EventOperation::postAccounts);
            })
      .store(cancellable);
}

void SenderCardViewModel::continueWithAccount(std::optional<SenderAccount> account, std::function<void()> dismiss) {
  if (!account) account = state->card.get();
  if (!account) account = cardBackup_;
  if (!account) return;
  appState_->senderAccount = std::move(account);
  if (!appState_->quote) {
    if (dismiss) dismiss();
    return;
  }
  nextStep = StateStep::review();
}

void SenderCardViewModel::abandonPoll() {
  pollSessionUC_->stop();
  poll_.cancel();
}

void SenderCardViewModel::editCard() {
  cardBackup_ = state->card.get();
  cardId_.clear();
  state->card = std::nullopt;
  state->url = std::nullopt;
  operation_.clear();
  state->isButtonEnabled = false;
  abandonPoll();
  createSession();
}

void SenderCardViewModel::refreshSession() {
  operation_.clear();
  cardId_.clear();
  state->card = std::nullopt;
  state->url = std::nullopt;
  state->isButtonEnabled = false;
  abandonPoll();
  createSession();
}

void SenderCardViewModel::stopPolling() {
  pollSessionUC_->stop();
  poll_.cancel();  // a stopped run never yields
}

}  // namespace tivaro
