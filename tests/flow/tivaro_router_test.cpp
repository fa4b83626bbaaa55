/*
 * Tests for TivaroRouter, which keeps a stack of StateStep values, publishes it as a navigation
 * path, and records the top step in a shared TivaroFlowState as lastStep. The fixture subscribes
 * to the path, records each published value, and checks each one against the stack at that moment.
 * Each test calls push, pop, popTo, reset or writes the path back, then checks that the stack, the
 * path and lastStep still agree. An empty stack leaves lastStep reading "undefined".
 */
#include "flow/tivaro_router.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "flow/tivaro_flow_state.hpp"

namespace tivaro {
namespace {

// Compares steps by case name only, so payloads are dropped here and are checked separately
// through payloadFlag.
std::vector<std::string> names(const std::vector<StateStep>& steps) {
  std::vector<std::string> out;
  for (const auto& s : steps) out.push_back(to_string(s));
  return out;
}

// An element that does not read back as a StateStep becomes "<not a step>", so a type mismatch
// fails the comparison instead of crashing.
std::vector<std::string> names(const platform::NavigationPath& path) {
  std::vector<std::string> out;
  for (std::size_t i = 0; i < path.count(); ++i) {
    const StateStep* step = path.get<StateStep>(i);
    out.push_back(step ? to_string(*step) : "<not a step>");
  }
  return out;
}

class RouterTest : public ::testing::Test {
 protected:
  RouterTest() {
    // Every published path must equal the stack at the moment observers are told.
    pathWatch_ = router.navPath.publisher().sink([this](const platform::NavigationPath& path) {
      pathChanges.push_back(names(path));
      // Because this runs inside the sink, it requires the router to finish updating its stack
      // before it publishes the path.
      EXPECT_EQ(names(path), names(router.stepsStack()));
    });
    pathChanges.clear();  // the current value arrives at once
  }

  // Builds a starting stack, then forgets those publications so a test counts only the changes
  // made by the action under test.
  void pushAll(std::initializer_list<StateStep> steps) {
    for (const auto& s : steps) router.push(s);
    pathChanges.clear();
  }

  // The stack, the path and lastStep agree, and name these steps.
  void expectStack(const std::vector<std::string>& expected, const std::string& lastStep) {
    EXPECT_EQ(names(router.stepsStack()), expected);
    EXPECT_EQ(names(router.navPath.get()), expected);
    EXPECT_EQ(to_string(flow->lastStep), lastStep);
  }

  // Shared between the test and the router; the router writes lastStep into it.
  std::shared_ptr<TivaroFlowState> flow = std::make_shared<TivaroFlowState>();
  TivaroRouter router{flow};
  std::vector<std::vector<std::string>> pathChanges;

 private:
  // Private members are destroyed in reverse declaration order, so this subscription goes before
  // router and flow.
  platform::Cancellable pathWatch_;
};

TEST_F(RouterTest, PushAndPopKeepStackPathAndLastStepTogether) {
  // With nothing pushed, lastStep reads "undefined".
  expectStack({}, "undefined");
  router.push(StateStep::startTransfer());
  router.push(StateStep::review());
  expectStack({"startTransfer", "review"}, "review");
  router.pop();
  expectStack({"startTransfer"}, "startTransfer");
  router.pop();
  expectStack({}, "undefined");
  // Each push and each pop publishes exactly once, and the final pop publishes an empty path.
  EXPECT_EQ(pathChanges, (std::vector<std::vector<std::string>>{
                             {"startTransfer"}, {"startTransfer", "review"}, {"startTransfer"}, {}}));
}

// A step of the same case as the top is stacked again, not merged, and lastStep takes the newer
// payload.
TEST_F(RouterTest, PushAcceptsAStepEqualToTheTop) {
  router.push(StateStep::recipientList(false));
  router.push(StateStep::recipientList(true));
  expectStack({"recipientList", "recipientList"}, "recipientList");
  EXPECT_TRUE(router.stepsStack().back().payloadFlag());
  EXPECT_TRUE(flow->lastStep.payloadFlag());
}

TEST_F(RouterTest, PopSkipsTheRecipientFormOnlyWithThreeOrMoreSteps) {
  struct Case {
    std::vector<StateStep> stack;
    std::vector<std::string> after;
    std::string lastStep;
  };
  // Example: in [recipientList, recipient, bank], pop drops bank and the recipient beneath it. In
  // [recipient, bank], the stack is too short, so only bank goes. In [startTransfer, recipient,
  // card, review], card sits below the top, so only review goes.
  const Case cases[] = {
      {{StateStep::recipientList(true), StateStep::recipient(), StateStep::bank()}, {"recipientList"}, "recipientList"},
      {{StateStep::recipient(), StateStep::bank()}, {"recipient"}, "recipient"},
      {{StateStep::startTransfer(), StateStep::recipient(), StateStep::card(), StateStep::review()},
       {"startTransfer", "recipient", "card"}, "card"},
      {{StateStep::startTransfer(), StateStep::recipientList(true), StateStep::recipient(), StateStep::cash()},
       {"startTransfer", "recipientList"}, "recipientList"},
      {{StateStep::recipient(), StateStep::recipient(), StateStep::recipient()}, {"recipient"}, "recipient"},
      {{StateStep::recipient()}, {}, "undefined"},
  };
  for (const auto& c : cases) {
    // Each case gets a fresh state and router so stacks do not carry over between cases.
    auto state = std::make_shared<TivaroFlowState>();
    TivaroRouter r(state);
    for (const auto& s : c.stack) r.push(s);
    r.pop();
    EXPECT_EQ(names(r.stepsStack()), c.after) << ::testing::PrintToString(names(c.stack));
    EXPECT_EQ(names(r.navPath.get()), c.after);
    EXPECT_EQ(to_string(state->lastStep), c.lastStep);
  }
}

TEST_F(RouterTest, PopToStopsAtTheFirstStepOfTheSameCaseFromTheTop) {
  // Three steps are removed, yet the path is published only once.
  pushAll({StateStep::startTransfer(), StateStep::recipient(), StateStep::bank(), StateStep::review()});
  router.popTo(StateStep::startTransfer());
  expectStack({"startTransfer"}, "startTransfer");
  EXPECT_EQ(pathChanges, (std::vector<std::vector<std::string>>{{"startTransfer"}}));
  // The rules now answer for the start-transfer screen.
  EXPECT_EQ(flow->lastStep.kind(), StateStep::Kind::startTransfer);
}

TEST_F(RouterTest, PopToMatchesByCaseAndKeepsTheStackedPayload) {
  pushAll({StateStep::recipientList(true), StateStep::recipientList(false), StateStep::recipient()});
  // The match is by case from the top, so it stops at recipientList(false) one below the top, not
  // at the bottom step whose payload is equal.
  router.popTo(StateStep::recipientList(true));
  expectStack({"recipientList", "recipientList"}, "recipientList");
  EXPECT_FALSE(router.stepsStack().back().payloadFlag());
  EXPECT_FALSE(flow->lastStep.payloadFlag());
}

TEST_F(RouterTest, PopToTheTopRemovesNothing) {
  pushAll({StateStep::startTransfer(), StateStep::review()});
  // When the target is already on top, nothing is removed and nothing is published.
  router.popTo(StateStep::review());
  expectStack({"startTransfer", "review"}, "review");
  EXPECT_TRUE(pathChanges.empty());
}

TEST_F(RouterTest, EmptyStackCasesStopAtTheRootWithoutCrashing) {
  // pop on an empty stack
  flow->lastStep = StateStep::startTransfer();  // what a root screen records when it appears
  // pop on an empty stack publishes nothing but still resets lastStep to undefined.
  router.pop();
  expectStack({}, "undefined");
  EXPECT_TRUE(pathChanges.empty());

  // popTo a step that is not on the stack (the start-transfer screen is the root)
  pushAll({StateStep::recipient(), StateStep::bank(), StateStep::review()});
  // When no stacked step matches, the whole stack is cleared and one empty path is published.
  router.popTo(StateStep::startTransfer());
  expectStack({}, "undefined");
  EXPECT_EQ(pathChanges, (std::vector<std::vector<std::string>>{{}}));

  // and both once more on the now empty stack
  router.popTo(StateStep::startTransfer());
  router.pop();
  expectStack({}, "undefined");
  // After the empty-stack calls, push still works normally.
  router.push(StateStep::review());
  expectStack({"review"}, "review");
}

TEST_F(RouterTest, ResetClearsInOrderAndStartsANewFlow) {
  pushAll({StateStep::startTransfer(), StateStep::recipient(), StateStep::bank()});
  flow->isNewSenderFlow = true;
  flow->isOpenFromTransferList = true;
  flow->method = TransferType(std::string_view("BANK_ACCOUNT"));
  flow->recipient = RecipientData{};
  flow->recipientList = std::vector<RecipientData>{RecipientData{}};
  // Kept to show that reset replaces the identifier, and only after the path is published.
  const platform::Uuid before = router.flowIdentifier.get();

  std::vector<std::string> events;
  bool armed = false;  // the current values arrive at once on subscription
  auto pathWatch = router.navPath.publisher().sink([&](const platform::NavigationPath& path) {
    // Skips the immediate delivery made on subscription, so only the publication from reset is
    // checked.
    if (!armed) return;
    // By the time the path empties, the stack, lastStep and the flow state are already cleared.
    EXPECT_TRUE(path.empty());
    EXPECT_TRUE(router.stepsStack().empty());
    EXPECT_EQ(flow->lastStep, StateStep::undefined());
    EXPECT_FALSE(flow->isNewSenderFlow);
    EXPECT_FALSE(flow->isOpenFromTransferList);
    EXPECT_FALSE(flow->method);
    EXPECT_FALSE(flow->recipient);
    EXPECT_TRUE(flow->recipientList);  // the loaded recipients stay
    EXPECT_EQ(router.flowIdentifier.get(), before);
    events.push_back("path");
  });
  auto idWatch = router.flowIdentifier.publisher().sink([&](const platform::Uuid&) { events.push_back("id"); });
  events.clear();
  armed = true;

  // Expected order: the stack, lastStep and the flow fields are cleared, then the empty path is
  // published, then a new identifier.
  router.reset();
  EXPECT_EQ(events, (std::vector<std::string>{"path", "id"}));
  expectStack({}, "undefined");
  EXPECT_NE(router.flowIdentifier.get(), before);
  // The new identifier is also not the default-constructed Uuid.
  EXPECT_NE(router.flowIdentifier.get(), platform::Uuid());
}

TEST_F(RouterTest, PathCarriesTheStepsWithTheirPayloads) {
  router.push(StateStep::recipientList(true));
  // The path holds the step itself, payload included; the test requires the typed read to return
  // non-null.
  const StateStep* bottom = router.navPath.get().get<StateStep>(0);
  ASSERT_NE(bottom, nullptr);
  EXPECT_TRUE(bottom->payloadFlag());
}

TEST_F(RouterTest, StackFollowsAPathTheViewLayerShortened) {
  pushAll({StateStep::senderAccountList(false), StateStep::senderAccount()});
  // A pushed screen dismissing itself writes the path through the navigation stack's binding.
  platform::NavigationPath path = router.navPath.get();
  // Changes a copy of the path and assigns it back, so the router must trim its own stack to
  // match.
  path.removeLast();
  router.navPath = path;
  expectStack({"senderAccountList"}, "senderAccountList");
  // The next back action then leaves the list, not a screen that is already gone.
  router.pop();
  expectStack({}, "undefined");
}

TEST_F(RouterTest, ForceCloseIsLeftToOthers) {
  std::vector<bool> seen;
  auto watch = router.forceClose.publisher().sink([&](bool v) { seen.push_back(v); });
  pushAll({StateStep::startTransfer()});
  router.pop();
  router.reset();
  router.forceClose = true;
  // false is the value delivered on subscription; pop and reset never publish to forceClose, so
  // only the direct assignment adds true.
  EXPECT_EQ(seen, (std::vector<bool>{false, true}));
}

}  // namespace
}  // namespace tivaro
