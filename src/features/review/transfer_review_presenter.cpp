/*
 * Turns interactor results into the review view state and keeps the flow state's quote in step.
 * Free helpers decide the recipient rows, the advice after a re-quote and whether a failed
 * submission may be retried. Each present method writes one group of fields. `presentReview` and
 * `presentQuoteChanged` write the flow state's quote between their two `viewModel` checks, so that
 * write happens even with no view state. `presentRecipientFields` appends to the rows already
 * there, so it belongs after `presentReview` and should run once.
 */
#include "features/review/transfer_review_presenter.hpp"

#include <cmath>
#include <utility>
#include <variant>

#include "core/localization.hpp"
#include "forms/form_factory.hpp"
#include "model/country.hpp"
#include "platform/text/number_format.hpp"

namespace tivaro {

namespace {

// A name part: a text as it is, an integer in digits; a phone number has no place in a name.
std::string namePart(const std::vector<AdditionalField>& fields, std::string_view id) {
  const AdditionalField* field = findField(fields, id);
  // A missing field or a phone value gives an empty part, and the legal name still keeps its
  // joining blanks.
  if (!field || std::holds_alternative<PhoneNumber>(field->value.value)) return std::string();
  return field->valueText();
}

std::string recipientFieldText(const AdditionalField& field) {
  if (const std::string* text = field.value.text()) {
    // A country field holds a code as text; it is shown as the country's name.
    return field.id == "ADDRESS_COUNTRY" ? countryName(*text) : *text;
  }
  if (std::holds_alternative<PhoneNumber>(field.value.value)) return Misc::phoneNumberText(&field);
  // Value kinds other than text and phone number give an empty row value.
  return std::string();
}

}  // namespace

std::vector<RecipientKeyValues> recipientDetailRows(const std::optional<RecipientData>& recipient) {
  // Static, so that `fields` always binds to a live vector when there is no recipient or no field
  // list.
  static const std::vector<AdditionalField> none;
  const auto& fields = recipient && recipient->fields ? *recipient->fields : none;
  std::vector<RecipientKeyValues> rows;
  // Example: "Ana", "Ruiz" and no second last name give "Ana Ruiz " with a trailing blank. The
  // sections trim it when shown.
  const std::string legalName =
      namePart(fields, "FIRST_NAME") + " " + namePart(fields, "LAST_NAME") + " " + namePart(fields, "SECOND_LAST_NAME");
  rows.push_back({"LEGAL_NAME", "LEGAL_NAME", legalName, false});
  for (const auto& field : fields) {
    // Unnamed fields get no row at all.
    if (!field.name || field.name->empty()) continue;
    const bool shown = field.id == "ADDRESS_COUNTRY" || field.id == "PHONE_NUMBER";
    // The last member is the row's skip flag. It is true for every field except country and phone,
    // and the sections drop skipped rows, so only those two (and the legal name) reach the screen.
    rows.push_back({field.id, field.name, recipientFieldText(field), !shown});
  }
  return rows;
}

std::string changedRateAdvice(const Quote& newQuote, std::optional<double> oldReceiveValue,
                              const std::optional<std::string>& firstName) {
  // Receive values are in minor units. Example: new 152300 against old 150000 with 2 decimal
  // places gives 2300, formatted as "23". With no old quote, the difference is the whole new
  // amount.
  const double difference = newQuote.receiveAmount.value - oldReceiveValue.value_or(0);
  const auto digits = static_cast<int>(newQuote.receiveAmount.currency.decimalPlaces);
  platform::DecimalFormatter formatter;
  formatter.minimumFractionDigits = 0;
  formatter.maximumFractionDigits = digits;
  formatter.usesGroupingSeparator = true;
  std::string amount =
      formatter.format(difference / std::pow(10.0, digits)).value_or("") + " " + newQuote.destinationCurrencyISO3Code;
  // A drop and a rise read alike: the direction says which it was.
  std::erase(amount, '-');
  // A zero difference takes the "less" wording.
  const std::string direction = localizedString(difference > 0 ? "tvk_review_page_changed_rate_more"
                                                               : "tvk_review_page_changed_rate_less");
  return localizedString("tvk_review_page_changed_rate_advice_iOS", {firstName.value_or(""), amount, direction});
}

bool isRetryableTransferFailure(const APIFailure& failure) {
  const auto& error = failure.error;
  if (error.code == "IdentityUnverified" || error.code == "SourceCardAndReceivingCardMustBeUnique") return false;
  // A substring test on the message text, not on an error code.
  if (error.message.find("received your transfer") != std::string::npos) return false;
  // The timeout failure stands for a host answer that never came: the transfer may exist.
  return error.message != localizedString("tvk_timeout_transfer");
}

TransferReviewPresenter::TransferReviewPresenter(std::shared_ptr<TivaroFlowState> appState)
    : appState_(std::move(appState)) {}

void TransferReviewPresenter::presentRecipientFields() {
  if (!viewModel) return;
  // Rows already present stay first; a second call appends the recipient rows again.
  auto rows = viewModel->fieldsValue.get();
  for (auto& row : recipientDetailRows(viewModel->recipient.get())) rows.push_back(std::move(row));
  viewModel->fieldsValue.set(std::move(rows));
}

void TransferReviewPresenter::presentReview(RecipientData recipient, std::optional<RecipientAccount> account,
                                            Quote quote, std::vector<CashPickupFields> cashPickup,
                                            std::optional<std::vector<std::shared_ptr<AnyValue>>> transferFields,
                                            std::optional<SenderAccount> senderAccount) {
  if (viewModel) {
    viewModel->currency.set(quote.receiveAmount.currency);
    viewModel->recipient.set(std::move(recipient));
  }
  // Copied before `quote` is moved into the flow state.
  const std::string receiveCode = quote.receiveAmount.currency.iso3Code;
  appState_->quote = std::move(quote);
  if (!viewModel) return;
  viewModel->receiveCurrencyISO3Code.set(receiveCode);
  // Read before `account` is moved into the view state.
  std::string method = account && account->transferMethod ? *account->transferMethod : std::string();
  viewModel->account.set(std::move(account));
  viewModel->cashPickup.set(std::move(cashPickup));
  viewModel->transferMethod.set(std::move(method));
  viewModel->senderAccount.set(std::move(senderAccount));
  viewModel->transferFields.set(transferFields ? std::move(*transferFields) : std::vector<std::shared_ptr<AnyValue>>{});
}

void TransferReviewPresenter::presentLoading() {
  if (!viewModel) return;
  viewModel->isLoading.set(true);
  // A new load clears the previous failure so an old error no longer shows.
  viewModel->failure().set(std::nullopt);
}

void TransferReviewPresenter::hideLoading() {
  if (viewModel) viewModel->isLoading.set(false);
}

void TransferReviewPresenter::presentError(APIFailure failure) {
  if (!viewModel) return;
  viewModel->failure().set(std::move(failure));
  viewModel->isCreating.set(false);
  hideLoading();
  // Every busy flag is reset, so the screen and back button become usable again after the error.
  viewModel->isTransferLoading.set(false);
  viewModel->backButtonIsDisabled.set(false);
}

void TransferReviewPresenter::presentNextStep(StateStep step) {
  if (!viewModel) return;
  viewModel->isCreating.set(false);
  viewModel->nextStep.set(std::move(step));
}

void TransferReviewPresenter::presentTransferError(APIFailure failure) {
  if (!viewModel) return;
  // Decided before `failure` is moved into the view state.
  viewModel->tryAgainError.set(isRetryableTransferFailure(failure));
  viewModel->isCreating.set(false);
  viewModel->failure().set(std::move(failure));
  viewModel->isLoading.set(false);
  viewModel->isTransferLoading.set(false);
  viewModel->backButtonIsDisabled.set(false);
}

void TransferReviewPresenter::presentQuoteChanged(Quote quote, RecipientData recipient, bool quoteChanged) {
  // Read before the flow state's quote is replaced below; that order is what lets the advice
  // measure the change.
  const std::optional<double> oldReceiveValue =
      appState_->quote ? std::optional<double>(appState_->quote->receiveAmount.value) : std::nullopt;
  std::string advice = changedRateAdvice(quote, oldReceiveValue, recipient.firstName);
  if (viewModel) {
    viewModel->quoteChanged.set(quoteChanged);
    viewModel->isCreating.set(false);
  }
  // Copied, because the quote is still needed for the view state afterwards.
  appState_->quote = quote;
  if (!viewModel) return;
  viewModel->amount.set(std::move(advice));
  viewModel->backButtonIsDisabled.set(false);
  viewModel->quote.set(std::move(quote));
}

void TransferReviewPresenter::presentQuoteAmountChanged() {
  if (viewModel) viewModel->quoteChanged.set(true);
}

void TransferReviewPresenter::presentTransferProgress(TransferProgressStage stage) {
  if (!viewModel) return;
  // Any stage other than `started` marks the transfer finished. `isTransferLoading` is left set
  // here; the loading view clears it when it finishes.
  if (stage == TransferProgressStage::started) {
    viewModel->isTransferLoading.set(true);
  } else {
    viewModel->isTransferFinished.set(true);
  }
}

}  // namespace tivaro
