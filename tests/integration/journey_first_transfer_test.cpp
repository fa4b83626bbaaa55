// The first transfer of a sender without recipients, from the host's button to the transfer's
// status: terms, destination and amount, quotes per method, a new recipient and bank account, a
// new funding card, the review and the host's submission. Then the same road with the platform
// failing at one step at a time, and slow.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "journey_road.hpp"

namespace tivaro {
namespace {

using nlohmann::json;
using platform::byId;

constexpr const char* kTryAgain = "Try again";

class JourneyFirstTransfer : public testing::JourneyRoad {
 protected:
  // The platform's records of what the road created.
  json onlyRecipient() const {
    return fake.world->access([](const sandbox::SeedData& data) {
      return data.recipients.size() == 1 ? data.recipients.front() : json();
    });
  }
  // The funding card the sender added (the one not in the seed).
  std::string addedCardId() const {
    const auto seeded = sandbox::defaultSeed().senderAccounts;
    return fake.world->access([&](const sandbox::SeedData& data) {
      for (const auto& account : data.senderAccounts) {
        if (sandbox::findRecord(seeded, "accountId", account.value("accountId", "")) == nullptr) {
          return account.value("accountId", "");
        }
      }
      return std::string();
    });
  }

  // What the transfer submitted by this road must hold: the created recipient, her account and
  // the added card, the amounts quoted for 250 USD to Mexico by bank account.
  void expectTheSubmittedTransfer(const json& transfer) const {
    SCOPED_TRACE(transfer.dump());
    const auto recipient = onlyRecipient();
    ASSERT_TRUE(recipient.is_object());
    ASSERT_EQ(recipient["recipientAccounts"].size(), 1u);
    EXPECT_EQ(transfer["recipientId"], recipient["recipientId"]);
    EXPECT_EQ(transfer["recipientAccountId"], recipient["recipientAccounts"][0]["recipientAccountId"]);
    EXPECT_EQ(transfer["sourceAccountId"], addedCardId());
    EXPECT_EQ(transfer["transferMethod"], "BANK_ACCOUNT");
    EXPECT_EQ(transfer["dstCountryIso3Code"], "MEX");
    EXPECT_EQ(transfer["dstCurrencyIso3Code"], "MXN");
    EXPECT_EQ(transfer["srcCurrencyIso3Code"], "USD");
    EXPECT_EQ(transfer["quoteBy"], "SEND_AMOUNT");
    EXPECT_EQ(transfer["amount"], 25000);
    EXPECT_EQ(transfer["fee"], 299);
    EXPECT_TRUE(transfer.contains("quoteHistoryId") && transfer["quoteHistoryId"].is_string());
  }
};

TEST_F(JourneyFirstTransfer, ReachesTheSuccessScreenWithTheRecipientAccountAndCardItCreated) {
  begin(1);
  ASSERT_TRUE(walkTo("success"));
  expectTheSuccessScreenOfTheNewestTransfer("Luc\u00EDa Hern\u00E1ndez");
  ASSERT_TRUE(walkToEnd());

  // The terms were accepted once, and the platform holds the recipient and account typed in.
  EXPECT_EQ(received("POST", "/v1/accept-policies").size(), 1u);
  EXPECT_TRUE(fake.world->access([](const sandbox::SeedData& data) { return data.termsAccepted; }));
  const auto recipients = received("POST", "/v1/recipients");
  ASSERT_EQ(recipients.size(), 1u);
  EXPECT_EQ(fieldValue(recipients[0], "FIRST_NAME"), "Luc\u00EDa") << recipients[0].dump();
  EXPECT_EQ(fieldValue(recipients[0], "LAST_NAME"), "Hern\u00E1ndez");
  EXPECT_NE(recipients[0].dump().find("3398765432"), std::string::npos) << recipients[0].dump();
  const auto accounts = received("POST", [](const std::string& path) {
    return path.starts_with("/v1/recipients/") && path.ends_with("/accounts");
  });
  ASSERT_EQ(accounts.size(), 1u);
  EXPECT_EQ(accounts[0]["transferMethod"], "BANK_ACCOUNT");
  EXPECT_EQ(fieldValue(accounts[0], "BANK"), "BBVA_MX") << accounts[0].dump();
  EXPECT_EQ(fieldValue(accounts[0], "BANK_ACCOUNT_NUMBER"), "012180015098765432");
  EXPECT_EQ(received("POST", "/v1/accounts").size(), 1u);
  EXPECT_FALSE(addedCardId().empty());

  // One transfer, forwarded by the host, and its status fetched from the platform.
  const auto submitted = submissions();
  ASSERT_EQ(submitted.size(), 1u);
  expectTheSubmittedTransfer(submitted[0]);
  EXPECT_EQ(fake.world->submissionsReceived(), 1u);
  EXPECT_FALSE(received("GET", "/v1/transfers/" + newestTransfer().value("transferId", "")).empty());
}

TEST_F(JourneyFirstTransfer, CompletesWhenThePlatformAnswersSlowly) {
  auto switches = fake.server.switches();
  switches.latency = std::chrono::milliseconds(200);
  switches.pathPrefix = "/";
  fake.server.setSwitches(switches);
  begin(1);
  ASSERT_TRUE(walkTo("success"));
  expectTheSuccessScreenOfTheNewestTransfer("Luc\u00EDa Hern\u00E1ndez");
  ASSERT_TRUE(walkToEnd());
  const auto submitted = submissions();
  ASSERT_EQ(submitted.size(), 1u);
  expectTheSubmittedTransfer(submitted[0]);
}

// ---- the platform failing at one step

struct FaultCase {
  const char* name;  // the sandbox's switch: 5xx, malformed, drop
  sandbox::Fault fault;
  const char* moduleMessage;  // what the screens say when one of the module's requests meets it
  const char* hostMessage;    // what the review says when the host's submission does
};

const FaultCase kFaults[] = {
    {"ServerError", sandbox::Fault::serverError, "The platform is temporarily unavailable",
     "The platform is temporarily unavailable"},
    {"Malformed", sandbox::Fault::malformedBody, "Something went wrong. Please try again later.",
     "The transfer could not be submitted."},
    {"Drop", sandbox::Fault::dropConnection, "Something went wrong. Please try again later.",
     "The transfer could not be submitted. Check your connection and try again."},
};

class JourneyFirstTransferFaults : public JourneyFirstTransfer, public ::testing::WithParamInterface<FaultCase> {};

// The quotes fail: the start-transfer screen says why and offers no way on; once the platform
// answers again, the amount typed anew brings the quotes per method.
TEST_P(JourneyFirstTransferFaults, QuotesThatFailShowTheErrorOnTheStartTransferScreen) {
  begin(1);
  ASSERT_TRUE(walkTo("amount"));
  setFault(GetParam().fault, "/v1/quote");
  ASSERT_TRUE(actHere());  // 250 typed: its quotes are asked for
  ASSERT_TRUE(waitFor([&] { return showsTextContaining(GetParam().moduleMessage); })) << screen();
  EXPECT_FALSE(demo::shows(app(), "deliveryMethodDropdown")) << screen();
  EXPECT_FALSE(demo::shows(app(), "continueButton")) << "no way on without a quote";

  clearFault();
  auto field = host().find(byId("sendAmountTextField"));
  ASSERT_TRUE(field.deleteBackward(field.text().size()) && field.type("250") && host().pressKeyboardDone());
  ASSERT_TRUE(walkTo("quotes-per-method"));
  EXPECT_FALSE(showsTextContaining(GetParam().moduleMessage)) << screen();
  EXPECT_TRUE(demo::shows(app(), "quoteRowBANK_ACCOUNT"));
}

// Saving the new recipient fails: her form shows the error with a retry, which saves her once the
// platform answers again and goes on to her bank account.
TEST_P(JourneyFirstTransferFaults, ARecipientThatCannotBeSavedShowsTheErrorAndSavesOnRetry) {
  begin(1);
  ASSERT_TRUE(walkTo("new-recipient-filled"));
  setFault(GetParam().fault, "/v1/recipients");
  ASSERT_TRUE(actHere());  // Continue
  ASSERT_TRUE(waitFor([&] { return demo::shows(app(), "recipientErrorBanner") && demo::showsText(app(), kTryAgain); }))
      << screen();
  EXPECT_TRUE(showsTextContaining(GetParam().moduleMessage)) << screen();
  EXPECT_TRUE(demo::shows(app(), "recipientView")) << "the form stays, with what was typed";
  EXPECT_EQ(host().find(byId("LAST_NAME")).text(), "Hern\u00E1ndez");
  EXPECT_TRUE(onlyRecipient().is_null());

  clearFault();
  ASSERT_TRUE(demo::tapText(app(), kTryAgain)) << screen();
  ASSERT_TRUE(walkTo("new-bank-account"));
  const auto recipient = onlyRecipient();
  EXPECT_EQ(recipient.value("firstName", ""), "Luc\u00EDa") << recipient.dump();
  EXPECT_EQ(fake.world->submissionsReceived(), 0u);
}

// The host's submission fails: the review shows the error and offers to send again; the platform
// creates the transfer once, on the retry.
TEST_P(JourneyFirstTransferFaults, ASubmissionThatFailsIsOfferedAgainAndCreatesOneTransfer) {
  begin(1);
  ASSERT_TRUE(walkTo("review"));
  setFault(GetParam().fault, "/host/v1/transfers");
  ASSERT_TRUE(actHere());  // Send
  ASSERT_TRUE(waitFor([&] {
    return demo::shows(app(), "transferReviewScreen") && demo::showsText(app(), kTryAgain) &&
           !demo::shows(app(), "transferProgressCover");
  })) << screen();
  EXPECT_TRUE(showsTextContaining(GetParam().hostMessage)) << screen();
  EXPECT_FALSE(demo::shows(app(), "confirmationTransferDoneButton"));
  EXPECT_EQ(fake.world->submissionsReceived(), 0u);
  clearFault();
  ASSERT_TRUE(demo::tapText(app(), kTryAgain)) << screen();
  ASSERT_TRUE(walkTo("success"));
  expectTheSuccessScreenOfTheNewestTransfer("Luc\u00EDa Hern\u00E1ndez");
  EXPECT_EQ(fake.world->submissionsReceived(), 1u);
  // The failed request (a dropped one may have been sent again by the transport) and the retry,
  // all the same transfer.
  const auto submitted = submissions();
  ASSERT_GE(submitted.size(), 2u);
  expectTheSubmittedTransfer(submitted.back());
  for (const auto& sent : submitted) EXPECT_EQ(sent, submitted.back());
}

INSTANTIATE_TEST_SUITE_P(Journey, JourneyFirstTransferFaults, ::testing::ValuesIn(kFaults),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tivaro
