// Transfers to saved recipients: by cash pickup, where the recipient lacks a detail the platform
// now asks for and the pickup location is chosen state by state; by mobile wallet and by push to
// card, each to an account added on the way.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "journey_road.hpp"

namespace tivaro {
namespace {

using nlohmann::json;

class JourneySavedRecipient : public testing::JourneyRoad {
 protected:
  // The recipient's account, as the platform holds it; null when there is none.
  json account(const std::string& recipientId, const std::string& accountId) const {
    return fake.world->access([&](const sandbox::SeedData& data) {
      const auto* recipient = sandbox::findRecord(data.recipients, "recipientId", recipientId);
      if (recipient == nullptr) return json();
      for (const auto& candidate : (*recipient)["recipientAccounts"]) {
        if (candidate.value("recipientAccountId", "") == accountId) return candidate;
      }
      return json();
    });
  }
};

TEST_F(JourneySavedRecipient, CashPickupCompletesTheRecipientAndSendsThePickupLocationChosen) {
  begin(2);
  ASSERT_TRUE(walkTo("success"));
  expectTheSuccessScreenOfTheNewestTransfer("Mar\u00EDa L\u00F3pez");
  ASSERT_TRUE(walkToEnd());

  // The missing city was saved on the recipient before the transfer went.
  const auto updates = received("PUT", "/v1/recipients/rcp-1001");
  ASSERT_EQ(updates.size(), 1u);
  EXPECT_EQ(fieldValue(updates[0], "ADDRESS_CITY"), "Guadalajara") << updates[0].dump();
  EXPECT_EQ(fieldValue(updates[0], "FIRST_NAME"), "Mar\u00EDa") << "the saved details go along";

  const auto submitted = submissions();
  ASSERT_EQ(submitted.size(), 1u);
  const auto& cash = submitted[0];
  SCOPED_TRACE(cash.dump());
  EXPECT_EQ(cash["recipientId"], "rcp-1001");
  EXPECT_EQ(cash["transferMethod"], "CASH_PICKUP");
  EXPECT_EQ(cash["dstCountryIso3Code"], "MEX");
  EXPECT_EQ(cash["amount"], 30000);
  EXPECT_EQ(cash["fee"], 399);
  EXPECT_EQ(cash["sourceAccountId"], "sa-3001");  // the card ending 4242
  const std::vector<std::pair<std::string, std::string>> fields = {
      {"PAYER_STATE_PROVINCE", "JAL"}, {"PAYER_CITY", "GDL"},           {"PAYER", "ELEKTRA"},
      {"PAYER_LOCATION", "ELEKTRA-GDL-01"}, {"SOURCE_OF_FUNDS", "SALARY"}, {"REMITTANCE_PURPOSE", "FAMILY_SUPPORT"},
  };
  for (const auto& [id, value] : fields) EXPECT_EQ(fieldValue(cash, id), value) << id;
  EXPECT_EQ(fake.world->submissionsReceived(), 1u);
}

TEST_F(JourneySavedRecipient, AWalletAndACardAreAddedAndEachTransferGoesToTheAccountAddedForIt) {
  begin(3);
  ASSERT_TRUE(walkTo("success"));
  expectTheSuccessScreenOfTheNewestTransfer("Juan Dela Cruz");
  // The first transfer's success screen shows again after its details; the second's is next.
  ASSERT_TRUE(walkTo("success", 2));
  expectTheSuccessScreenOfTheNewestTransfer("Mar\u00EDa L\u00F3pez");
  ASSERT_TRUE(walkToEnd());

  // The wallet was saved with the provider chosen and the number typed.
  const auto wallets = received("POST", "/v1/recipients/rcp-1004/accounts");
  ASSERT_EQ(wallets.size(), 1u);
  EXPECT_EQ(wallets[0]["transferMethod"], "MOBILE_WALLET");
  EXPECT_EQ(fieldValue(wallets[0], "MOBILE_WALLET_PROVIDER"), "PH010198") << wallets[0].dump();
  EXPECT_NE(wallets[0].dump().find("9171234567"), std::string::npos) << wallets[0].dump();

  struct Sent {
    const char* recipientId;
    const char* country;
    const char* method;
    int amount;
    int fee;
  };
  const Sent expected[] = {{"rcp-1004", "PHL", "MOBILE_WALLET", 10000, 199}, {"rcp-1001", "MEX", "PUSH_TO_CARD", 15000, 499}};
  const auto submitted = submissions();
  ASSERT_EQ(submitted.size(), 2u);
  for (std::size_t i = 0; i < 2; ++i) {
    const auto& transfer = submitted[i];
    SCOPED_TRACE(transfer.dump());
    EXPECT_EQ(transfer["recipientId"], expected[i].recipientId);
    EXPECT_EQ(transfer["dstCountryIso3Code"], expected[i].country);
    EXPECT_EQ(transfer["transferMethod"], expected[i].method);
    EXPECT_EQ(transfer["amount"], expected[i].amount);
    EXPECT_EQ(transfer["fee"], expected[i].fee);
    // The account went to the platform on the way and belongs to the recipient, for this method.
    const auto saved = account(expected[i].recipientId, transfer.value("recipientAccountId", ""));
    ASSERT_TRUE(saved.is_object()) << "no such account of the recipient";
    EXPECT_EQ(saved["transferMethod"], expected[i].method);
  }
  EXPECT_EQ(fake.world->submissionsReceived(), 2u);
}

}  // namespace
}  // namespace tivaro
