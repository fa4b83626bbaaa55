// Managing what the sender keeps: recipients (list, search, profile, deleting an account, deleting
// the recipient) and funding cards (list, details, deleting one, adding one through the card page).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "journey_road.hpp"

namespace tivaro {
namespace {

using nlohmann::json;

class JourneyManage : public testing::JourneyRoad {
 protected:
  bool hasRecipient(const std::string& id) const {
    return fake.world->access(
        [&](const sandbox::SeedData& data) { return sandbox::findRecord(data.recipients, "recipientId", id) != nullptr; });
  }
  std::vector<std::string> cardIds() const {
    return fake.world->access([](const sandbox::SeedData& data) {
      std::vector<std::string> ids;
      for (const auto& card : data.senderAccounts) ids.push_back(card.value("accountId", ""));
      return ids;
    });
  }
};

TEST_F(JourneyManage, RecipientsDeletedOnTheirScreensAreGoneFromThePlatformAndTheList) {
  begin(4);
  // The account's deletion reaches the platform before the profile shows it gone.
  ASSERT_TRUE(walkTo("profile-without-account"));
  EXPECT_EQ(received("DELETE", "/v1/recipients/rcp-1001/accounts/acc-1101").size(), 1u);
  const auto accounts = fake.world->access([](const sandbox::SeedData& data) {
    std::vector<std::string> ids;
    for (const auto& account : (*sandbox::findRecord(data.recipients, "recipientId", "rcp-1001"))["recipientAccounts"]) {
      ids.push_back(account.value("recipientAccountId", ""));
    }
    return ids;
  });
  EXPECT_EQ(accounts, (std::vector<std::string>{"acc-1102", "acc-1103"}));

  // The recipient's deletion: gone from the platform, and from the list shown afterwards.
  ASSERT_TRUE(walkTo("list-without-recipient"));
  EXPECT_EQ(received("DELETE", "/v1/recipients/rcp-1001").size(), 1u);
  EXPECT_FALSE(hasRecipient("rcp-1001"));
  EXPECT_TRUE(hasRecipient("rcp-1002"));
  EXPECT_FALSE(demo::showsText(app(), "Mar\u00EDa L\u00F3pez Garc\u00EDa")) << screen();
  ASSERT_TRUE(walkToEnd());
  EXPECT_TRUE(submissions().empty());
  EXPECT_EQ(received("DELETE", [](const std::string&) { return true; }).size(), 2u) << "nothing else deleted";
}

TEST_F(JourneyManage, ACardDeletedAndOneAddedChangeThePlatformsCardsAndTheList) {
  begin(5);
  ASSERT_TRUE(walkTo("cards-without-card"));
  EXPECT_EQ(received("DELETE", "/v1/accounts/sa-3002").size(), 1u);
  EXPECT_EQ(cardIds(), (std::vector<std::string>{"sa-3001", "sa-3003", "sa-3004"}));
  EXPECT_FALSE(demo::showsText(app(), "* 5454")) << screen();

  ASSERT_TRUE(walkTo("cards-with-new-card"));
  EXPECT_EQ(received("POST", "/v1/card-onboarding-sessions").size(), 1u);
  EXPECT_EQ(received("POST", "/v1/accounts").size(), 1u);
  auto ids = cardIds();
  std::erase_if(ids, [](const std::string& id) { return id == "sa-3001" || id == "sa-3003" || id == "sa-3004"; });
  ASSERT_EQ(ids.size(), 1u) << "the added card, and nothing else";
  EXPECT_NE(ids[0], "sa-3002");
  ASSERT_TRUE(walkToEnd());
  EXPECT_TRUE(submissions().empty());
}

}  // namespace
}  // namespace tivaro
