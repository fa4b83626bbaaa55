// Identity verification end to end over loopback, on real threads: a sender who must show
// documents continues on the start-transfer screen, gets the introduction, grants the camera when
// asked (the platform answers from a thread of its own), sees the vendor's page at the address the
// fake platform handed out, and once the page reaches the redirect address the transfer goes on.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "support/loopback_launch.hpp"

namespace tivaro {
namespace {

using platform::byId;
using platform::byText;

class IdentityVerificationTest : public ::testing::Test {
 protected:
  IdentityVerificationTest() {
    module.world->access([](sandbox::SeedData& data) {
      data.recipients.clear();
      data.sender["kycStatus"] = "ID_REQUIRED";
    });
    // The platform asks the person on a thread of its own; they allow the camera.
    platform::PlatformServices services;
    services.camera = std::make_shared<platform::HostCameraPermission>([this](std::function<void(bool)> answer) {
      std::lock_guard lock(mutex_);
      askers_.emplace_back([answer = std::move(answer)] { answer(true); });
    });
    platform::ViewHost::Options options;
    options.services = std::move(services);
    module.host = std::make_shared<platform::ViewHost>(platform::mainScheduler(), std::move(options));
    installModuleViewEnvironment(*module.host);
  }
  ~IdentityVerificationTest() override {
    std::lock_guard lock(mutex_);
    for (auto& thread : askers_) thread.join();
  }

  bool runUntil(const std::function<bool()>& done) { return module.runUntil(done); }
  bool tapWhenReady(platform::Query query) {
    return runUntil([&] { return host()->exists(query) && host()->tap(query); });
  }
  std::shared_ptr<platform::ViewHost>& host() { return module.host; }

  testing::LoopbackLaunch module;

 private:
  std::mutex mutex_;
  std::vector<std::thread> askers_;
};

TEST_F(IdentityVerificationTest, TheVendorFlowOpensAndItsEndLetsTheTransferGoOn) {
  ASSERT_TRUE(module.launch());
  const auto quoted = [&] { return !host()->exists(byId("quoteLoadingRow")); };
  ASSERT_TRUE(runUntil([&] { return host()->exists(byId("startTransferScreen")) && quoted(); }));
  ASSERT_TRUE(tapWhenReady(byId("recipientCountryDropdown")));
  ASSERT_TRUE(tapWhenReady(byText("Mexico")));
  ASSERT_TRUE(runUntil([&] { return host()->exists(byId("deliveryMethodDropdown")) && quoted(); })) << host()->dump();
  ASSERT_TRUE(tapWhenReady(byId("continueButton")));

  // The introduction, then the web flow pushed inside the sheet.
  ASSERT_TRUE(tapWhenReady(byId("KYCOnboardingContinueButton"))) << host()->dump();
  ASSERT_TRUE(runUntil([&] { return host()->exists(byId("kycWebView")); })) << host()->dump();

  std::vector<sandbox::RecordedRequest> linkRequests;
  for (const auto& request : module.server.requests()) {
    if (request.path == "/v1/senders/verification/link") linkRequests.push_back(request);
  }
  ASSERT_EQ(linkRequests.size(), 1u);
  const std::string senderId = linkRequests[0].header("senderId").value_or("");
  module.world->access([&](const sandbox::SeedData& data) { EXPECT_EQ(senderId, data.sender["senderId"]); });
  const std::string base = module.server.baseUrl();
  EXPECT_EQ(host()->find(byId("kycWebView")).loadedUrl(), base + "/kyc/flow/" + senderId + "?session=idv-20481");

  // The vendor's last page goes to the redirect address: the sheet's page continues the transfer.
  EXPECT_EQ(host()->find(byId("kycWebView")).simulateNavigation(base + "/kyc/complete"),
            platform::NavigationPolicy::cancel);
  ASSERT_TRUE(runUntil([&] { return host()->exists(byId("recipientView")); })) << host()->dump();

  Tivaro::shared().close();
  module.queue.runUntilIdle();
}

}  // namespace
}  // namespace tivaro
