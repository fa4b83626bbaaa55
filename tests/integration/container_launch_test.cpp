// The root container against the seeded fake platform over loopback, launched through
// Tivaro::shared() with a test delegate onto a view host: it loads the sender, shows the terms
// sheet and the stack, accepts the terms through the sheet, reaches every step's screen by
// pushing it, and closes through its root's back button.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/localization.hpp"
#include "sandbox/world.hpp"
#include "sdk/tivaro_internals.hpp"
#include "support/loopback_launch.hpp"
#include "support/run_until.hpp"

namespace tivaro {
namespace {

using platform::byId;
using platform::byKind;
using platform::NodeKind;

// Network and flags are real parts of this launch; analytics and flags are recorded.
class ContainerLaunchTest : public ::testing::Test, public testing::LoopbackLaunch {
 protected:
  ContainerLaunchTest() { world->access([](sandbox::SeedData& data) { data.termsAccepted = false; }); }

  // Runs the main queue until `done` holds (bounded: real requests).
  bool runUntil(const std::function<bool()>& done) { return testing::runUntil(queue, done); }

  // The module's home screen shows.
  bool showsHome() { return host->exists(byId("homeScreen")); }

  // A launch whose terms are accepted and whose first screen is the recipient list; the root
  // container, or none when the launch did not ask for a token once.
  std::shared_ptr<ContainerView> launchOntoTheRootList() {
    world->access([](sandbox::SeedData& data) { data.termsAccepted = true; });
    services.flags->values[std::string(kHomeScreenV2Flag)] = false;
    return start() ? TivaroInternals::reference(Tivaro::shared()) : nullptr;
  }
};

TEST_F(ContainerLaunchTest, LaunchesIntoTheStackAndReachesEveryStepsScreen) {
  int dismissed = 0;
  ASSERT_TRUE(start([&] { ++dismissed; }));
  ASSERT_EQ(host->hostStackDepth(), 1u);
  const auto root = TivaroInternals::reference(Tivaro::shared());
  ASSERT_NE(root, nullptr);

  // The sender's terms are pending: the sheet lies over the stack; accepting reaches the platform.
  ASSERT_TRUE(runUntil([&] { return host->exists(byId("termsAndConditions")); })) << host->dump();
  EXPECT_TRUE(showsHome());
  ASSERT_TRUE(host->tap(byId("termsCheckbox")));
  ASSERT_TRUE(host->tap(byId("termsAcceptButton")));
  ASSERT_TRUE(runUntil([&] { return !host->exists(byId("termsAndConditions")) && showsHome(); })) << host->dump();
  EXPECT_TRUE(world->access([](const sandbox::SeedData& data) { return data.termsAccepted; }));

  // Every step of the flow reaches its screen (some still a stand-in) or, without one, a blank screen.
  auto& flow = *root->flowState();
  ASSERT_TRUE(flow.recipientList.has_value() && !flow.recipientList->empty());
  flow.recipient = flow.recipientList->front();
  flow.quote = Quote{};
  flow.usedCorridor = Corridor{};
  flow.method = TransferType("CASH_PICKUP");
  flow.recipientFields = std::vector<FieldSets>{};
  auto transfer = std::make_shared<Transfer>();
  transfer->transferId = "T-1";
  const std::vector<StateStep> steps = {
      StateStep::home(),
      StateStep::recipientList(false),
      StateStep::transferHistory({transfer}),
      StateStep::pendintTransferList({}),
      StateStep::startTransfer(),
      StateStep::senderAccountList(false),
      StateStep::senderAccount(),
      StateStep::recipientProfile(),
      StateStep::recipient(),
      StateStep::missing({}),
      StateStep::cash(),
      StateStep::bank(),
      StateStep::card(),
      StateStep::mobileWallet(),
      StateStep::visaBranding(transfer),
      StateStep::pany(),
      StateStep::additionalInfo(),
      StateStep::review(),
      StateStep::transfer(transfer),
      StateStep::transferDetails(transfer, std::nullopt),
      StateStep::receipt(transfer),
      StateStep::finish(),
      StateStep::undefined(),
  };
  ASSERT_EQ(steps.size(), StateStep::kindCount);
  for (const auto& step : steps) {
    const std::string name(step.caseName());
    SCOPED_TRACE(name);
    root->router()->push(step);
    const bool hasScreen = name != "home" && name != "finish" && name != "undefined";
    EXPECT_EQ(host->navigationDepth(), 1u);
    // Steps whose real screen is built, by the identifier of that screen.
    const std::map<std::string, std::string> realScreens = {{"transfer", "transferStatusScreen"},
                                                            {"transferHistory", "transferListView"},
                                                            {"pendintTransferList", "transferListView"},
                                                            {"transferDetails", "detailsOfTransferView"},
                                                            {"receipt", "receiptView"},
                                                            {"recipientList", "recipientListView"},
                                                            {"recipientProfile", "recipientProfileView"},
                                                            {"startTransfer", "startTransferScreen"},
                                                            {"bank", "recipientBankView"},
                                                            {"mobileWallet", "mobileWalletView"},
                                                            {"cash", "pickupLocationView"},
                                                            {"senderAccountList", "senderAccountsScreen"},
                                                            {"senderAccount", "senderCardScreen"},
                                                            {"card", "recipientCardScreen"},
                                                            {"review", "transferReviewScreen"},
                                                            {"pany", "payAnywhereNoticeScreen"},
                                                            {"additionalInfo", "additionalInformationScreen"},
                                                            {"visaBranding", "visaBrandingScreen"}};
    // Screens that need flow data this launch may not have gathered: the screen, or blank.
    const bool needsFlowData = name == "recipient" || name == "missing";
    if (const auto real = realScreens.find(name); real != realScreens.end()) {
      EXPECT_TRUE(host->exists(byId(real->second)));
      // A card step asks for a session at once: let it arrive before leaving the step.
      if (name == "senderAccount" || name == "card") {
        EXPECT_TRUE(runUntil([&] { return host->exists(byKind(NodeKind::webView)); }));
      }
    } else if (needsFlowData) {
      EXPECT_TRUE(host->topScreen().view == nullptr ||
                  host->exists(byId(name == "recipient" ? "recipientView" : "recipientMissingView")))
          << host->dump();
    } else if (!hasScreen) {
      EXPECT_EQ(host->topScreen().view, nullptr);
    } else {
      ADD_FAILURE() << "a step without its screen";
    }
    root->router()->pop();
    EXPECT_EQ(host->navigationDepth(), 0u);
  }

  // The root's back button closes the module: the host hears of it once and the module is gone.
  ASSERT_TRUE(host->tap(byId("rootBackButton")));
  queue.runUntilIdle();
  EXPECT_EQ(dismissed, 1);
  EXPECT_EQ(host->hostStackDepth(), 0u);
  EXPECT_EQ(services.analyticsClient->operations().back(), "reset");
}

TEST_F(ContainerLaunchTest, HomeShowsTheSeededTransfersAndRecoversFromACorridorFailure) {
  world->access([](sandbox::SeedData& data) { data.termsAccepted = true; });
  world->holdClock(0);
  server.script("GET", "/v1/corridors", sandbox::errorReply(503, "Corridors are resting", "E503"));
  ASSERT_TRUE(start());

  // Badge texts of the two transfer rows, once both show.
  auto badges = [&] {
    std::vector<std::string> out;
    for (const char* id : {"pendingTransfersButton", "transferHistoryButton"}) {
      if (!host->exists(byId(id))) return std::vector<std::string>{};
      const auto texts = host->find(byId(id)).findAll(platform::byKind(platform::NodeKind::text));
      out.push_back(texts.size() > 1 ? texts[1].text() : "");
    }
    return out;
  };
  const std::string retry = localizedString("tvk_error_try_again");
  ASSERT_TRUE(runUntil([&] { return host->exists(platform::byText(retry)) && !badges().empty(); })) << host->dump();
  EXPECT_TRUE(host->exists(platform::byTextContaining("Corridors are resting")));
  EXPECT_EQ(badges(), (std::vector<std::string>{"2", "5"}));

  // The retry loads both again and the corridors now answer. The banner keeps its failure: nothing
  // but a new failure or the connection coming back replaces the screen's error.
  server.clearScripts();
  // The "success" flag of each mirrored event record of an operation (one per result).
  auto logged = [&](const std::string& operation) {
    std::vector<std::string> outcomes;
    for (const auto& call : services.analyticsClient->tracked()) {
      if (call.text == operation) outcomes.push_back(call.properties.at("success"));
    }
    return outcomes;
  };
  ASSERT_TRUE(runUntil([&] { return logged("GET /corridors").size() == 1; }));
  EXPECT_EQ(logged("GET /corridors")[0], "false");
  ASSERT_TRUE(host->tap(platform::byText(retry)));
  ASSERT_TRUE(runUntil([&] { return logged("GET /corridors").size() == 2 && logged("GET /transfers").size() == 2; }));
  EXPECT_EQ(logged("GET /corridors")[1], "true");
  EXPECT_EQ(badges(), (std::vector<std::string>{"2", "5"}));
  Tivaro::shared().close();
  queue.runUntilIdle();
}

TEST_F(ContainerLaunchTest, WithTheNewHomeScreenOffTheRootListShowsTheSeededRecipientsAndOpensAProfile) {
  const auto root = launchOntoTheRootList();
  ASSERT_NE(root, nullptr);

  // The root list loads the recipients itself once it shows.
  ASSERT_TRUE(runUntil([&] { return host->exists(platform::byTextContaining("Mar\u00EDa L\u00F3pez")); }))
      << host->dump();
  for (const auto& key : {"C", "J", "M", "P"}) {
    EXPECT_TRUE(host->exists(platform::byText(key))) << key;
  }
  EXPECT_TRUE(host->exists(platform::byText("Mar\u00EDa L\u00F3pez Garc\u00EDa")));
  EXPECT_TRUE(host->exists(platform::byText("Jos\u00E9 P\u00E9rez ")));
  EXPECT_TRUE(host->exists(platform::byText("Juan Dela Cruz ")));

  ASSERT_TRUE(host->tap(platform::byText("Camila Rodr\u00EDguez ")));
  ASSERT_TRUE(runUntil([&] { return host->navigationDepth() == 1u; })) << host->dump();
  ASSERT_EQ(root->router()->stepsStack().size(), 1u);
  EXPECT_EQ(root->router()->stepsStack().back(), StateStep::recipientProfile());
  ASSERT_TRUE(root->flowState()->recipient.has_value());
  EXPECT_EQ(root->flowState()->recipient->recipientId, "rcp-1003");

  root->router()->pop();
  ASSERT_TRUE(host->tap(byId("rootBackButton")));
  queue.runUntilIdle();
  EXPECT_EQ(host->hostStackDepth(), 0u);
}

TEST_F(ContainerLaunchTest, DeletingARecipientOnItsProfileGoesBackToTheListAndClearsTheChoice) {
  const auto root = launchOntoTheRootList();
  ASSERT_NE(root, nullptr);
  ASSERT_TRUE(runUntil([&] { return host->exists(platform::byText("Camila Rodr\u00EDguez ")); })) << host->dump();

  ASSERT_TRUE(host->tap(platform::byText("Camila Rodr\u00EDguez ")));
  ASSERT_TRUE(runUntil([&] { return host->exists(byId("recipientProfileView")); })) << host->dump();
  root->flowState()->recipientAccount = RecipientAccount{};
  ASSERT_TRUE(host->tap(byId("recipientProfileDeleteRecipient")));
  ASSERT_TRUE(host->tap(byId("confirmationYesButton")));
  ASSERT_TRUE(runUntil([&] { return root->router()->stepsStack().empty(); })) << host->dump();

  EXPECT_FALSE(world->access([](const sandbox::SeedData& data) {
    for (const auto& recipient : data.recipients) {
      if (recipient["recipientId"] == "rcp-1003") return true;
    }
    return false;
  }));
  std::vector<std::string> events;
  for (const auto& call : services.analyticsClient->tracked()) events.push_back(call.text);
  const auto deleted = std::find(events.begin(), events.end(), "DELETE /recipients");
  ASSERT_NE(deleted, events.end());
  EXPECT_NE(std::find(deleted, events.end(), "RecipientProfile - Back Tapped"), events.end());
  EXPECT_FALSE(root->flowState()->recipient.has_value());
  EXPECT_FALSE(root->flowState()->recipientAccount.has_value());

  ASSERT_TRUE(host->tap(byId("rootBackButton")));
  queue.runUntilIdle();
  EXPECT_EQ(host->hostStackDepth(), 0u);
}

}  // namespace
}  // namespace tivaro
