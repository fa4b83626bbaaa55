// The demo host's scripted walk, run here as CI runs it: against the fake platform on a free
// loopback port, to its end, leaving one PNG per visited screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "demo_app.hpp"
#include "platform/data/uuid.hpp"
#include "sandbox/fake_platform.hpp"
#include "support/configuration_scope.hpp"
#include "support/resolver_scope.hpp"
#include "walk.hpp"

namespace tivaro {
namespace {

struct PngSize {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
};

// The size in a PNG's header; nothing when the file is not a PNG.
std::optional<PngSize> pngSize(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::array<unsigned char, 24> head{};
  if (!file.read(reinterpret_cast<char*>(head.data()), head.size())) return std::nullopt;
  static constexpr std::array<unsigned char, 8> kSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (!std::equal(kSignature.begin(), kSignature.end(), head.begin())) return std::nullopt;
  auto big = [&](std::size_t at) {
    return std::uint32_t(head[at]) << 24 | std::uint32_t(head[at + 1]) << 16 | std::uint32_t(head[at + 2]) << 8 |
           std::uint32_t(head[at + 3]);
  };
  return PngSize{big(16), big(20)};
}

class DemoWalkTest : public ::testing::Test {
 protected:
  DemoWalkTest() {
    // As scripts/demo starts it: a little latency, so the loading state stays up until the walk
    // has looked at it, and the terms still to accept.
    sandbox::Switches switches;
    switches.latency = std::chrono::milliseconds(250);
    fake.server.setSwitches(switches);
    fake.world->access([](sandbox::SeedData& data) { data.termsAccepted = false; });
  }
  ~DemoWalkTest() override { std::filesystem::remove_all(output); }

  testing::ConfigurationScope configuration;
  testing::ResolverScope resolver;
  sandbox::FakePlatform fake;
  std::filesystem::path output = std::filesystem::temp_directory_path() / ("tivaro-walk-" + platform::uuidString());
};

TEST_F(DemoWalkTest, RunsToItsEndAndLeavesOnePicturePerVisitedScreen) {
  std::ostringstream printed;
  demo::WalkReport report;
  {
    demo::DemoApp app({.platformURL = fake.server.baseUrl(),
                       .credentials = {sandbox::kSandboxClientId, sandbox::kSandboxClientSecret}},
                      [&](const std::string& note) { printed << note << "\n"; });
    report = demo::runWalk(app, {.outputDirectory = output, .scale = 1}, printed);
  }
  ASSERT_TRUE(report.completed) << report.failure << "\n" << printed.str();

  std::vector<std::string> names;
  for (const auto& screen : report.screens) names.push_back(screen.name);
  EXPECT_EQ(names, (std::vector<std::string>{"host-home", "loading", "terms", "home", "pending-transfers", "transfer",
                                              "transfer-history", "recipient-list", "recipient-search",
                                              "recipient-profile", "delivery-method-sheet", "transfer-details"}));

  std::set<std::filesystem::path> saved;
  for (const auto& entry : std::filesystem::directory_iterator(output)) saved.insert(entry.path());
  EXPECT_EQ(saved.size(), report.screens.size()) << "one picture per visited screen";
  for (const auto& screen : report.screens) {
    SCOPED_TRACE(screen.png.string());
    EXPECT_TRUE(saved.contains(screen.png));
    const auto size = pngSize(screen.png);
    ASSERT_TRUE(size.has_value()) << "not a PNG";
    EXPECT_EQ(size->width, 390u);  // the screen in points, at scale 1
    EXPECT_EQ(size->height, 844u);
    EXPECT_NE(printed.str().find(screen.name + " ==="), std::string::npos) << "each screen is printed as text";
  }

  // The module worked against the platform with the token the host fetched for it (one per
  // launch), accepted the terms there, and no token reached the printed output.
  std::size_t tokenRequests = 0;
  std::set<std::string> tokens;
  for (const auto& request : fake.server.requests()) {
    if (request.method == "POST" && request.path == "/host/v1/sender-tokens") ++tokenRequests;
    if (!request.path.starts_with("/v1/") || request.path.starts_with("/v1/options/")) continue;
    const auto authorization = request.header("Authorization").value_or("");
    ASSERT_TRUE(authorization.starts_with("Bearer ")) << request.target;
    tokens.insert(authorization.substr(7));
  }
  EXPECT_EQ(tokenRequests, 2u);
  EXPECT_EQ(tokens.size(), 2u);
  for (const auto& token : tokens) {
    EXPECT_TRUE(fake.world->isIssuedToken(token));
    EXPECT_EQ(printed.str().find(token), std::string::npos);
  }
  EXPECT_TRUE(fake.world->access([](const sandbox::SeedData& data) { return data.termsAccepted; }));
}

}  // namespace
}  // namespace tivaro
