#include <gtest/gtest.h>

#include "platform/ui/test_host.hpp"
#include "sample_screens.hpp"

namespace tivaro::platform {
namespace {

using namespace sample;

class SampleScreenTest : public ::testing::Test {
 protected:
  void SetUp() override { host.show(std::make_shared<HomeScreen>(vm)); }

  TestHost host;
  std::shared_ptr<SampleViewModel> vm = std::make_shared<SampleViewModel>();
};

TEST_F(SampleScreenTest, PushAndPopFollowThePublishedPathAndTheBackItems) {
  EXPECT_EQ(host.navigationDepth(), 0u);
  EXPECT_EQ(host.topScreen().title, "Home");
  EXPECT_FALSE(host.find(byId("continueButton")).hittable());  // empty name: disabled

  host.type(byId("nameField"), "Ana");
  EXPECT_TRUE(host.tap(byText("Continue")));  // the label's text reaches its button
  EXPECT_EQ(host.navigationDepth(), 1u);
  ASSERT_NE(host.topScreen().stepAs<Step>(), nullptr);
  EXPECT_EQ(*host.topScreen().stepAs<Step>(), Step::details);
  EXPECT_NE(host.topScreen().viewAs<DetailScreen>(), nullptr);
  EXPECT_FALSE(host.exists(byId("nameField")));  // the covered root is not searched

  // The detail screen hides the system back item and brings its own.
  EXPECT_FALSE(host.topScreen().hasSystemBackButton);
  EXPECT_FALSE(host.goBack());
  host.tap(byId("settingsButton"));
  EXPECT_EQ(host.navigationDepth(), 2u);
  EXPECT_EQ(host.topScreen().title, "Settings");
  EXPECT_TRUE(host.topScreen().hasSystemBackButton);
  EXPECT_TRUE(host.goBack());  // the system back item writes the shorter path back
  EXPECT_EQ(vm->path.get().count(), 1u);
  EXPECT_TRUE(host.tap(byId("detailBack")));
  EXPECT_EQ(vm->path.get().count(), 0u);
  EXPECT_EQ(host.topScreen().title, "Home");

  // A new empty path returns to the root from any depth.
  vm->push(Step::details);
  vm->push(Step::settings);
  host.settle();
  EXPECT_EQ(host.navigationDepth(), 2u);
  vm->path.set(NavigationPath());
  host.settle();
  EXPECT_EQ(host.navigationDepth(), 0u);
}

TEST_F(SampleScreenTest, AppearAndDisappearFollowIdentityAcrossPushAndPop) {
  EXPECT_EQ(vm->home.appear, 1);
  DetailScreen::created = 0;
  for (int round = 1; round <= 2; ++round) {
    vm->push(Step::details);
    host.settle();
    EXPECT_EQ(vm->home.disappear, round);
    EXPECT_EQ(vm->details.appear, round);
    vm->back();
    host.settle();
    EXPECT_EQ(vm->details.disappear, round);
    EXPECT_EQ(vm->home.appear, round + 1);  // appears again on every return
  }
  EXPECT_EQ(DetailScreen::created, 2);  // one screen object per push

  // Re-renders of a shown screen do not count as appearances, and the screen object lives on.
  vm->push(Step::details);
  host.settle();
  auto* shown = host.topScreen().viewAs<DetailScreen>();
  vm->name.set("x");
  vm->name.set("y");
  host.settle();
  EXPECT_EQ(vm->details.appear, 3);
  EXPECT_EQ(host.topScreen().viewAs<DetailScreen>(), shown);
  EXPECT_EQ(DetailScreen::created, 3);
}

TEST_F(SampleScreenTest, AStepWithoutDestinationShowsABlankScreen) {
  struct Unknown {
    bool operator==(const Unknown&) const = default;
  };
  NavigationPath p;
  p.append(Unknown{});
  vm->path.set(p);
  host.settle();
  EXPECT_EQ(host.navigationDepth(), 1u);
  EXPECT_FALSE(host.exists(byText("Details")));
  EXPECT_TRUE(host.goBack());  // still a screen, with its back item
  EXPECT_EQ(host.navigationDepth(), 0u);
}

// A root whose content switches between loading and main modes; the wrapper's identity survives
// the switch, so its appear action runs once.
class ModeSwitchingRoot final : public View {
 public:
  explicit ModeSwitchingRoot(std::shared_ptr<SampleViewModel> vm) : vm_(std::move(vm)) { watch(vm_->loading); }
  Node body() override {
    auto vm = vm_;
    return Group({vm->loading.get() ? ProgressView().accessibilityIdentifier("loading")
                                    : Text("Main").accessibilityIdentifier("main")})
        .onAppear([this] { ++firstAppearances; });
  }
  int firstAppearances = 0;

 private:
  std::shared_ptr<SampleViewModel> vm_;
};

TEST(ViewHostIdentity, AnAppearActionOnAWrapperSurvivesContentSwitches) {
  TestHost host;
  auto vm = std::make_shared<SampleViewModel>();
  vm->loading.set(true);
  auto root = std::make_shared<ModeSwitchingRoot>(vm);
  host.show(root);
  EXPECT_TRUE(host.exists(byId("loading")));
  vm->loading.set(false);
  host.settle();
  vm->loading.set(true);
  host.settle();
  vm->loading.set(false);
  host.settle();
  EXPECT_TRUE(host.exists(byId("main")));
  EXPECT_EQ(root->firstAppearances, 1);
}

TEST(ViewHostIdentity, ANewIdentityKeyRebuildsTheSubtreeAndItsState) {
  struct Counter final : public View {
    Node body() override {
      return Button("Count " + std::to_string(count.get()), [this] { count.set(count.get() + 1); })
          .accessibilityIdentifier("counter");
    }
    State<int> count{this, 0};
  };
  TestHost host;
  Published<int> flow{1};
  struct Root final : public View {
    explicit Root(Published<int>& f) : flow(f) { watch(flow); }
    Node body() override {
      return VStack({Embed<Counter>().identity(flow.get())}).onAppear([this] { ++appeared; });
    }
    Published<int>& flow;
    int appeared = 0;
  };
  auto root = std::make_shared<Root>(flow);
  host.show(root);
  host.tap(byId("counter"));
  host.tap(byId("counter"));
  EXPECT_EQ(host.find(byId("counter")).text(), "Count 2");  // state kept across re-renders
  flow.set(2);
  host.settle();
  EXPECT_EQ(host.find(byId("counter")).text(), "Count 0");  // a new identity starts afresh
  EXPECT_EQ(root->appeared, 1);
}

TEST(ViewHostHandOver, TheRootIsPushedOntoTheHostAndDismissesItself) {
  TestHost host;
  host.show(Text("Host home"));
  std::shared_ptr<std::function<void()>> dismiss = std::make_shared<std::function<void()>>();
  struct ModuleRoot final : public View {
    Node body() override {
      return Button("Close", [this] { environment().dismiss(); }).accessibilityIdentifier("close");
    }
  };
  HostNavigation& navigation = host;
  navigation.push(std::make_shared<ModuleRoot>(), true);
  host.settle();
  EXPECT_EQ(host.hostStackDepth(), 1u);
  EXPECT_TRUE(host.lastPushAnimated());
  EXPECT_FALSE(host.exists(byText("Host home")));
  host.tap(byId("close"));
  EXPECT_EQ(host.hostStackDepth(), 0u);
  EXPECT_TRUE(host.exists(byText("Host home")));

  // Handed to a host callback instead: dismissing runs the host's handler.
  int dismissed = 0;
  host.setRootDismissHandler([&] { ++dismissed; });
  host.show(std::make_shared<ModuleRoot>());
  host.tap(byId("close"));
  EXPECT_EQ(dismissed, 1);
}

}  // namespace
}  // namespace tivaro::platform
