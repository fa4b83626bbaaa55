#pragma once
// Turns what the review interactor learns into the review screen's state. Besides copying records
// it decides the recipient detail rows, the changed-rate advice after a re-quote and whether a
// failed submission may be retried; it keeps the flow state's quote in step with the one shown.
// Every write to the screen's state is skipped while no state is connected; the flow state's
// quote is written regardless. Main thread only.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "features/review/transfer_review_view_model.hpp"
#include "flow/inject.hpp"
#include "flow/tivaro_flow_state.hpp"

namespace tivaro {

enum class TransferProgressStage { started, finished };

class TransferReviewPresentationLogic {
 public:
  virtual ~TransferReviewPresentationLogic() = default;

  // Appends the legal-name row and one row per named recipient field (call after presentReview).
  virtual void presentRecipientFields() = 0;
  // The data under review; the quote goes to the flow state (not to the screen's quote).
  virtual void presentReview(RecipientData recipient, std::optional<RecipientAccount> account, Quote quote,
                             std::vector<CashPickupFields> cashPickup,
                             std::optional<std::vector<std::shared_ptr<AnyValue>>> transferFields,
                             std::optional<SenderAccount> senderAccount) = 0;
  virtual void presentLoading() = 0;
  virtual void hideLoading() = 0;
  virtual void presentError(APIFailure failure) = 0;
  virtual void presentNextStep(StateStep step) = 0;
  // A failed submission, offered for retry unless the platform may already hold the transfer or
  // a retry cannot help.
  virtual void presentTransferError(APIFailure failure) = 0;
  // A re-quote: the advice text and the new quote; `quoteChanged` shows the changed-quote alert.
  virtual void presentQuoteChanged(Quote quote, RecipientData recipient, bool quoteChanged) = 0;
  virtual void presentQuoteAmountChanged() = 0;
  virtual void presentTransferProgress(TransferProgressStage stage) = 0;
};

class TransferReviewPresenter final : public TransferReviewPresentationLogic {
 public:
  // Takes the flow state from the launch's container.
  TransferReviewPresenter() = default;
  explicit TransferReviewPresenter(std::shared_ptr<TivaroFlowState> appState);

  void presentRecipientFields() override;
  void presentReview(RecipientData recipient, std::optional<RecipientAccount> account, Quote quote,
                     std::vector<CashPickupFields> cashPickup,
                     std::optional<std::vector<std::shared_ptr<AnyValue>>> transferFields,
                     std::optional<SenderAccount> senderAccount) override;
  void presentLoading() override;
  void hideLoading() override;
  void presentError(APIFailure failure) override;
  void presentNextStep(StateStep step) override;
  void presentTransferError(APIFailure failure) override;
  void presentQuoteChanged(Quote quote, RecipientData recipient, bool quoteChanged) override;
  void presentQuoteAmountChanged() override;
  void presentTransferProgress(TransferProgressStage stage) override;

  // Set by whoever assembles the screen; none at construction.
  std::shared_ptr<TransferReviewViewState> viewModel;

 private:
  std::shared_ptr<TivaroFlowState> appState_ = Inject<TivaroFlowState>().wrappedValue();
};

// The recipient detail rows: "LEGAL_NAME" (first, last and second last name joined by single
// blanks, nothing trimmed), then each field with a non-empty name, shown only for
// "ADDRESS_COUNTRY" and "PHONE_NUMBER". None of the recipient: the legal name is two blanks.
std::vector<RecipientKeyValues> recipientDetailRows(const std::optional<RecipientData>& recipient);

// The advice after a re-quote: the receive difference in major units (current locale, grouped, at
// most the currency's digits, no sign) with the destination currency code, and whether it rose.
std::string changedRateAdvice(const Quote& newQuote, std::optional<double> oldReceiveValue,
                              const std::optional<std::string>& firstName);

// Whether a failed submission may be tried again: not for an unverified identity, equal source
// and receiving cards, a platform that says it received the transfer, nor a host answer that
// timed out (the host may have created the transfer; a retry could send it twice).
bool isRetryableTransferFailure(const APIFailure& failure);

}  // namespace tivaro
