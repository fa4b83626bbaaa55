// The card screens against the seeded fake platform over loopback, on the real main queue: the
// funding-card list in the platform's order, a confirmed deletion, a funding card added through
// the hosted page's session, and a recipient's push-to-card card.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <string>
#include <vector>

#include "features/recipient_accounts/push_to_card/recipient_card_view.hpp"
#include "features/sender/add_card/sender_card_view.hpp"
#include "platform/ui/view_host.hpp"
#include "support/loopback_launch.hpp"

namespace tivaro {
namespace {

using platform::byId;
using platform::byKind;
using platform::byText;
using platform::NodeKind;

class CardStepsLoopbackTest : public ::testing::Test {
 protected:
  void SetUp() override {
    module.world->access([](sandbox::SeedData& data) { data.cardSessionPollsBeforeCard = 1; });
    ASSERT_TRUE(module.launch());
  }

  // The card rows' numbers, top to bottom.
  std::vector<std::string> rows() {
    std::vector<std::string> out;
    for (const auto& text : module.host->findAll(byKind(NodeKind::text))) {
      const auto t = text.text();
      if (t.starts_with("* ")) out.push_back(t);
    }
    return out;
  }
  std::vector<std::string> requestsTo(const std::string& method, const std::string& pathPrefix) {
    std::vector<std::string> out;
    for (const auto& r : module.server.requests()) {
      if (r.method == method && r.path.starts_with(pathPrefix)) out.push_back(r.method + " " + r.path);
    }
    return out;
  }
  // The bodies the platform received, byte for byte.
  std::vector<std::string> bodiesOf(const std::string& method, const std::string& path) {
    std::vector<std::string> out;
    for (const auto& r : module.server.requests()) {
      if (r.method == method && r.path == path) out.push_back(r.body);
    }
    return out;
  }

  testing::LoopbackLaunch module;
};

TEST_F(CardStepsLoopbackTest, ListDeleteAndAddACard) {
  auto& host = *module.host;
  module.root()->router()->push(StateStep::senderAccountList(true));
  ASSERT_TRUE(module.runUntil([&] { return rows().size() == 4; })) << host.dump();
  EXPECT_EQ(rows(), (std::vector<std::string>{"* 4242", "* 5454", "* 0005", "* 1117"}));

  // Outside a transfer a tap opens the details; a confirmed deletion reaches the platform, and
  // the list comes again without the card.
  ASSERT_TRUE(host.tap(byText("* 5454")));
  ASSERT_TRUE(module.runUntil([&] { return host.exists(byId("SenderCardDetailsDeleteButton")); }));
  ASSERT_TRUE(host.tap(byId("SenderCardDetailsDeleteButton")));
  ASSERT_TRUE(module.runUntil([&] { return host.exists(byText("Yes")); })) << host.dump();
  ASSERT_TRUE(host.tap(byText("Yes")));
  ASSERT_TRUE(module.runUntil([&] { return rows().size() == 3 && !host.exists(byId("SenderCardDetailsDeleteButton")); }))
      << host.dump();
  EXPECT_EQ(rows(), (std::vector<std::string>{"* 4242", "* 0005", "* 1117"}));
  const auto listPath = std::string("/v1/accountHolders/snd-7c41e2/accounts");
  const auto deletes = requestsTo("DELETE", "/v1/accounts/");
  ASSERT_EQ(deletes.size(), 1u);
  EXPECT_EQ(deletes[0], "DELETE /v1/accounts/sa-3002");
  EXPECT_EQ(requestsTo("GET", listPath).size(), 2u);

  // Add: the add-card step; its session yields a card after a poll; saving it outside a
  // transfer closes the step, and the list shows the new card.
  ASSERT_TRUE(host.tap(byId("addNewCard")));
  ASSERT_TRUE(module.runUntil([&] { return host.exists(byId("senderCardScreen")); }));
  ASSERT_TRUE(module.runUntil([&] {
    const auto vm = host.topScreen().viewAs<SenderCardView>();
    return vm && vm->viewModel()->state->isButtonEnabled.get();
  })) << host.dump();
  const std::string cardId = host.topScreen().viewAs<SenderCardView>()->viewModel()->cardId();
  ASSERT_GE(cardId.size(), 4u);
  ASSERT_TRUE(host.tap(byId("continueButton")));
  ASSERT_TRUE(module.runUntil([&] { return !host.exists(byId("senderCardScreen")) && rows().size() == 4; }))
      << host.dump();
  EXPECT_EQ(requestsTo("POST", "/v1/accounts").size(), 1u);
  // The body keeps the order its record writes, not an alphabetical one.
  std::string lastFour = cardId.substr(cardId.size() - 4);
  for (char& c : lastFour) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  EXPECT_EQ(bodiesOf("POST", "/v1/accounts"),
            std::vector<std::string>{R"({"countryIso3Code":"USA","currencyIso3Code":"USD","accountType":"CARD",)"
                                     R"("accountHolderId":"snd-7c41e2","name":")" + lastFour +
                                     R"(","fields":[{"type":"TEXT","id":"CARD_ID","value":")" + cardId + R"("}]})"});
  ASSERT_TRUE(module.root()->flowState()->senderAccount);
  const auto& saved = *module.root()->flowState()->senderAccount;
  const AdditionalField* holder = findField(saved.fields, "CARD_HOLDER_NAME");
  ASSERT_NE(holder, nullptr);
  EXPECT_EQ(*holder->value.text(), "Alex Morgan");
}

TEST_F(CardStepsLoopbackTest, TheSessionsCardBecomesTheRecipientsAccount) {
  auto& host = *module.host;
  auto& flow = *module.root()->flowState();
  RecipientData recipient;
  recipient.recipientId = "rcp-1001";
  flow.recipient = recipient;
  Quote quote;
  quote.destinationCountryISO3Code = "MEX";
  quote.destinationCurrencyISO3Code = "MXN";
  quote.transferMethod = "PUSH_TO_CARD";
  flow.quote = quote;
  module.root()->router()->push(StateStep::card());
  ASSERT_TRUE(module.runUntil([&] {
    const auto view = host.topScreen().viewAs<RecipientCardView>();
    return view && view->viewModel()->state->isButtonEnabled.get();
  })) << host.dump();
  const std::string cardId = host.topScreen().viewAs<RecipientCardView>()->viewModel()->cardId();
  ASSERT_TRUE(host.tap(byId("continueButton")));
  ASSERT_TRUE(module.runUntil([&] { return flow.recipientAccount.has_value(); })) << host.dump();
  EXPECT_EQ(bodiesOf("POST", "/v1/recipients/rcp-1001/accounts"),
            std::vector<std::string>{R"({"dstCountryIso3Code":"MEX","dstCurrencyIso3Code":"MXN",)"
                                     R"("transferMethod":"PUSH_TO_CARD","fields":[{"type":"TEXT","id":"CARD_ID",)"
                                     R"("value":")" + cardId + R"("}]})"});

  const auto id = flow.recipientAccount->recipientAccountId.value_or("");
  const auto stored = module.world->access([&](const sandbox::SeedData& data) {
    for (const auto& r : data.recipients) {
      if (r.value("recipientId", "") != "rcp-1001") continue;
      for (const auto& a : r["recipientAccounts"]) {
        if (a.value("recipientAccountId", "") == id) return a.dump();
      }
    }
    return std::string();
  });
  EXPECT_NE(stored.find("PUSH_TO_CARD"), std::string::npos) << stored;
  EXPECT_NE(stored.find("CARD_HOLDER_NAME"), std::string::npos) << stored;
  // The seeded sender is funded by account: the funding-card list comes next (pushed once the
  // saved account has been stored).
  EXPECT_TRUE(module.runUntil(
      [&] { return module.root()->router()->stepsStack().back() == StateStep::senderAccountList(false); }))
      << host.dump();
}

}  // namespace
}  // namespace tivaro
