// The demo host's answer to the module's transfer submission: forwarded to the fake platform's
// host side (on a free loopback port), answered with the new id or the platform's refusal.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

#include "demo_app.hpp"
#include "demo_delegate.hpp"
#include "sandbox/fake_platform.hpp"
#include "support/configuration_scope.hpp"
#include "tivaro/tivaro.hpp"

namespace tivaro {
namespace {

TEST(DemoHost, SubmitsTheModulesTransferAndAnswersWithTheIdOrTheRefusal) {
  testing::ConfigurationScope configuration;
  sandbox::FakePlatform fake;
  std::ostringstream printed;
  auto note = [&](const std::string& line) { printed << line << "\n"; };
  const demo::HostCredentials credentials{sandbox::kSandboxClientId, sandbox::kSandboxClientSecret};
  demo::DemoApp app({.platformURL = fake.server.baseUrl(), .credentials = credentials}, note);  // drives the main queue
  auto backend = std::make_shared<demo::HostBackend>(fake.server.baseUrl(), credentials);
  demo::DemoDelegate delegate(backend, "snd-7c41e2", note);

  struct Answer {
    std::string transferId, message, code;
  };
  auto submit = [&](std::int64_t fee) {
    std::optional<Answer> answer;
    delegate.onSubmitTransferWithTransferRequest(
        std::make_shared<Tivaro::TransferRequest>("MEX", "MXN", "USD", "BANK_ACCOUNT", "SEND_AMOUNT", 10000, fee,
                                                  "rcp-1001", "acc-1101", std::nullopt, "qh-1", std::nullopt),
        [&](std::string id) { answer = Answer{id, "", ""}; },
        [&](std::string message, std::string code) { answer = Answer{"", message, code}; });
    EXPECT_TRUE(app.runUntil([&] { return answer.has_value(); }, 20)) << "no answer in time";
    return answer.value_or(Answer{});
  };

  const auto accepted = submit(299);
  ASSERT_FALSE(accepted.transferId.empty()) << accepted.code << ": " << accepted.message;
  EXPECT_EQ(fake.world->access([](const sandbox::SeedData& data) { return data.transfers.front()["transferId"]; }),
            accepted.transferId);

  // The platform's refusal reaches the module unchanged, so a changed quote is fetched again.
  const auto refused = submit(1);
  EXPECT_TRUE(refused.transferId.empty());
  EXPECT_EQ(refused.code, "QuoteAmountChanged");
  EXPECT_FALSE(refused.message.empty());
  backend->stop();
}

}  // namespace
}  // namespace tivaro
