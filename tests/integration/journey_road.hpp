#pragma once
// One road per journey: the demo host (its delegate and host backend) launches the module through
// the public entry class on the real main queue, against the fake platform on a free loopback port
// in this process, and a journey's steps are walked as the demo walks them (find, tap, type), each
// wait bounded, so a fault never hangs a road. A road may stop at a screen, look at it or change
// the platform's switches, and walk on; afterwards it reads what the platform received.
//
//   class JourneyFirstTransfer : public testing::JourneyRoad {};
//   TEST_F(JourneyFirstTransfer, ...) {
//     begin(1);
//     ASSERT_TRUE(walkTo("review"));
//     ASSERT_TRUE(walkToEnd());
//     EXPECT_EQ(submissions().size(), 1u);
//   }
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include <nlohmann/json.hpp>

#include "demo_app.hpp"
#include "platform/data/uuid.hpp"
#include "platform/ui/view_host.hpp"
#include "sandbox/fake_platform.hpp"
#include "support/configuration_scope.hpp"
#include "support/resolver_scope.hpp"
#include "tivaro/tivaro.hpp"
#include "walk.hpp"
#include "walk_steps.hpp"

namespace tivaro::testing {

class JourneyRoad : public ::testing::Test {
 protected:
  // `ownModule`: the host works with an entry class of its own, whose session settings no other
  // test sees, instead of Tivaro::shared() (which alone submits transfers).
  explicit JourneyRoad(bool ownModule = false)
      : ownModule_(ownModule ? std::make_unique<Tivaro>() : nullptr),
        app_(std::make_unique<demo::DemoApp>(
            demo::DemoOptions{.platformURL = fake.server.baseUrl(),
                              .credentials = {sandbox::kSandboxClientId, sandbox::kSandboxClientSecret},
                              .photoFolder = photos,
                              .module = ownModule_.get()},
            [this](const std::string& note) { notes << note << "\n"; })) {
    app_->start();
  }

  ~JourneyRoad() override {
    // Nothing of this road is left for the next one: a module still open is closed, its requests
    // in flight end while the platform still answers, and the host's backend stops.
    if (app_->isModuleOpen()) {
      app_->closeModule();
      if (!app_->runUntil([this] { return !app_->isModuleOpen(); }, 5)) ADD_FAILURE() << "the module did not close";
    }
    app_->setClockSpeed(1);
    app_->runFor(0.2);
    app_->stop();
    std::error_code ignored;
    std::filesystem::remove_all(photos, ignored);
  }

  demo::DemoApp& app() { return *app_; }
  platform::ViewHost& host() { return app_->host(); }

  // Seeds the platform afresh with the journey's world and makes its steps the road's.
  void begin(int journey) {
    for (auto& candidate : demo::journeys()) {
      if (candidate.number != journey) continue;
      auto seed = sandbox::defaultSeed();
      if (candidate.world) candidate.world(seed);
      fake.world->reseed(std::move(seed));
      steps_ = std::move(candidate.steps);
      next_ = 0;
      stopped_ = false;
      return;
    }
    ADD_FAILURE() << "there is no journey " << journey;
  }

  // Walks on to the `occurrence`-th step still ahead named `screen` and stops there, with the screen
  // shown and nothing done on it yet. Fails when a step does not show in time or refuses an action.
  ::testing::AssertionResult walkTo(const std::string& screen, int occurrence = 1) {
    return walk(screen, occurrence);
  }

  // Does what the person does at the screen the road stopped at, and walks on from there.
  ::testing::AssertionResult actHere() {
    if (!stopped_) return failure("the road has not stopped at a screen");
    stopped_ = false;
    auto done = act(steps_[next_]);
    if (done) ++next_;
    return done;
  }

  // Walks the rest of the journey, until the module has closed and the host's home screen shows.
  ::testing::AssertionResult walkToEnd() {
    if (auto walked = walk(std::nullopt, 0); !walked) return walked;
    if (!app_->runUntil([this] { return !app_->isModuleOpen() && demo::shows(*app_, demo::kSendMoneyButton); },
                        stepSeconds)) {
      return failure("the module did not close");
    }
    return ::testing::AssertionSuccess();
  }

  // Drives the main queue until `done` holds (bounded by `seconds`).
  bool waitFor(const std::function<bool()>& done, double seconds = 10) { return app_->runUntil(done, seconds); }

  // ---- what the platform received

  // Bodies of the requests received with `method` whose path passes `path`, in arrival order.
  std::vector<nlohmann::json> received(const std::string& method, const std::function<bool(const std::string&)>& path) const {
    std::vector<nlohmann::json> out;
    for (const auto& request : fake.server.requests()) {
      if (request.method != method || !path(request.path)) continue;
      out.push_back(request.body.empty() ? nlohmann::json() : nlohmann::json::parse(request.body, nullptr, false));
    }
    return out;
  }
  std::vector<nlohmann::json> received(const std::string& method, const std::string& path) const {
    return received(method, [&](const std::string& p) { return p == path; });
  }
  // Transfer submissions the host forwarded, as the platform's host side received them.
  std::vector<nlohmann::json> submissions() const { return received("POST", "/host/v1/transfers"); }

  // The value of the field `id` in a request's "fields", or the empty text.
  static std::string fieldValue(const nlohmann::json& body, const std::string& id) {
    if (!body.is_object() || !body.contains("fields") || !body["fields"].is_array()) return {};
    for (const auto& field : body["fields"]) {
      if (field.value("id", "") == id && field.contains("value") && field["value"].is_string()) return field["value"];
    }
    return {};
  }

  // The transfer the platform recorded last.
  nlohmann::json newestTransfer() const {
    return fake.world->access([](const sandbox::SeedData& data) {
      return data.transfers.empty() ? nlohmann::json() : data.transfers.front();
    });
  }

  // The success screen of the platform's newest transfer, as the sender reads it: the amount the
  // recipient gets, her name and the transfer's reference.
  void expectTheSuccessScreenOfTheNewestTransfer(const std::string& recipientName) {
    const auto transfer = newestTransfer();
    ASSERT_TRUE(transfer.is_object());
    const auto& received = transfer["quote"]["receiveAmount"];
    char amount[64];
    std::snprintf(amount, sizeof(amount), "%.2f %s", received["value"].get<double>() / 100,
                  received["currency"].value("iso3Code", "").c_str());
    EXPECT_NE(textsIn("transferStatusAmount").find(amount), std::string::npos) << amount << "\n" << screen();
    EXPECT_NE(textsIn("transferStatusRecipient").find(recipientName), std::string::npos) << screen();
    const auto reference = transfer.value("confirmationNumber", "");
    EXPECT_FALSE(reference.empty());
    EXPECT_EQ(textsIn("referenceNumberButton"), reference) << screen();
  }

  // Faults and latency for requests whose path starts with `pathPrefix`.
  void setFault(sandbox::Fault fault, const std::string& pathPrefix) {
    sandbox::Switches switches = fake.server.switches();
    switches.fault = fault;
    switches.pathPrefix = pathPrefix;
    fake.server.setSwitches(switches);
  }
  void clearFault() { setFault(sandbox::Fault::none, "/v1/"); }

  // Some text on screen contains `fragment`.
  bool showsTextContaining(const std::string& fragment) {
    for (const auto& text : host().findAll(platform::byKind(platform::NodeKind::text))) {
      if (text.text().find(fragment) != std::string::npos) return true;
    }
    return false;
  }

  // The texts inside the node identified by `id` (or the node's own), joined by " | "; empty
  // when it is not on screen.
  std::string textsIn(const std::string& id) {
    auto node = host().find(platform::byId(id));
    if (!node.exists()) return {};
    if (node.kind() == platform::NodeKind::text) return node.text();
    std::string out;
    for (const auto& text : node.findAll(platform::byKind(platform::NodeKind::text))) {
      if (!out.empty()) out += " | ";
      out += text.text();
    }
    return out;
  }

  // The screen as text, for failure messages.
  std::string screen() { return host().dump(); }

  ConfigurationScope configuration;
  ResolverScope resolver;
  sandbox::FakePlatform fake;
  std::ostringstream notes;  // what the host did
  // The device's photo album: the road's own folder.
  std::filesystem::path photos = std::filesystem::temp_directory_path() / ("tivaro-road-photos-" + platform::uuidString());
  double stepSeconds = demo::stepTimeoutSetting();  // the longest wait for one screen or action, as the walk's

 private:
  // Walks the steps ahead up to the `occurrence`-th one named `screen`, or all of them.
  ::testing::AssertionResult walk(const std::optional<std::string>& screen, int occurrence) {
    if (stopped_) {
      if (auto done = actHere(); !done) return done;
    }
    for (; next_ < steps_.size(); ++next_) {
      const auto& step = steps_[next_];
      const auto outcome = demo::awaitStep(*app_, steps_, next_, stepSeconds);
      if (outcome == demo::StepOutcome::missing) return failure(step.waitingFor + " did not show");
      if (outcome == demo::StepOutcome::passedBy) continue;
      if (screen && step.screen == *screen && --occurrence == 0) {
        stopped_ = true;
        return ::testing::AssertionSuccess();
      }
      if (auto done = act(step); !done) return done;
    }
    if (screen) return failure("the journey has no screen \"" + *screen + "\" ahead");
    return ::testing::AssertionSuccess();
  }

  ::testing::AssertionResult act(const demo::Step& step) {
    if (const auto refused = demo::actAt(*app_, step, stepSeconds)) {
      return failure("the " + step.screen + " screen refused action " + std::to_string(refused));
    }
    return ::testing::AssertionSuccess();
  }

  ::testing::AssertionResult failure(const std::string& why) {
    return ::testing::AssertionFailure() << why << "; the screen shows:\n" << host().dump() << "\nthe host:\n" << notes.str();
  }

  std::unique_ptr<Tivaro> ownModule_;
  std::unique_ptr<demo::DemoApp> app_;
  std::vector<demo::Step> steps_;
  std::size_t next_ = 0;
  bool stopped_ = false;  // at steps_[next_], shown and not acted on
};

}  // namespace tivaro::testing
