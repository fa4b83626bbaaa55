/*
 * Checks sheets, covers and alerts shown from the sample home screen and from a sheet with its own
 * navigation stack. Each is raised by a published flag or binding, seen through the host's
 * `topPresentation`, and lowered by a gesture, a button or the flag going false. Each path clears
 * its flag and runs the dismiss action, and a sheet's detents and interactive-dismiss setting are
 * taken from its content's current state.
 */
#include <gtest/gtest.h>

#include "platform/ui/test_host.hpp"
#include "sample_screens.hpp"

namespace tivaro::platform {
namespace {

using namespace sample;

class PresentationTest : public ::testing::Test {
 protected:
  // Each test starts on a fresh home screen bound to a fresh view model, so counters such as
  // helpDismissed start at zero.
  void SetUp() override { host.show(std::make_shared<HomeScreen>(vm)); }

  TestHost host;
  std::shared_ptr<SampleViewModel> vm = std::make_shared<SampleViewModel>();
};

TEST_F(PresentationTest, ASheetDismissedByGestureClearsItsFlagAndRunsOnDismiss) {
  EXPECT_FALSE(host.topPresentation());
  host.tap(byId("helpButton"));
  ASSERT_TRUE(host.topPresentation());
  EXPECT_EQ(host.topPresentation()->kind, PresentationKind::sheet);
  // The detents come from the sheet's content, not from the presenter.
  EXPECT_EQ(host.topPresentation()->detents, std::vector<Detent>{Detent::medium()});  // from the content
  EXPECT_TRUE(host.exists(byText("Help text")));
  EXPECT_FALSE(host.tap(byId("deleteButton")));  // the screen under a sheet takes no taps
  EXPECT_EQ(vm->helpDismissed, 0);

  // The swipe writes false back through the binding and runs the on-dismiss action.
  EXPECT_TRUE(host.swipeDownSheet());
  EXPECT_FALSE(vm->showHelp.get());
  EXPECT_FALSE(host.topPresentation());
  EXPECT_EQ(vm->helpDismissed, 1);

  // Lowered by its flag, it runs on-dismiss too.
  vm->showHelp.set(true);
  host.settle();
  vm->showHelp.set(false);
  host.settle();
  // Taking the flag down from code counts as a dismissal as well, so the count reaches 2.
  EXPECT_EQ(vm->helpDismissed, 2);
}

TEST_F(PresentationTest, ACoverShowsWithoutAnimationWhenTheTransactionSaysSo) {
  vm->showCover.set(true);
  host.settle();
  ASSERT_TRUE(host.topPresentation());
  EXPECT_EQ(host.topPresentation()->kind, PresentationKind::fullScreenCover);
  // The cover was raised in a transaction that turns animation off, and the presentation records
  // that.
  EXPECT_FALSE(host.topPresentation()->animated);
  EXPECT_TRUE(host.exists(byText("Loading cover")));
  EXPECT_FALSE(host.swipeDownSheet());  // covers do not swipe away
  vm->showCover.set(false);
  host.settle();
  EXPECT_FALSE(host.topPresentation());
}

TEST_F(PresentationTest, AnAlertWithTwoButtonsRunsTheChosenOneAndLowersItself) {
  host.tap(byId("deleteButton"));
  auto alert = host.topPresentation();
  ASSERT_TRUE(alert);
  EXPECT_EQ(alert->kind, PresentationKind::alert);
  EXPECT_EQ(alert->title, "Delete recipient?");
  EXPECT_EQ(alert->message, "This cannot be undone.");
  EXPECT_EQ(alert->buttons, (std::vector<std::string>{"Delete", "Cancel"}));

  EXPECT_TRUE(host.tapAlertButton("Cancel"));
  EXPECT_FALSE(vm->showAlert.get());
  EXPECT_EQ(vm->deleted, 0);

  host.tap(byId("deleteButton"));
  // An unknown label returns false and leaves the alert up, so the Delete tap that follows still
  // reaches it.
  EXPECT_FALSE(host.tapAlertButton("Maybe"));
  EXPECT_TRUE(host.tapAlertButton("Delete"));
  EXPECT_EQ(vm->deleted, 1);
  EXPECT_FALSE(host.topPresentation());
}

// A sheet with its own navigation, a height detent that follows a measured size, dismissal from
// inside, and a refusal of the swipe.
class SheetWithNavigation final : public View {
 public:
  // Watching both values makes the body render again when either changes, which is how the detent
  // and the dismiss lock follow the measured height.
  SheetWithNavigation() { watch(path, height); }
  Node body() override {
    return NavigationStack(bind(path), VStack({
                                           Button("Next", [this] {
                                             // The path is copied, extended and written back
                                             // whole, so watchers of the published value see a new
                                             // path.
                                             NavigationPath p = path.get();
                                             p.append(1);
                                             path.set(p);
                                           }).accessibilityIdentifier("next"),
                                           Button("Close", [this] { environment().dismiss(); })
                                               .accessibilityIdentifier("close"),
                                       })
                                           .onSizeChange([this](Size s) {
                                             ++sizeReports;
                                             // Storing the height re-renders the body, which
                                             // rebuilds the detent and the dismiss lock from the
                                             // new value.
                                             height.set(s.height);
                                           })
                                           .accessibilityIdentifier("content")
                                           .presentationDetents({Detent::height(height.get())})
                                           .interactiveDismissDisabled(height.get() > 500))
        .navigationDestination<int>([](const int& n) { return Text("Page " + std::to_string(n)); });
  }
  Published<NavigationPath> path;
  Published<double> height{0};
  int sizeReports = 0;
};

TEST(Presentations, ASheetCanNavigateFollowItsHeightAndDismissItself) {
  TestHost host;
  Published<bool> shown{false};
  auto sheet = std::make_shared<SheetWithNavigation>();
  struct Presenter final : public View {
    Presenter(Published<bool>& s, std::shared_ptr<SheetWithNavigation> c) : shown(s), content(std::move(c)) {
      watch(shown);
    }
    Node body() override {
      // The closure wraps the same shared view each time, so the presentation shows that view
      // object and not a copy.
      return Text("Under").sheet(bind(shown), [c = content] { return Node(c); });
    }
    Published<bool>& shown;
    std::shared_ptr<SheetWithNavigation> content;
  };
  host.show(std::make_shared<Presenter>(shown, sheet));
  shown.set(true);
  host.settle();
  // The presented view is the very object the test holds.
  EXPECT_EQ(host.topPresentation()->view.get(), sheet.get());

  host.find(byId("content")).reportSize({390, 320});
  // The size did not change, so the listener is not called again and the count stays at 1.
  host.find(byId("content")).reportSize({390, 320});  // unchanged: no report
  EXPECT_EQ(sheet->sizeReports, 1);
  EXPECT_EQ(host.topPresentation()->detents, std::vector<Detent>{Detent::height(320)});

  host.tap(byId("next"));
  EXPECT_EQ(host.navigationDepth(), 1u);
  EXPECT_TRUE(host.exists(byText("Page 1")));
  EXPECT_TRUE(host.goBack());

  // 600 is over the 500-point limit, so the swipe below is refused and the binding stays true.
  host.find(byId("content")).reportSize({390, 600});
  EXPECT_TRUE(host.topPresentation()->interactiveDismissDisabled);
  EXPECT_FALSE(host.swipeDownSheet());
  EXPECT_TRUE(shown.get());

  // Dismissing through the environment writes false back to `shown` and removes the sheet.
  host.tap(byId("close"));
  EXPECT_FALSE(shown.get());
  EXPECT_FALSE(host.topPresentation());
}

}  // namespace
}  // namespace tivaro::platform
