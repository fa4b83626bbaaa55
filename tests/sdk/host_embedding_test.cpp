// A host's view of the module: only the public header and the main queue it drives.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/main_queue.hpp"
#include "support/configuration_scope.hpp"
#include "support/resolver_scope.hpp"
#include "tivaro/tivaro.hpp"

namespace {

class HostDelegate final : public tivaro::TivaroDelegate {
 public:
  void onAuthTokenRequestWithSuccess(std::function<void(std::string)> success, std::function<void()>) override {
    success("header.e30.signature");  // claims without the two ids: launches with empty ids
  }
  void onSubmitTransferWithTransferRequest(std::shared_ptr<tivaro::Tivaro::TransferRequest>,
                                           std::function<void(std::string)> success,
                                           std::function<void(std::string, std::string)>) override {
    success("T-1");
  }
};

TEST(HostEmbedding, LaunchThroughSharedDeliversTheRootViewOnTheMainQueue) {
  tivaro::testing::ConfigurationScope config;
  tivaro::testing::ResolverScope resolver;
  auto& queue = tivaro::platform::mainQueue();
  queue.runUntilIdle();  // this thread drives the main queue

  tivaro::AnyView root;
  int dismissed = 0;
  tivaro::Tivaro::shared().launch([&](tivaro::AnyView view) { root = view; }, std::make_shared<HostDelegate>(), {},
                                  [&] { ++dismissed; });
  EXPECT_FALSE(root);
  queue.runUntilIdle();
  EXPECT_TRUE(root);

  tivaro::Tivaro::shared().close();
  queue.runUntilIdle();
  EXPECT_EQ(dismissed, 1);
}

}  // namespace
