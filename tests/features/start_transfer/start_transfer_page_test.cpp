#include "features/start_transfer/start_transfer_page.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "features/start_transfer/kyc_sheet_content.hpp"
#include "support/container_session.hpp"
#include "support/snapshots.hpp"
#include "support/start_transfer_answers.hpp"

namespace tivaro {
namespace {

using namespace platform;
using testing::decodedQuote;
using testing::kMexico;
using Calls = std::vector<std::string>;

// A destination paid in USD, used for the single-currency case of the footnote test.
const testing::Destination kSalvador{"El Salvador", "SLV", "USD"};

// An option holding a decoded quote and no failure. For example, 10000 minor units shows as
// "100.00" in the send field and "1700.00" in the receive field.
QuoteByMethod quoted(const std::string& method, std::int64_t sendMinor, const testing::Destination& d = kMexico) {
  return QuoteByMethod{TransferType(method), decodedQuote(testing::quote(d, method, sendMinor)), std::nullopt, std::nullopt};
}

// An option that could not be quoted: it has no quote and a QUOTE_UNAVAILABLE failure instead. The
// page leaves it out of the "N available" count.
QuoteByMethod unquoted(const std::string& method) {
  return QuoteByMethod{TransferType(method), std::nullopt,
                       APIFailure::failure(APIError{"Not now", std::nullopt, std::nullopt, "QUOTE_UNAVAILABLE"}),
                       std::nullopt};
}

// Its iso3Code "MEX" is what the country callback would record.
Country mexico() { return Country{std::nullopt, "Mexico", "MEX"}; }

// Stands in for the verification screen: keeps what the page hands it.
struct KycDouble {
  // Hides the sheet at once when called; the page also reports "hide kyc" through its callback.
  std::function<void()> dismiss;
  // Reports the verification result; the page acts on it only after a delay.
  std::function<void(bool)> finish;
};

// Every test gets a fresh fixture, so `calls`, `kyc` and `state` start empty for each one.
class StartTransferPageTest : public ::testing::Test {
 protected:
  StartTransferPageTest() {
    // Each time the page builds the sheet, the factory overwrites `kyc` with the newest handlers.
    // It returns a text view with id "kycDouble" so tests can tell whether the sheet is up.
    registerKycSheetContent([this](std::function<void()> dismiss, std::function<void(bool)> finish) {
      kyc = {std::move(dismiss), std::move(finish)};
      return Text("verification").accessibilityIdentifier("kycDouble");
    });
  }
  // Clears the registration so no later test calls into this destroyed fixture's `kyc`.
  ~StartTransferPageTest() override { registerKycSheetContent(nullptr); }

  // Calling show() again with a new `state` replaces the rendered page. The `fromButton` flag is
  // what separates "continue button" from "continue kyc" in the log.
  void show() {
    StartTransferPage::Callbacks callbacks{
        .onSelectCountry = [this](const Country& c) { calls.push_back("country " + c.iso3Code); },
        .onSelectQuote = [this](const QuoteByMethod& q) { calls.push_back("quote " + q.methodKey()); },
        .onFillSendAmount = [this](const std::optional<std::string>& t) { calls.push_back("send " + t.value_or("-")); },
        .onFillReceiveAmount =
            [this](const std::optional<std::string>& t) { calls.push_back("receive " + t.value_or("-")); },
        .onRetry = [this] { calls.push_back("retry"); },
        .onContinue = [this](bool fromButton) { calls.push_back(fromButton ? "continue button" : "continue kyc"); },
        .onHideKyc = [this] { calls.push_back("hide kyc"); },
        // As the screen's view model does.
        .onDebounceChange = [this](bool on) { state->isDebouncing = on; },
    };
    // The focus test reads the events tracked here through the session's analytics client.
    host().show(Embed<StartTransferPage>(state, Inject<Analytics>().wrappedValue(), callbacks));
  }
  // A destination with its options, the first one chosen.
  void quotedState(std::vector<QuoteByMethod> options) {
    // Writes into the fixture's `state`. The ShowsWhatTheStateHolds cases call this from setUp,
    // which works because `state` is the same object passed to them as `s`.
    state->countries = std::vector<Country>{mexico()};
    state->selectedCountry = mexico();
    state->quotes = options;
    state->selectedQuote = options.front();
    // An unquoted first option leaves both amounts empty, as in the "chosen option without a
    // quote" case.
    if (options.front().quote) {
      state->srcAmount = options.front().quote->sendAmount;
      state->dstAmount = options.front().quote->receiveAmount;
    }
  }
  TestHost& host() { return session.host; }
  bool shows(const std::string& id) { return host().exists(byId(id)); }
  // Reads the displayed text of the element with that accessibility id.
  std::string fieldText(const std::string& id) { return host().find(byId(id)).text(); }

  testing::ContainerSession session;
  std::shared_ptr<StartTransferViewModel::State> state = std::make_shared<StartTransferViewModel::State>();
  Calls calls;
  KycDouble kyc;
};

TEST_F(StartTransferPageTest, ShowsWhatTheStateHolds) {
  // Each flag says whether the element with the matching id should exist for that state.
  struct Case {
    const char* name;
    std::function<void(StartTransferViewModel::State&)> setUp;
    bool fields;
    bool loadingRow;
    bool errorCard;
    std::optional<std::string> deliveryCount;
    // Appears only when the chosen option has a quote. With an unquoted choice the count still
    // shows, but the card and the continue section do not.
    bool card;  // the delivery-method card and its summary rows
    bool continueSection;
  };
  const auto failure = APIFailure::failure(
      APIError{"No delivery method could be quoted", std::nullopt, std::nullopt, "NoDeliveryMethodRetrieved"});
  // Empty countries and no selection hide the amount fields, while loading alone still shows the
  // loading row.
  const Case cases[] = {
      {"no destination", [](auto& s) { s.countries = std::vector<Country>{mexico(), Country{std::nullopt, "Peru", "PER"}}; },
       false, false, false, std::nullopt, false, false},
      {"no destination, loading", [](auto& s) { s.isLoading = true; }, false, true, false, std::nullopt, false, false},
      {"loading", [&](auto& s) {
         // quotedState fills the same object as `s`, because the loop resets `state` before
         // calling setUp.
         quotedState({quoted("BANK_ACCOUNT", 10000)});
         s.isLoading = true;
       },
       true, true, false, std::nullopt, false, false},
      {"error", [&](auto& s) {
         quotedState({quoted("BANK_ACCOUNT", 10000)});
         s.error = failure;
       },
       true, false, true, std::nullopt, false, false},
      {"chosen option without a quote", [&](auto&) { quotedState({unquoted("CASH_PICKUP"), quoted("BANK_ACCOUNT", 10000)}); },
       true, false, false, "1 available", false, false},
      {"two of three quoted",
       [&](auto&) { quotedState({quoted("BANK_ACCOUNT", 10000), unquoted("CASH_PICKUP"), quoted("MOBILE_WALLET", 10000)}); },
       true, false, false, "2 available", true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh state per case means flags set in an earlier case cannot leak into this one.
    state = std::make_shared<StartTransferViewModel::State>();
    c.setUp(*state);
    show();
    EXPECT_EQ(shows("sendAmountTextField"), c.fields);
    EXPECT_EQ(shows("recipientAmountTextField"), c.fields);
    EXPECT_EQ(shows("quoteLoadingRow"), c.loadingRow);
    // The error card is found by the failure's message followed by a space.
    EXPECT_EQ(host().exists(byText("No delivery method could be quoted ")), c.errorCard);
    EXPECT_EQ(shows("deliveryCountText"), c.deliveryCount.has_value());
    if (c.deliveryCount) {
      EXPECT_EQ(fieldText("deliveryCountText"), *c.deliveryCount);
    }
    EXPECT_EQ(shows("deliveryMethodDropdown"), c.card);
    EXPECT_EQ(shows("continueButton"), c.continueSection);
    // While loading nothing can be picked or typed.
    const bool loading = state->isLoading.get();
    EXPECT_EQ(host().find(byId("recipientCountryDropdown")).disabled(), loading);
    if (c.fields) {
      EXPECT_EQ(host().find(byId("sendAmountTextField")).disabled(), loading);
    }
  }

  // The error card's try-again is the page's retry.
  state = std::make_shared<StartTransferViewModel::State>();
  state->countries = std::vector<Country>{mexico(), Country{std::nullopt, "Peru", "PER"}};
  state->error = failure;
  show();
  testing::saveSnapshotsIfAsked(host(), "start-transfer-error");
  // ASSERT stops the test if "Try again" cannot be tapped, before the call list is compared.
  ASSERT_TRUE(host().tap(byText("Try again")));
  EXPECT_EQ(calls, Calls{"retry"});
}

// Mexico's quote adds the foreign-taxes sentence to the fee footnote, while El Salvador's USD
// quote leaves it out.
TEST_F(StartTransferPageTest, FootnotesGiveTheArrivalAndLeaveOutForeignTaxesWithinOneCurrency) {
  const std::string fee = "This is what we charge to send your transfer.";
  quotedState({quoted("BANK_ACCOUNT", 10000)});
  show();
  // The arrival footnote embeds the chosen quote's own delivery-time text.
  EXPECT_TRUE(host().exists(byText("The money usually arrives within " + state->selectedQuote.get()->quote->deliveryTimeText() + ".")));
  EXPECT_TRUE(host().exists(byText(fee + " Foreign taxes or fees may apply.")));

  state = std::make_shared<StartTransferViewModel::State>();
  quotedState({quoted("BANK_ACCOUNT", 10000, kSalvador)});
  show();
  EXPECT_TRUE(host().exists(byText(fee)));
  // With no debounce pending, one tap gives exactly one "continue button".
  ASSERT_TRUE(host().tap(byId("continueButton")));
  EXPECT_EQ(calls, Calls{"continue button"});
}

// Typing starts a debounce, and during it continue is ignored. A new quote replaces the send
// field's text, but the old wait still finishes and reports the typed text.
TEST_F(StartTransferPageTest, ANewQuoteRebuildsTheSendFieldAndContinueWaitsForTheDebounce) {
  quotedState({quoted("BANK_ACCOUNT", 10000)});
  show();
  EXPECT_EQ(fieldText("sendAmountTextField"), "100.00");
  EXPECT_EQ(fieldText("recipientAmountTextField"), "1700.00");
  // Six backward deletes clear the six characters of "100.00".
  ASSERT_TRUE(host().deleteBackward(byId("sendAmountTextField"), 6));
  ASSERT_TRUE(host().type(byId("sendAmountTextField"), "250"));
  // The page's debounce callback has set the state flag through the fixture's onDebounceChange.
  EXPECT_TRUE(state->isDebouncing.get());
  host().tap(byId("continueButton"));
  // While debouncing, the continue tap reaches no callback.
  EXPECT_TRUE(calls.empty());

  // The quote for another amount arrives before the wait is over: both fields show its amounts.
  quotedState({quoted("BANK_ACCOUNT", 30000)});
  // A zero advance lets the page re-render from the changed state.
  host().advance(Duration::zero());
  EXPECT_EQ(fieldText("sendAmountTextField"), "300.00");
  // The receive amount is 17 times the send amount: 300.00 gives 5100.00.
  EXPECT_EQ(fieldText("recipientAmountTextField"), "5100.00");
  // The replaced field's wait still ends and reports, so continue becomes usable again.
  host().advance(Duration(2.5));
  // The report carries the typed "250", not the field's current "300.00".
  EXPECT_EQ(calls, Calls{"send 250"});
  EXPECT_FALSE(state->isDebouncing.get());
  EXPECT_EQ(fieldText("sendAmountTextField"), "300.00");
  ASSERT_TRUE(host().tap(byId("continueButton")));
  EXPECT_EQ(calls.back(), "continue button");
}

// Success continues after 1.2 s and keeps the sheet. Failure hides it after 1.2 s. Dismissal hides
// it at once, and a pending result is dropped when the page goes away.
TEST_F(StartTransferPageTest, VerificationResultsFollowAfterTheirDelayAndDismissalIsSeparate) {
  quotedState({quoted("BANK_ACCOUNT", 10000)});
  show();
  EXPECT_FALSE(shows("kycDouble"));
  state->showKyc = true;
  // Presenting the sheet needs a pass of the host's scheduler.
  host().advance(Duration::zero());
  ASSERT_TRUE(shows("kycDouble"));
  testing::saveSnapshotsIfAsked(host(), "start-transfer-verification");

  // Success: continue, without the button's flag, 1200 ms later; the sheet stays meanwhile.
  kyc.finish(true);
  // 1.1 s is still short of the delay; the next 0.1 s brings the total to 1.2 s.
  host().advance(Duration(1.1));
  EXPECT_TRUE(calls.empty());
  host().advance(Duration(0.1));
  EXPECT_EQ(calls, Calls{"continue kyc"});
  EXPECT_TRUE(shows("kycDouble"));

  // Failure hides the sheet 1200 ms later; a dismissal hides it at once, on its own.
  calls.clear();
  kyc.finish(false);
  // The dismissal is handled at once, while the failure's hide is still waiting.
  kyc.dismiss();
  host().advance(Duration::zero());
  EXPECT_FALSE(shows("kycDouble"));
  EXPECT_FALSE(state->showKyc.get());
  EXPECT_EQ(calls, Calls{"hide kyc"});
  host().advance(Duration(1.2));
  // The failure's delayed hide reports again, once its 1.2 s have passed.
  EXPECT_EQ(calls, (Calls{"hide kyc", "hide kyc"}));

  // A result still pending when the page goes finds nothing to call.
  calls.clear();
  state->showKyc = true;
  host().advance(Duration::zero());
  kyc.finish(true);
  // Replacing the page tears down the sheet, which reports one hide.
  host().show(EmptyView());
  host().advance(Duration(1.2));
  EXPECT_EQ(calls, Calls{"hide kyc"});  // the sheet went with the page
}

TEST_F(StartTransferPageTest, FieldFocusIsTrackedAndABackgroundTapClosesTheKeyboard) {
  quotedState({quoted("BANK_ACCOUNT", 10000)});
  show();
  // Focusing a field tracks its tapped event. Moving focus to the next field blurs the first one.
  ASSERT_TRUE(host().find(byId("sendAmountTextField")).focus());
  ASSERT_TRUE(host().find(byId("recipientAmountTextField")).focus());
  // Tapping a non-field element ends editing, which blurs the receive field.
  ASSERT_TRUE(host().tap(byId("deliveryCountText")));
  EXPECT_FALSE(host().focusedField().has_value());
  std::vector<std::string> events;
  for (const auto& call : session.services.analyticsClient->tracked()) events.push_back(call.text);
  EXPECT_EQ(events, (std::vector<std::string>{StartTransferPage::sendFieldTappedEvent,
                                               StartTransferPage::receiveFieldTappedEvent}));
  // Each blur formatted its field and reported it.
  EXPECT_EQ(calls, (Calls{"send 100.00", "receive 1700.00"}));
}

}  // namespace
}  // namespace tivaro
