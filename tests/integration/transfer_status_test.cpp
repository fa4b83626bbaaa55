// The transfer status screen against the seeded fake platform over loopback, on the real main
// queue with the server's clock held: the five-second refresh follows the platform's status, and
// the cancel road through the confirmation ends in a cancelled transfer.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/ui/view_host.hpp"
#include "support/loopback_launch.hpp"
#include "ui/color_role.hpp"

namespace tivaro {
namespace {

using platform::byId;
using platform::byKind;
using platform::NodeKind;

class TransferStatusTest : public ::testing::Test {
 protected:
  void SetUp() override {
    module.world->holdClock(0);
    ASSERT_TRUE(module.launch());
  }

  void openTransfer(const std::string& transferId) {
    auto transfer = std::make_shared<Transfer>();
    transfer->transferId = transferId;
    module.root()->router()->push(StateStep::transfer(transfer));
  }
  std::string badge() {
    auto& host = *module.host;
    if (!host.exists(byId("transferStatusBadge"))) return "<none>";
    return host.find(byId("transferStatusBadge")).find(byKind(NodeKind::text)).text();
  }

  testing::LoopbackLaunch module;
};

TEST_F(TransferStatusTest, TheRefreshFollowsThePlatformsStatus) {
  openTransfer("trf-5006");
  ASSERT_TRUE(module.runUntil([&] { return badge() == "Pending"; })) << module.host->dump();
  EXPECT_EQ(module.host->find(byId("transferStatusIcon")).find(byKind(NodeKind::image)).imageName(), "pending");

  // The platform moves the transfer on; the next refresh (within five seconds) shows it.
  module.world->advanceClock(900);
  ASSERT_TRUE(module.runUntil([&] { return badge() == "Completed"; })) << module.host->dump();
  auto icon = module.host->find(byId("transferStatusIcon"));
  EXPECT_EQ(icon.find(byKind(NodeKind::image)).imageName(), "checkmark");
  EXPECT_EQ(icon.background(), platform::ViewColor(ColorRole::success));
}

TEST_F(TransferStatusTest, CancellingThroughTheConfirmationEndsCanceled) {
  openTransfer("trf-5005");
  auto& host = *module.host;
  ASSERT_TRUE(module.runUntil([&] { return host.exists(byId("cancelTransferButton")); })) << host.dump();
  ASSERT_TRUE(host.tap(byId("cancelTransferButton")));
  ASSERT_TRUE(module.runUntil([&] { return host.exists(byId("confirmationYesButton")); }));
  ASSERT_TRUE(host.tap(byId("confirmationYesButton")));
  ASSERT_TRUE(module.runUntil([&] { return badge() == "Canceled" && !host.exists(byId("cancelTransferButton")); }))
      << host.dump();
  EXPECT_TRUE(host.exists(byId("referenceNumberText")));
  const auto stored = module.world->access([](const sandbox::SeedData& data) {
    for (const auto& t : data.transfers) {
      if (t.value("transferId", "") == "trf-5005") return t.value("status", "");
    }
    return std::string();
  });
  EXPECT_EQ(stored, "Canceled");
}

}  // namespace
}  // namespace tivaro
