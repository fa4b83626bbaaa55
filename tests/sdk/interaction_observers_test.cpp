#include "sdk/interaction_observers.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>

#include "platform/async/notification_center.hpp"
#include "platform/ui/test_host.hpp"

namespace tivaro {
namespace {

using platform::byId;
using platform::PanState;

class Screen final : public platform::View {
 public:
  platform::Node body() override {
    using namespace platform;
    return VStack({
        Button("Pay", [this] { ++taps; }).accessibilityIdentifier("pay"),
        TextField(bind(name)).accessibilityIdentifier("name"),
        TextEditor(bind(note)).accessibilityIdentifier("note"),
    });
  }
  platform::State<std::string> name{this, ""};
  platform::State<std::string> note{this, ""};
  int taps = 0;
};

class InteractionObserversTest : public ::testing::Test {
 protected:
  InteractionObserversTest() { host.show(screen); }

  // "INTERACTION" posts since the last call.
  int posted() { return std::exchange(count, 0); }

  platform::TestHost host;
  std::shared_ptr<Screen> screen = std::make_shared<Screen>();
  int count = 0;
  platform::Cancellable observation = platform::NotificationCenter::defaultCenter().observe(
      std::string(kInteractionNotification), [this](const platform::Notification& n) {
        EXPECT_FALSE(n.payload.has_value());
        ++count;
      });
};

TEST_F(InteractionObserversTest, TapsPanOnceOverAndEditsPostWithoutTakingTheTouch) {
  addInteractionObservers(host.application());

  ASSERT_TRUE(host.tap(byId("pay")));
  EXPECT_EQ(posted(), 1);
  EXPECT_EQ(screen->taps, 1);  // the button under the observer still gets its tap

  host.pan({PanState::possible, PanState::began, PanState::changed, PanState::changed});
  EXPECT_EQ(posted(), 0);
  for (auto end : {PanState::ended, PanState::cancelled, PanState::failed}) {
    host.pan({PanState::began, PanState::changed, end});
    EXPECT_EQ(posted(), 1);
  }

  // Typing counts once per change, in a field and in a text view (focusing is a tap of its own).
  host.find(byId("name")).focus();
  posted();
  host.type(byId("name"), "Ana");
  EXPECT_EQ(posted(), 3);
  host.find(byId("note")).focus();
  posted();
  host.paste(byId("note"), "for rent");
  EXPECT_EQ(posted(), 1);
}

TEST_F(InteractionObserversTest, WithoutAKeyWindowOnlyEditsAreObservedAndEachInstallationPostsAgain) {
  host.application().setHasKeyWindow(false);
  EXPECT_EQ(activeKeyWindow(host.application()), nullptr);
  addInteractionObservers(host.application());
  host.tap(byId("pay"));
  host.pan();
  EXPECT_EQ(posted(), 0);
  host.type(byId("name"), "A");
  EXPECT_EQ(posted(), 1);

  // A second installation, now with a key window: the edit observers are doubled, the gesture
  // observers come in once.
  host.application().setHasKeyWindow(true);
  addInteractionObservers(host.application());
  host.type(byId("name"), "B");
  EXPECT_EQ(posted(), 2);
  host.tap(byId("pay"));
  EXPECT_EQ(posted(), 1);
  addInteractionObservers(host.application());
  host.tap(byId("pay"));
  EXPECT_EQ(posted(), 2);
}

}  // namespace
}  // namespace tivaro
