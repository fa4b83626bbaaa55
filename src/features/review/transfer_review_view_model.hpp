#pragma once
// What the transfer review screen shows, in one observable object. The review presenter writes
// it through `TransferReviewViewState`; the screen, its sections and the progress screen read it
// and write the few flags they own. Every property is published (an equal value notifies too).
// Main thread only.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "flow/state_step.hpp"
#include "flow/view_model.hpp"
#include "forms/any_value.hpp"
#include "model/cash_pickup_fields.hpp"
#include "model/currency.hpp"
#include "model/quote.hpp"
#include "model/recipient_account.hpp"
#include "model/recipient_data.hpp"
#include "model/recipient_key_values.hpp"
#include "model/sender_account.hpp"
#include "platform/async/published.hpp"

namespace tivaro {

// The state as the presenter sees it: `failure()` (the screen's error, which lives in the view
// model's base) and the properties below, each read and written through its published value.
class TransferReviewViewState {
 public:
  virtual ~TransferReviewViewState() = default;

  // The error the screen's banner shows.
  virtual platform::Published<std::optional<APIFailure>>& failure() = 0;

  // The banner offers its retry button; only a submission error turns it off.
  platform::Published<bool> tryAgainError{true};
  // A fresh quote is being fetched.
  platform::Published<bool> isLoading{false};
  // The receive currency; written, read by no element of the screen.
  platform::Published<std::optional<Currency>> currency;
  platform::Published<std::optional<RecipientData>> recipient;
  // The recipient's delivery account.
  platform::Published<std::optional<RecipientAccount>> account;
  // Present (empty) from the start; "USD" hides the exchange-rate row.
  platform::Published<std::optional<std::string>> receiveCurrencyISO3Code{std::string()};
  // Recipient detail rows; the presenter appends to them.
  platform::Published<std::vector<RecipientKeyValues>> fieldsValue;
  // The cash-pickup location choices.
  platform::Published<std::vector<CashPickupFields>> cashPickup;
  // The additional-information form values.
  platform::Published<std::vector<std::shared_ptr<AnyValue>>> transferFields;
  // The rate changed or expired: the changed-quote alert shows and the progress screen does not.
  platform::Published<bool> quoteChanged{false};
  // The changed-rate advice text; written, not shown.
  platform::Published<std::string> amount;
  // The account's delivery method; written, not shown.
  platform::Published<std::string> transferMethod;
  // A submission started from the send button is under way.
  platform::Published<bool> isCreating{false};
  platform::Published<bool> backButtonIsDisabled{false};
  // The submission runs: the progress screen covers the review.
  platform::Published<bool> isTransferLoading{false};
  // The submission has an outcome: the progress screen is asked to finish.
  platform::Published<bool> isTransferFinished{false};
  // The quote shown by the amount cards and the notices.
  platform::Published<std::optional<Quote>> quote;
  // The sender's funding card.
  platform::Published<std::optional<SenderAccount>> senderAccount;
  // A navigation request; `undefined` means stay.
  platform::Published<StateStep> nextStep{StateStep::undefined()};
};

// The state's properties take their initial values before the view-model base starts (it
// resolves Analytics and follows the connection).
class TransferReviewViewModel final : public TransferReviewViewState, public ViewModel {
 public:
  explicit TransferReviewViewModel(ViewModelEnvironment environment = {}) : ViewModel(environment) {}

  platform::Published<std::optional<APIFailure>>& failure() override { return error; }
};

}  // namespace tivaro
