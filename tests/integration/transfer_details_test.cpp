// A transfer's details against the seeded fake platform over loopback: launched through
// Tivaro::shared() for one transfer id onto a view host on the real main queue.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/localization.hpp"
#include "features/home/details_of_transfer_view.hpp"
#include "support/loopback_launch.hpp"

namespace tivaro {
namespace {

using platform::byId;

class TransferDetailsTest : public ::testing::Test {
 protected:
  // Launches the module for one transfer and answers the token request.
  void launch(const std::string& transferId) {
    ASSERT_TRUE(module.startTransferDetails(transferId, [this] { ++dismissed; }));
  }

  DetailsOfTransferView* details() { return module.host->topScreen().viewAs<DetailsOfTransferView>(); }

  testing::LoopbackLaunch module;
  int dismissed = 0;
};

TEST_F(TransferDetailsTest, ASeededTransferLaunchedByIdShowsItsDetailsAndBackCloses) {
  auto& host = *module.host;
  launch("trf-5004");
  ASSERT_TRUE(module.runUntil([&] { return host.exists(byId("detailsOfTransferViewReceiptButton")); })) << host.dump();
  ASSERT_NE(details(), nullptr);
  EXPECT_EQ(details()->viewModel()->transfer.get()->transferId, "trf-5004");

  // The sections in order: the payment rows with the seeded reference, recipient, bank delivery.
  std::vector<std::string> texts;
  for (const auto& node : host.findAll(platform::byKind(platform::NodeKind::text))) texts.push_back(node.text());
  const auto at = [&](const std::string& text) { return std::find(texts.begin(), texts.end(), text) - texts.begin(); };
  const std::vector<long> order = {at("TVR-58190112"), at(localizedString("tvk_recipient_details_header")),
                                   at(localizedString("tvk_legal_name")), at(localizedString("tvk_delivery_details")),
                                   at(localizedString("tvk_bank_account_label")),
                                   at(localizedString("tvk_view_receipt_link"))};
  EXPECT_TRUE(std::is_sorted(order.begin(), order.end())) << host.dump();
  EXPECT_LT(order.back(), static_cast<long>(texts.size())) << host.dump();

  ASSERT_TRUE(host.tap(byId("detailsOfTransferViewBackButton")));
  module.queue.runUntilIdle();
  EXPECT_EQ(dismissed, 1);
  EXPECT_EQ(host.hostStackDepth(), 0u);
}

}  // namespace
}  // namespace tivaro
