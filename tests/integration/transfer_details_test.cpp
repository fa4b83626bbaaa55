// A transfer's details against the seeded fake platform over loopback: launched through
// Tivaro::shared() for one transfer id onto a view host on the real main queue.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "features/home/details_of_transfer_view.hpp"
#include "support/loopback_launch.hpp"

namespace tivaro {
namespace {

using platform::byId;

class TransferDetailsTest : public ::testing::Test {
 protected:
  // Launches the module for one transfer and answers the token request.
  void launch(const std::string& transferId) {
    Tivaro::shared().launchTransferDetails(module.host, module.delegate, transferId, {}, [this] { ++dismissed; });
    ASSERT_EQ(module.delegate->tokenRequests.size(), 1u);
    module.delegate->tokenRequests[0].success(testing::LoopbackLaunch::kToken);
    module.queue.runUntilIdle();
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

  ASSERT_TRUE(host.tap(byId("detailsOfTransferViewBackButton")));
  module.queue.runUntilIdle();
  EXPECT_EQ(dismissed, 1);
  EXPECT_EQ(host.hostStackDepth(), 0u);
}

}  // namespace
}  // namespace tivaro
