// The bank search sheet's model against the seeded fake platform over loopback, on real threads:
// what reaches the platform (its own three headers, the folded and encoded name) and how the
// answer fills the list.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "features/recipient_accounts/bank/bank_receipt_bottom_modal_model.hpp"
#include "support/seeded_session.hpp"

namespace tivaro {
namespace {

class BankSearchLoopbackTest : public ::testing::Test {
 protected:
  // Runs the main queue until a search has started and ended (bounded: real requests).
  void runUntilSearched(BankReceiptBottomModalModel& model) {
    bool started = false;
    bool ended = false;
    auto watch = model.isLoading.publisher().sink([&](bool loading) {
      if (loading) started = true;
      if (started && !loading) ended = true;
    });
    ASSERT_TRUE(loopback.runUntil([&] { return ended; })) << "no search ended in time";
  }

  testing::SeededSession loopback;
};

TEST_F(BankSearchLoopbackTest, ThePlatformGetsItsThreeHeadersAndTheFoldedNameAndFillsTheListInOrder) {
  auto model = BankReceiptBottomModalModel::make("BANK", Country{std::nullopt, "Mexico", "MEX"},
                                                 platform::Binding<std::optional<OptionsSet>>::variable(std::nullopt));
  model->filter = "Santander Méx";
  runUntilSearched(*model);

  const auto requests = loopback.platform.server.requests();
  ASSERT_EQ(requests.size(), 1u);
  const auto& sent = requests[0];
  EXPECT_EQ(sent.target, "/v1/banks?countryIso3Code=MEX&bankName=santander%20mex");
  auto named = [&](const std::string& name) -> std::optional<std::string> {
    const auto it = std::find_if(sent.headers.begin(), sent.headers.end(), [&](const auto& h) { return h.first == name; });
    if (it == sent.headers.end()) return std::nullopt;
    return it->second;
  };
  EXPECT_EQ(named("Authorization"), std::string("Bearer ") + testing::kPlatformToken);
  EXPECT_EQ(named("ACCEPT-LANGUAGE"), "en-US");
  EXPECT_EQ(named("Content-Type"), "application/json");
  EXPECT_FALSE(sent.header("SDK-Version").has_value());
  ASSERT_EQ(model->filtered.get().size(), 1u);
  EXPECT_EQ(model->filtered.get()[0].id, "SANTANDER_MX");

  model->filter = "méxico";
  runUntilSearched(*model);
  std::vector<std::string> names;
  for (const auto& bank : model->filtered.get()) names.push_back(bank.name);
  EXPECT_EQ(names, (std::vector<std::string>{"BBVA México", "Santander México"}));
}

}  // namespace
}  // namespace tivaro
