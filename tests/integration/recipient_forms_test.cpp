// The recipient forms against the seeded fake platform over loopback: the module launched
// through Tivaro::shared(), the flow given a bank-account choice for Mexico with the platform's
// own recipient schema, and the form driven as a person would.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "features/recipients/recipient_view.hpp"
#include "flow/inject.hpp"
#include "platform/ui/node_data.hpp"
#include "sandbox/field_schemas.hpp"
#include "services/recipient_use_cases.hpp"
#include "support/await_result.hpp"
#include "support/loopback_launch.hpp"

namespace tivaro {
namespace {

using platform::byId;

// Each test gets a fresh LoopbackLaunch, which SetUp launches before the test body runs.
class RecipientFormsTest : public ::testing::Test {
 protected:
  // If the launch fails, the ASSERT in SetUp skips the test body.
  void SetUp() override { ASSERT_TRUE(module.launch()); }

  // The choice the start-transfer screen leaves: method, quote, corridor and recipient schema.
  void chooseTransfer(const std::string& method) {
    // Builds the MEX schema for the given method from the seed data and serialises it to text. It
    // is then decoded below through the same JSON path as a platform answer.
    const std::string schema = module.world->access(
        [&](sandbox::SeedData& data) { return sandbox::recipientFieldsSchema(data, "MEX", method).dump(); });
    auto fields = platform::decodeJsonText<GetRecipientFields>(schema);
    ASSERT_TRUE(fields.hasValue());
    // Only what the recipient step reads is filled: receive currency MXN and the destination
    // country. Everything else keeps its default.
    Quote quote;
    quote.receiveAmount.currency.iso3Code = "MXN";
    Corridor corridor;
    corridor.destinationCountry = Country{std::nullopt, "Mexico", "MEX"};
    // Stores the method, quote, sendAmount quote type, corridor and the decoded field sets as the
    // flow's choice. The three nullopt arguments are left unset.
    module.root()->flowState()->setTransferChoice(TransferType(method), quote, Quote::QuoteType::sendAmount, corridor,
                                                  std::nullopt, std::nullopt, std::move(fields).value().fieldSets,
                                                  std::nullopt);
  }
  bool shows(const std::string& id) { return module.host->exists(byId(id)); }
  // Fetches the recipient list back from the platform. With no answer or a failed answer, the list
  // stays empty rather than failing here.
  std::vector<std::string> listedRecipientIds() {
    std::vector<std::string> ids;
    auto listed = testing::awaitResult(Inject<FetchRecipientListUseCase>()->execute());
    if (listed && listed->hasValue()) {
      for (const auto& r : listed->value()) ids.push_back(r.recipientId);
    }
    return ids;
  }

  testing::LoopbackLaunch module;
};

TEST_F(RecipientFormsTest, ACreatedRecipientIsListedAndTheFlowMovesToItsAccount) {
  chooseTransfer("BANK_ACCOUNT");
  // The recipient step is pushed only after chooseTransfer, so its form is built from the stored
  // field sets.
  module.root()->router()->push(StateStep::recipient());
  ASSERT_TRUE(module.runUntil([&] { return shows("FIRST_NAME"); })) << module.host->dump();
  ASSERT_TRUE(module.host->type(byId("FIRST_NAME"), "Lucía"));
  ASSERT_TRUE(module.host->type(byId("LAST_NAME"), "Hernández"));
  // Continue submits the typed names to the platform.
  ASSERT_TRUE(module.host->tap(byId("recipientViewButtonContinue")));

  auto& flow = *module.root()->flowState();
  // Waits for both a stored recipient and the bank view, which together show that the flow moved
  // on to the account step.
  ASSERT_TRUE(module.runUntil([&] { return flow.recipient.has_value() && shows("recipientBankView"); }))
      << module.host->dump();
  EXPECT_EQ(flow.recipient->firstName, "Lucía");
  const auto ids = listedRecipientIds();
  // The new id must appear in the list fetched from the platform, not only in the flow state.
  EXPECT_NE(std::find(ids.begin(), ids.end(), flow.recipient->recipientId), ids.end());
}

TEST_F(RecipientFormsTest, TheMissingInformationIsStoredWithTheRecipient) {
  // The CASH_PICKUP schema combined with the seeded rcp-1001 leaves MIDDLE_NAME among the missing
  // fields.
  chooseTransfer("CASH_PICKUP");
  auto& flow = *module.root()->flowState();
  const std::string seeded = module.world->access([](sandbox::SeedData& data) {
    for (const auto& r : data.recipients) {
      if (r["recipientId"] == "rcp-1001") return r.dump();
    }
    return std::string("{}");
  });
  flow.recipient = platform::decodeJsonText<RecipientData>(seeded).value();
  // Must succeed, because the next line dereferences flow.missingFields.
  ASSERT_TRUE(flow.computeMissingFields(flow.recipient, *flow.recipientFields));
  module.root()->router()->push(StateStep::missing(*flow.missingFields));
  ASSERT_TRUE(module.runUntil([&] { return shows("MIDDLE_NAME"); })) << module.host->dump();
  ASSERT_TRUE(module.host->type(byId("MIDDLE_NAME"), "Isabel"));
  ASSERT_TRUE(module.host->tap(byId("recipientMissingButtonContinue")));

  // The seeded recipient holds five fields, so a count above five shows that the stored update has
  // come back.
  ASSERT_TRUE(module.runUntil([&] { return flow.recipient->fields->size() > 5; })) << module.host->dump();
  // Reads the field ids the platform stored for rcp-1001, in their stored order.
  const auto stored = module.world->access([](sandbox::SeedData& data) {
    std::vector<std::string> ids;
    for (const auto& r : data.recipients) {
      if (r["recipientId"] != "rcp-1001") continue;
      for (const auto& field : r["fields"]) ids.push_back(field["id"]);
    }
    return ids;
  });
  // The new field is expected after the five existing ones.
  EXPECT_EQ(stored, (std::vector<std::string>{"FIRST_NAME", "LAST_NAME", "SECOND_LAST_NAME", "PHONE_NUMBER",
                                              "ADDRESS_COUNTRY", "MIDDLE_NAME"}));
}

}  // namespace
}  // namespace tivaro
