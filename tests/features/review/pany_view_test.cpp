/*
 * Drives the pay-anywhere notice through the container's router and view factory. Continue should
 * push the step the flow state picks from account funding and the transfer fields. Back should pop
 * and send its event, and each appearance should track "Viewed". The notice's own controls are
 * checked, and pictures are saved in both styles. Analytics calls are filtered to the notice's own
 * events, because the screens beneath track theirs too.
 */
#include "features/review/pany_view.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/tivaro_configuration.hpp"
#include "features/review/additional_information_view.hpp"
#include "review_snapshots.hpp"
#include "support/container_session.hpp"

namespace tivaro {
namespace {

using namespace platform;

// These are the three event names the notice tracks. All share the prefix that `tracked()` filters
// on.
constexpr const char* kPanyViewed = "PayAnywhereNotice - Viewed";
constexpr const char* kPanyContinueTapped = "PayAnywhereNotice - Continue Tapped";
constexpr const char* kPanyBackTapped = "PayAnywhereNotice - Back Tapped";

// Builds one NOTE text field whose required flag alone decides between the additional-info step
// and the review step.
FieldSets transferSet(bool required) {
  RecipientFields field;
  field.fieldId = "NOTE";
  field.fieldType = "TEXT";
  field.isRequired = required;
  return FieldSets{"TRANSFER_FIELDS", "About this transfer", std::vector<RecipientFields>{field}};
}

// The notice built by the container's view factory.
class PANYViewTest : public ::testing::Test, public testing::ContainerScreens {
 protected:
  // Every test starts with the container shown with two recipients, before any step is pushed.
  PANYViewTest() { show({.recipients = 2}); }

  // The events the notice sent (the screens beneath send their own).
  std::vector<std::string> tracked() const {
    std::vector<std::string> names;
    for (const auto& call : session.services.analyticsClient->tracked()) {
      // `rfind` with position 0 only matches at the start, so this acts as a prefix test.
      if (call.text.rfind("PayAnywhereNotice", 0) == 0) names.push_back(call.text);
    }
    return names;
  }
};

// Account funding wins over a required transfer field and leads to the sender account list.
// Otherwise, only a required field sends the user to additional info.
TEST_F(PANYViewTest, ContinuePushesTheStepTheFlowStateChooses) {
  struct Case {
    std::string name;
    bool accountFunding;
    std::optional<FieldSets> transferFields;
    StateStep expected;
  };
  const std::vector<Case> cases = {
      {"account-funded sender", true, transferSet(true), StateStep::senderAccountList(false)},
      {"a required transfer field", false, transferSet(true), StateStep::additionalInfo()},
      {"only optional transfer fields", false, transferSet(false), StateStep::review()},
      {"no transfer fields", false, std::nullopt, StateStep::review()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The shared configuration outlives each case, so every case sets account funding itself.
    TivaroConfiguration::shared().setAccountFunding(c.accountFunding);
    flow().transferFields = c.transferFields;
    push(StateStep::pany());
    auto* view = host().topScreen().viewAs<PANYView>();
    ASSERT_NE(view, nullptr) << host().dump();
    // The count is taken after the push, so the push's Viewed event is excluded and the tap must
    // add exactly one event.
    const std::size_t before = tracked().size();
    ASSERT_TRUE(host().tap(byId("panyContinueButton")));
    // Advancing by zero runs the work the tap queued, so the router has pushed before the stack is
    // read.
    host().advance(Duration::zero());
    EXPECT_EQ(router().stepsStack(), (std::vector<StateStep>{StateStep::pany(), c.expected}));
    // The payload flag is compared on its own as well, for example false for
    // `senderAccountList(false)`.
    EXPECT_EQ(router().stepsStack().back().payloadFlag(), c.expected.payloadFlag());
    EXPECT_EQ(tracked().size(), before + 1);
    EXPECT_EQ(tracked().back(), kPanyContinueTapped);
    // The request rests again once pushed.
    EXPECT_EQ(view->viewModel()->nextStep.get(), StateStep::undefined());
    // Clears the stack so the next case again starts from a single notice.
    popAll();
  }
}

TEST_F(PANYViewTest, BackSendsItsEventBeforeThePopAndViewedComesWithEveryAppearance) {
  push(StateStep::pany());
  push(StateStep::pany());
  ASSERT_TRUE(host().tap(byId("panyBackButton")));
  host().advance(Duration::zero());
  // The notice beneath appears again after the event.
  EXPECT_EQ(tracked(), (std::vector<std::string>{kPanyViewed, kPanyViewed, kPanyBackTapped, kPanyViewed}));
  EXPECT_EQ(router().stepsStack(), std::vector<StateStep>{StateStep::pany()});
  EXPECT_EQ(flow().lastStep, StateStep::pany());
}

TEST_F(PANYViewTest, NoticeCardButtonsAndPictures) {
  push(StateStep::pany());
  // The system back button is hidden, and the notice's own back button sits in the navigation bar
  // instead.
  EXPECT_TRUE(host().topScreen().backButtonHidden);
  EXPECT_TRUE(host().exists(byText("Cash pickup locations")));
  EXPECT_TRUE(host().find(byKind(NodeKind::navigationBar)).find(byId("panyBackButton")).exists());
  EXPECT_EQ(host().find(byId("panyContinueButton")).find(byKind(NodeKind::text)).text(), "Continue");
  for (bool dark : {false, true}) {
    // Each style resets the shared configuration on entry and exit. Advancing by zero redraws in
    // that style before the picture is saved.
    testing::ScopedSnapshotStyle style(dark);
    host().advance(Duration::zero());
    EXPECT_TRUE(host().saveSnapshot(testing::reviewSnapshotPath(dark ? "pay-anywhere-notice-dark"
                                                                     : "pay-anywhere-notice-light")));
  }
}

}  // namespace
}  // namespace tivaro
