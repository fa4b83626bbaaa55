#pragma once
// The business side of the review screen and the spine of the submission: prepares what the
// review shows, re-quotes when the delivery method or the platform asks for it, hands the
// transfer to the host through the create-transfer use case, fetches the created transfer once,
// waits for the progress screen's end signal and then chooses the next step. Everything visible
// goes through the presenter. Main thread only.
//
//   auto interactor = std::make_shared<TransferReviewInteractor>(*flow.recipient, flow.recipientAccount,
//                                                                flow.cashPickupFields, flow.filledTransferFields,
//                                                                flow.senderAccount);
//   interactor->presenter = presenter;     // then presenter->viewModel = the screen's state
//   interactor->prepareReview(false);
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "features/review/transfer_review_presenter.hpp"
#include "flow/inject.hpp"
#include "flow/tivaro_flow_state.hpp"
#include "flow/view_model.hpp"
#include "platform/async/cancellable.hpp"
#include "platform/async/passthrough_subject.hpp"
#include "services/analytics.hpp"
#include "services/create_transfer_use_case.hpp"
#include "services/quote_use_cases.hpp"
#include "services/transfer_use_cases.hpp"

namespace tivaro {

class TransferReviewBusinessLogic {
 public:
  virtual ~TransferReviewBusinessLogic() = default;

  // Presents the review (and re-quotes first when asked, or always for push to card).
  virtual void prepareReview(bool reloadQuote) = 0;
  // Submits the transfer with the screen's transfer-form values; once the host has returned an
  // id, only fetches that transfer again.
  virtual void submitTransfer(const std::vector<std::shared_ptr<AnyValue>>& transferFields) = 0;
  // The form values as additional fields; always a list.
  virtual std::optional<std::vector<AdditionalField>> additionalFields(
      const std::vector<std::shared_ptr<AnyValue>>& from) = 0;
  // The progress screen's end signal.
  virtual void transferLoadingFinished() = 0;
};

class TransferReviewInteractor final : public TransferReviewBusinessLogic,
                                       public std::enable_shared_from_this<TransferReviewInteractor> {
 public:
  // Resolves the use cases, Analytics and the flow state from the launch's container. Fetches
  // work on the environment's background scheduler; results, and the whole submission, on its
  // main scheduler.
  TransferReviewInteractor(RecipientData recipient, std::optional<RecipientAccount> account,
                           std::optional<std::vector<CashPickupFields>> cashPickup,
                           std::optional<std::vector<std::shared_ptr<AnyValue>>> transferFields,
                           std::optional<SenderAccount> sender, ViewModelEnvironment environment = {});

  void prepareReview(bool reloadQuote) override;
  void submitTransfer(const std::vector<std::shared_ptr<AnyValue>>& transferFields) override;
  std::optional<std::vector<AdditionalField>> additionalFields(
      const std::vector<std::shared_ptr<AnyValue>>& from) override;
  void transferLoadingFinished() override;

  // Asks for quotes again for the flow state's quote (its amount, country, method and the
  // account); the first one replaces it. `silent` keeps the changed-quote alert away.
  void reloadQuote(bool silent);
  // One fetch of the created transfer; on success waits for the progress screen's signal.
  void fetchTransfer(const std::string& transferId);
  // Stores the transfer in the flow state and presents the branding step (push to card, a known
  // wallet) or the status step.
  void routeToNextStep(std::shared_ptr<Transfer> transfer);

  // None at construction; set by whoever assembles the screen.
  std::shared_ptr<TransferReviewPresentationLogic> presenter;
  // The progress screen's signal that its course has ended. Keeps no value: a signal sent while
  // nobody waits is lost.
  platform::PassthroughSubject<bool> transferFinishedLoading;

  // The host's id for the transfer this screen created; empty until then.
  const std::string& transferID() const { return transferID_; }

 private:
  void handleSubmissionFailure(const APIFailure& failure);

  RecipientData recipient_;
  std::optional<RecipientAccount> account_;
  std::optional<std::vector<CashPickupFields>> cashPickup_;
  std::optional<std::vector<std::shared_ptr<AnyValue>>> transferFields_;
  std::optional<SenderAccount> sender_;
  std::string transferID_;
  Inject<CreateTransferUseCase> createTransferUC_;
  Inject<FetchTransferUseCase> fetchTransferUC_;
  Inject<FetchQuotesUseCase> fetchQuoteUC_;
  Inject<Analytics> analytics_;
  Inject<TivaroFlowState> appState_;
  platform::Scheduler* ioScheduler_;
  platform::Scheduler* mainScheduler_;
  // Every pipeline the interactor starts, kept until it goes.
  platform::CancellableBag subscriptions_;
};

// The failure shown when the flow state holds no quote (or no corridor) to work with.
APIFailure retrieveQuoteFailure();

}  // namespace tivaro
