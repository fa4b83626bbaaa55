/*
 * Checks how `TransferReviewPresenter` fills the review screen's view state and the shared flow
 * state. `RecordingViewState` tags every write to a published property with the request id of the
 * flow state's quote at that moment, so an expected write list also shows where the presenter
 * replaces that quote. The cases cover a fresh view model's defaults and the order of writes in
 * `presentReview`. They also cover the presenter with no view state, recipient detail rows and the
 * changed-rate message in several locales. The last ones check which submission failures can be
 * retried and the remaining loading, progress and next-step calls.
 */
#include "features/review/transfer_review_presenter.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/localization.hpp"
#include "platform/text/locale.hpp"
#include "support/configuration_scope.hpp"
#include "support/view_model_scope.hpp"

namespace tivaro {
namespace {

// Records every write, in order, with the request id of the flow state's quote at that moment,
// so writes to the flow state show up between the others.
class RecordingViewState final : public TransferReviewViewState {
 public:
  // The state keeps a reference to the flow state, so the flow state must outlive it; the fixture
  // declares `appState` first for this reason.
  explicit RecordingViewState(const TivaroFlowState& appState) : appState_(appState) {
    record(error_, "error");
    record(tryAgainError, "tryAgainError");
    record(isLoading, "isLoading");
    record(currency, "currency");
    record(recipient, "recipient");
    record(account, "account");
    record(receiveCurrencyISO3Code, "receiveCurrencyISO3Code");
    record(fieldsValue, "fieldsValue");
    record(cashPickup, "cashPickup");
    record(transferFields, "transferFields");
    record(quoteChanged, "quoteChanged");
    record(amount, "amount");
    record(transferMethod, "transferMethod");
    record(isCreating, "isCreating");
    record(backButtonIsDisabled, "backButtonIsDisabled");
    record(isTransferLoading, "isTransferLoading");
    record(isTransferFinished, "isTransferFinished");
    record(quote, "quote");
    record(senderAccount, "senderAccount");
    record(nextStep, "nextStep");
  }
  platform::Published<std::optional<APIFailure>>& failure() override { return error_; }

  std::vector<std::string> writes;

 private:
  template <class T>
  void record(platform::Published<T>& property, std::string name) {
    // Each write is logged as name@id: "?" when the quote has no request id and "none" when there
    // is no quote.
    subscriptions_.push_back(property.didChange().observe([this, name] {
      const auto& q = appState_.quote;
      writes.push_back(name + "@" + (q ? q->requestId.value_or("?") : "none"));
    }));
  }
  const TivaroFlowState& appState_;
  platform::Published<std::optional<APIFailure>> error_;
  std::vector<platform::Cancellable> subscriptions_;
};

// Amounts are in minor units with two decimals: 500000 is 5,000.00 MXN, so a difference of 1250
// reads as "12.5 MXN".
Quote quoteReceiving(double receiveValue, std::string requestId = "new") {
  Quote q;
  q.requestId = std::move(requestId);
  q.destinationCurrencyISO3Code = "MXN";
  q.receiveAmount = {receiveValue, Currency{"Mexican peso", "MXN", "$", 2}};
  q.sendAmount = {10000, Currency{"US dollar", "USD", "$", 2}};
  return q;
}

AdditionalField textField(std::string id, std::optional<std::string> name, std::string value) {
  return {"TEXT", std::move(id), std::move(name), DynamicFieldValue::string(std::move(value)), std::nullopt};
}

APIFailure failure(std::optional<std::string> code, std::string message) {
  return APIFailure::failure(APIError{std::move(message), std::nullopt, std::nullopt, std::move(code)});
}

class TransferReviewPresenterTest : public ::testing::Test {
 protected:
  // Attaches the recording state before each test; the second half of one test detaches it again.
  void SetUp() override { presenter.viewModel = state; }

  testing::ConfigurationScope configuration;
  platform::ScopedLocale locale{"en_US"};
  std::shared_ptr<TivaroFlowState> appState = std::make_shared<TivaroFlowState>();
  std::shared_ptr<RecordingViewState> state = std::make_shared<RecordingViewState>(*appState);
  TransferReviewPresenter presenter{appState};
};

TEST(TransferReviewViewModelTest, AFreshStateShowsNoDataAndOffersRetry) {
  testing::ViewModelScope scope;
  const auto vm = std::make_shared<TransferReviewViewModel>();
  EXPECT_FALSE(vm->isLoading.get());
  // A fresh model already offers retry, and its currency code starts as an empty string, not as no
  // value.
  EXPECT_TRUE(vm->tryAgainError.get());
  EXPECT_FALSE(vm->currency.get() || vm->recipient.get() || vm->account.get() || vm->quote.get() ||
               vm->senderAccount.get() || vm->error.get());
  EXPECT_EQ(vm->receiveCurrencyISO3Code.get(), std::optional<std::string>(""));
  EXPECT_TRUE(vm->cashPickup.get().empty() && vm->transferFields.get().empty() && vm->fieldsValue.get().empty());
  EXPECT_FALSE(vm->quoteChanged.get() || vm->isCreating.get() || vm->backButtonIsDisabled.get() ||
               vm->isTransferLoading.get() || vm->isTransferFinished.get());
  EXPECT_EQ(vm->amount.get(), "");
  EXPECT_EQ(vm->transferMethod.get(), "");
  EXPECT_EQ(vm->nextStep.get().caseName(), "undefined");
  EXPECT_EQ(&vm->failure(), &vm->error);
}

TEST_F(TransferReviewPresenterTest, PresentReviewStoresTheQuoteInTheFlowStateBetweenRecipientAndCurrencyCode) {
  appState->quote = quoteReceiving(1, "old");
  RecipientAccount account;
  account.transferMethod = "BANK_ACCOUNT";
  presenter.presentReview(RecipientData{}, account, quoteReceiving(500000), {}, std::nullopt, std::nullopt);
  // Writes up to `recipient` still see "old", and from `receiveCurrencyISO3Code` on they see
  // "new". So the presenter stores the quote in the flow state between those two writes.
  EXPECT_EQ(state->writes, (std::vector<std::string>{"currency@old", "recipient@old", "receiveCurrencyISO3Code@new",
                                                     "account@new", "cashPickup@new", "transferMethod@new",
                                                     "senderAccount@new", "transferFields@new"}));
  EXPECT_EQ(state->receiveCurrencyISO3Code.get(), "MXN");
  EXPECT_EQ(state->transferMethod.get(), "BANK_ACCOUNT");
  EXPECT_FALSE(state->quote.get());  // the screen's own quote is the screen's to set

  // Without a view state only the flow state changes.
  presenter.viewModel = nullptr;
  state->writes.clear();
  presenter.presentReview(RecipientData{}, std::nullopt, quoteReceiving(1, "third"), {}, std::nullopt, std::nullopt);
  presenter.presentQuoteChanged(quoteReceiving(2, "fourth"), RecipientData{}, true);
  presenter.presentError(failure(std::nullopt, "x"));
  presenter.presentRecipientFields();
  EXPECT_TRUE(state->writes.empty());
  EXPECT_EQ(appState->quote->requestId, "fourth");
}

TEST_F(TransferReviewPresenterTest, RecipientRowsShowTheLegalNameCountryAndPhone) {
  RecipientData recipient;
  recipient.fields = std::vector<AdditionalField>{
      textField("FIRST_NAME", "First name", "Ana"),
      textField("LAST_NAME", "Last name", "Diaz"),
      textField("ADDRESS_COUNTRY", "Country", "MEX"),
      {"PHONE_NUMBER", "PHONE_NUMBER", "Phone", DynamicFieldValue::phoneNumber({"MEX", 52, "5512345678"}), std::nullopt},
      textField("EMAIL", "", "ana@example.com"),
  };
  state->recipient.set(recipient);
  presenter.presentRecipientFields();
  // The legal-name row comes first; with "Ana" and "Diaz" its value keeps a trailing space. The
  // email field has an empty name and gets no row. The country code is shown as its name, and the
  // phone as "(+52)" followed by the number.
  const std::vector<RecipientKeyValues> rows = {
      {"LEGAL_NAME", "LEGAL_NAME", "Ana Diaz ", false},
      {"FIRST_NAME", "First name", "Ana", true},
      {"LAST_NAME", "Last name", "Diaz", true},
      {"ADDRESS_COUNTRY", "Country", "Mexico", false},
      {"PHONE_NUMBER", "Phone", "(+52) 5512345678", false},
  };
  EXPECT_EQ(state->fieldsValue.get(), rows);

  // Rows are appended; the country follows the language selected when they are built.
  configuration->languageSelected("es_MX");
  presenter.presentRecipientFields();
  // The second call appends five more rows rather than replacing them; index 8 is the new country
  // row, now in Spanish.
  ASSERT_EQ(state->fieldsValue.get().size(), 10u);
  EXPECT_EQ(state->fieldsValue.get()[8].value, "México");

  // An unlisted country shows its code, an integer nothing; a phone value in a name field adds
  // nothing to the legal name.
  RecipientData other;
  other.fields = std::vector<AdditionalField>{
      {"PHONE_NUMBER", "FIRST_NAME", "First", DynamicFieldValue::phoneNumber({"MEX", 52, "1"}), std::nullopt},
      textField("ADDRESS_COUNTRY", "Country", "XXX"),
      {"NUMBER", "AGE", "Age", DynamicFieldValue::integer(30), std::nullopt},
  };
  // A phone value in FIRST_NAME shows as a phone but leaves the legal name blank, an unknown code
  // shows as it is, and an integer shows as empty text.
  EXPECT_EQ(recipientDetailRows(other), (std::vector<RecipientKeyValues>{
                                            {"LEGAL_NAME", "LEGAL_NAME", "  ", false},
                                            {"FIRST_NAME", "First", "(+52) 1", true},
                                            {"ADDRESS_COUNTRY", "Country", "XXX", false},
                                            {"AGE", "Age", "", true},
                                        }));
  EXPECT_EQ(recipientDetailRows(std::nullopt),
            (std::vector<RecipientKeyValues>{{"LEGAL_NAME", "LEGAL_NAME", "  ", false}}));
}

TEST_F(TransferReviewPresenterTest, ChangedRateAdviceGivesTheDifferenceWithoutSignAndItsDirection) {
  struct Case {
    const char* locale;
    std::optional<double> oldValue;
    double newValue;
    std::string amount;
    std::string direction;
  };
  // The difference has no sign and the direction word carries it. Example: 623456 − 500000 =
  // 123456, read as 1,234.56 in en_US and as 1.234,56 in de_DE. Equal amounts read "0 MXN less",
  // and with no old quote the old amount counts as zero, giving 1250 as "12.5 MXN more".
  const Case cases[] = {
      {"en_US", 500000, 498750, "12.5 MXN", "less"},   {"en_US", 500000, 501250, "12.5 MXN", "more"},
      {"en_US", 500000, 500000, "0 MXN", "less"},      {"en_US", 500000, 623456, "1,234.56 MXN", "more"},
      {"de_DE", 500000, 623456, "1.234,56 MXN", "more"}, {"en_US", std::nullopt, 1250, "12.5 MXN", "more"},
  };
  for (const auto& c : cases) {
    platform::ScopedLocale scoped(c.locale);
    appState->quote = c.oldValue ? std::optional<Quote>(quoteReceiving(*c.oldValue, "old")) : std::nullopt;
    state->writes.clear();
    RecipientData recipient;
    recipient.firstName = "Ana";
    presenter.presentQuoteChanged(quoteReceiving(c.newValue), recipient, true);
    EXPECT_EQ(state->amount.get(), "The exchange rate has changed. Ana will receive " + c.amount + " " + c.direction +
                                       " than in your original quote.")
        << c.locale << " " << c.newValue;
  }
  appState->quote = quoteReceiving(500000, "old");
  state->writes.clear();
  presenter.presentQuoteChanged(quoteReceiving(1), RecipientData{}, false);
  // `quoteChanged` and `isCreating` are written before the flow-state quote changes, and the rest
  // after it; `quoteChanged` ends up as the flag passed in (false).
  EXPECT_EQ(state->writes, (std::vector<std::string>{"quoteChanged@old", "isCreating@old", "amount@new",
                                                     "backButtonIsDisabled@new", "quote@new"}));
  EXPECT_FALSE(state->quoteChanged.get());
  EXPECT_EQ(state->quote.get()->requestId, "new");
  // Without a first name the template gets the empty text.
  EXPECT_EQ(state->amount.get(),
            "The exchange rate has changed.  will receive 4,999.99 MXN less than in your original quote.");
}

TEST_F(TransferReviewPresenterTest, ASubmissionFailureIsOfferedForRetryUnlessRetryCannotHelpOrMaySendTwice) {
  const std::string timeoutEn = localizedString("tvk_timeout_transfer");
  struct Case {
    std::optional<std::string> code;
    std::string message;
    bool retry;
    const char* language = "en_US";
  };
  // Retry is withheld for the two listed codes, matched case-sensitively. It is also withheld for
  // a message starting "We received your transfer" with no code, and for a message equal to the
  // timeout text of the selected language. Any other failure can be retried.
  const Case cases[] = {
      {"IdentityUnverified", "We received your transfer", false},
      {"SourceCardAndReceivingCardMustBeUnique", "Cards must differ", false},
      {"identityunverified", "x", true},
      {std::nullopt, "We received your transfer (AB12CD34) (1.0.0)", false},
      {"X", "boom", true},
      {"AB12CD34", timeoutEn, false},
      {"AB12CD34",
       "Tu transferencia está tardando más de lo esperado. Revisa tus transferencias pendientes antes de volver a "
       "intentarlo.",
       false, "es_MX"},
  };
  for (const auto& c : cases) {
    // The language is set per case so the timeout text is compared against the current language's
    // string.
    configuration->languageSelected(c.language);
    state->isCreating.set(true);
    state->isLoading.set(true);
    state->isTransferLoading.set(true);
    state->backButtonIsDisabled.set(true);
    state->writes.clear();
    presenter.presentTransferError(failure(c.code, c.message));
    EXPECT_EQ(state->tryAgainError.get(), c.retry) << c.message;
    EXPECT_EQ(state->failure().get(), failure(c.code, c.message));
    // The fixture's flow state has no quote, so every write reads "none"; the order puts
    // `tryAgainError` and `isCreating` ahead of the error itself.
    EXPECT_EQ(state->writes, (std::vector<std::string>{"tryAgainError@none", "isCreating@none", "error@none",
                                                       "isLoading@none", "isTransferLoading@none",
                                                       "backButtonIsDisabled@none"}));
    EXPECT_FALSE(state->isCreating.get() || state->isLoading.get() || state->isTransferLoading.get() ||
                 state->backButtonIsDisabled.get());
  }
}

TEST_F(TransferReviewPresenterTest, ErrorsLoadingProgressAndNextStep) {
  state->isCreating.set(true);
  state->isLoading.set(true);
  state->isTransferLoading.set(true);
  state->backButtonIsDisabled.set(true);
  state->writes.clear();
  presenter.presentError(failure("X", "boom"));
  // A general error writes no `tryAgainError`, so retry keeps its default of true.
  EXPECT_EQ(state->writes, (std::vector<std::string>{"error@none", "isCreating@none", "isLoading@none",
                                                     "isTransferLoading@none", "backButtonIsDisabled@none"}));
  EXPECT_FALSE(state->isCreating.get() || state->isLoading.get() || state->isTransferLoading.get() ||
               state->backButtonIsDisabled.get());
  EXPECT_TRUE(state->tryAgainError.get());

  presenter.presentLoading();
  EXPECT_TRUE(state->isLoading.get());
  // Starting to load also clears any shown failure.
  EXPECT_FALSE(state->failure().get());
  presenter.presentTransferProgress(TransferProgressStage::started);
  presenter.presentTransferProgress(TransferProgressStage::finished);
  EXPECT_TRUE(state->isTransferLoading.get() && state->isTransferFinished.get());
  presenter.presentQuoteAmountChanged();
  EXPECT_TRUE(state->quoteChanged.get());
  state->isCreating.set(true);
  presenter.presentNextStep(StateStep::startTransfer());
  // Presenting the next step ends creation as well as setting the step.
  EXPECT_FALSE(state->isCreating.get());
  EXPECT_EQ(state->nextStep.get().caseName(), "startTransfer");
}

}  // namespace
}  // namespace tivaro
