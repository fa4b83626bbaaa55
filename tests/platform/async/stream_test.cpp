/*
 * Pins down how the reactive streams deliver values. Published values and subjects push to sinks
 * synchronously, and each sink hands back a handle whose cancel() stops delivery. Published and
 * CurrentValueSubject give a new sink the current value at once, while PassthroughSubject forwards
 * only later sends. Operators chain on a Stream to build new streams. Timed operators take a
 * TestScheduler, so time moves only when a test advances or drains it.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "platform/async/passthrough_subject.hpp"
#include "platform/async/published.hpp"
#include "platform/async/test_scheduler.hpp"

namespace tivaro::platform {
namespace {

// The sink gets the current value on subscription, then every assignment or set() call with no
// check for equal values, hence 1, 2, 2, 3; after cancel() the assignment of 4 reaches nobody.
TEST(Published, DeliversCurrentValueThenEveryAssignmentIncludingEqualOnes) {
  Published<int> count(1);
  std::vector<int> seen;
  auto sub = count.sink([&](const int& v) { seen.push_back(v); });
  count = 2;
  count.set(2);
  count = 3;
  EXPECT_EQ(seen, (std::vector<int>{1, 2, 2, 3}));
  EXPECT_EQ(count.get(), 3);
  sub.cancel();
  count = 4;
  EXPECT_EQ(seen.size(), 4u);
}

// Per assignment the order is willChange observers, which still read the old value through get(),
// then the store, the value subscribers, and last the didChange observers, which see the new
// value. observe() replays nothing on registration, so the log starts with the sink's replayed
// "value:a". The second, equal assignment runs the whole cycle again.
TEST(Published, WillChangeFiresBeforeTheStoreAndDidChangeAfterTheSubscribers) {
  Published<std::string> name("a");
  std::vector<std::string> log;
  auto will = name.willChange().observe([&] { log.push_back("will:" + name.get()); });
  auto did = name.didChange().observe([&] { log.push_back("did:" + name.get()); });
  auto sub = name.publisher().sink([&](const std::string& v) { log.push_back("value:" + v); });
  name = "b";
  name = "b";
  EXPECT_EQ(log, (std::vector<std::string>{"value:a", "will:a", "value:b", "did:b", "will:b", "value:b", "did:b"}));
}

// Trace: both sinks get 0 on subscription. On value = 1 the first sink logs 1, cancels the second
// and assigns 2, which reaches the first sink before the outer delivery resumes. The outer
// delivery then skips the cancelled second sink, so neither "second:1" nor "second:2" appears.
TEST(Published, ReentrantAssignmentAndCancellationDuringDeliveryStayConsistent) {
  Published<int> value(0);
  std::vector<std::string> log;
  // Declared before the first sink so that sink's lambda can cancel it by reference; it gets the
  // real handle only when the second sink is created.
  Cancellable second;
  auto first = value.publisher().sink([&](const int& v) {
    log.push_back("first:" + std::to_string(v));
    if (v == 1) {
      second.cancel();  // not called any more, even for the value going round now
      value = 2;        // nested assignment: delivered in full before the outer one goes on
    }
  });
  second = value.publisher().sink([&](const int& v) { log.push_back("second:" + std::to_string(v)); });
  value = 1;
  EXPECT_EQ(log, (std::vector<std::string>{"first:0", "second:0", "first:1", "first:2"}));
  EXPECT_EQ(value.get(), 2);
}

// A PassthroughSubject loses sends made before any sink. A CurrentValueSubject keeps its latest
// value (8, which replaced 7) and replays it to a new sink. Sending 8 again is delivered again
// because nothing filters equal values.
TEST(Subjects, PassthroughHasNoReplayCurrentValueReplaysTheLatest) {
  PassthroughSubject<int> events;
  CurrentValueSubject<int> current(7);
  events.send(1);
  current.send(8);
  std::vector<int> fromEvents, fromCurrent;
  auto a = events.sink([&](const int& v) { fromEvents.push_back(v); });
  auto b = current.sink([&](const int& v) { fromCurrent.push_back(v); });
  events.send(2);
  current.send(8);
  EXPECT_EQ(fromEvents, (std::vector<int>{2}));
  EXPECT_EQ(fromCurrent, (std::vector<int>{8, 8}));
  EXPECT_EQ(current.value(), 8);
}

// The stream and the handle are declared outside the block so they outlive the subject. After the
// subject is gone, sinking on the stream and cancelling the old handle are both allowed and
// deliver nothing, so only the 1 sent while it lived is seen.
TEST(Subjects, StreamsAndHandlesOutliveTheirSubject) {
  std::vector<int> seen;
  Cancellable sub;
  std::optional<Stream<int>> stream;
  {
    PassthroughSubject<int> subject;
    stream = subject.publisher();
    sub = stream->sink([&](const int& v) { seen.push_back(v); });
    subject.send(1);
  }
  auto late = stream->sink([&](const int& v) { seen.push_back(v); });
  sub.cancel();
  EXPECT_EQ(seen, (std::vector<int>{1}));
}

// One row of the operator table: a name that becomes the test's suffix, a chain applied to the raw
// stream, and what that chain must emit for the fixed input.
struct OperatorCase {
  std::string name;
  std::function<Stream<int>(Stream<int>)> apply;
  std::vector<int> expected;
};

class StreamOperators : public ::testing::TestWithParam<OperatorCase> {};

TEST_P(StreamOperators, TransformTheSequence) {
  PassthroughSubject<int> subject;
  std::vector<int> seen;
  auto sub = GetParam().apply(subject.publisher()).sink([&](const int& v) { seen.push_back(v); });
  // The input holds runs of equal values and a 1 that comes back after other values, so
  // removeDuplicates and first have something to drop.
  for (int v : {1, 1, 2, 3, 3, 3, 4, 1}) subject.send(v);
  EXPECT_EQ(seen, GetParam().expected);
}

// removeDuplicates drops a value only when it equals the one just before it, so the last 1, which
// follows 4, survives. filterThenFirst stops at 3, the first value above 2.
INSTANTIATE_TEST_SUITE_P(
    Table, StreamOperators,
    ::testing::Values(
        OperatorCase{"map", [](Stream<int> s) { return s.map([](int v) { return v * 10; }); },
                     {10, 10, 20, 30, 30, 30, 40, 10}},
        OperatorCase{"mapToOtherType",
                     [](Stream<int> s) {
                       // Goes through a string of v characters and back to its length, so the
                       // chain changes element type yet must reproduce the input exactly.
                       return s.map([](int v) { return std::string(static_cast<size_t>(v), 'x'); })
                           .map([](const std::string& t) { return static_cast<int>(t.size()); });
                     },
                     {1, 1, 2, 3, 3, 3, 4, 1}},
        OperatorCase{"filter", [](Stream<int> s) { return s.filter([](int v) { return v % 2 == 1; }); },
                     {1, 1, 3, 3, 3, 1}},
        OperatorCase{"removeDuplicates", [](Stream<int> s) { return s.removeDuplicates(); }, {1, 2, 3, 4, 1}},
        OperatorCase{"first", [](Stream<int> s) { return s.first(); }, {1}},
        OperatorCase{"filterThenFirst", [](Stream<int> s) { return s.filter([](int v) { return v > 2; }).first(); },
                     {3}}),
    [](const auto& info) { return info.param.name; });

// The current value 5 arrives during subscription, so first() completes and detaches before sink
// returns. The subscriber count is already zero, and the later 6 is never seen.
TEST(StreamOperators, FirstOnACurrentValueTakesItAndUnsubscribes) {
  CurrentValueSubject<int> value(5);
  std::vector<int> seen;
  auto sub = value.publisher().first().sink([&](const int& v) { seen.push_back(v); });
  EXPECT_EQ(value.subscriberCount(), 0u);
  value.send(6);
  EXPECT_EQ(seen, (std::vector<int>{5}));
}

// The Published sources give 0 and false at once, but the PassthroughSubject has nothing yet, so
// no tuple forms until "EUR" arrives. From then on, each change of any source emits one tuple of
// the latest values: (10, EUR, false), then loading turns true, then amount becomes 11.
TEST(StreamOperators, CombineLatestWaitsForEveryStreamThenFollowsEachChange) {
  Published<int> amount(0);
  PassthroughSubject<std::string> currency;
  Published<bool> loading(false);
  std::vector<std::tuple<int, std::string, bool>> seen;
  auto sub = combineLatest(amount.publisher(), currency.publisher(), loading.publisher())
                 .sink([&](const std::tuple<int, std::string, bool>& t) { seen.push_back(t); });
  amount = 10;
  EXPECT_TRUE(seen.empty());
  currency.send("EUR");
  loading = true;
  amount = 11;
  using T = std::tuple<int, std::string, bool>;
  EXPECT_EQ(seen, (std::vector<T>{{10, "EUR", false}, {10, "EUR", true}, {11, "EUR", true}}));
  // Cancelling the combined sink also stops the sources from producing tuples, as the size stays
  // at 3.
  sub.cancel();
  amount = 12;
  EXPECT_EQ(seen.size(), 3u);
}

// Each value restarts the 1.5-second wait. The sends come at 0, 1 and 2 seconds, each less than
// 1.5 after the last, so only "ban" survives. It fires at 2 + 1.5 = 3.5, which is why nothing
// shows at 3.4 and it appears after the extra 0.1.
TEST(StreamOperators, DebounceDeliversTheLastValueOnceTheIntervalPassesQuietly) {
  TestScheduler scheduler;
  PassthroughSubject<std::string> text;
  std::vector<std::pair<std::string, double>> seen;
  auto sub = text.publisher().debounce(Duration(1.5), scheduler).sink([&](const std::string& v) {
    // The scheduler's clock counts seconds as a double since its epoch, so the delivery time can
    // be compared exactly.
    seen.emplace_back(v, scheduler.now().time_since_epoch().count());
  });
  text.send("b");
  scheduler.advance(Duration(1));
  text.send("ba");
  scheduler.advance(Duration(1));
  text.send("ban");
  scheduler.advance(Duration(1.4));
  EXPECT_TRUE(seen.empty());
  scheduler.advance(Duration(0.1));
  EXPECT_EQ(seen, (std::vector<std::pair<std::string, double>>{{"ban", 3.5}}));
  text.send("bank");
  sub.cancel();  // a pending value is dropped with the subscription
  scheduler.advance(Duration(5));
  EXPECT_EQ(seen.size(), 1u);
  // Cancelling removes the pending timer from the scheduler itself, rather than only ignoring it
  // when it fires.
  EXPECT_EQ(scheduler.pendingCount(), 0u);
}

// receiveOn posts each value as a task, including the one replayed on subscription, so nothing
// arrives until the scheduler is drained; then 1 and 0 arrive in order. The 1 posted just before
// cancel() is discarded when the scheduler runs.
TEST(StreamOperators, ReceiveOnHopsEachValueAndCancelDropsPendingOnes) {
  TestScheduler scheduler;
  Published<int> online(1);
  std::vector<int> seen;
  auto sub = online.publisher().receiveOn(scheduler).sink([&](const int& v) { seen.push_back(v); });
  online = 0;
  EXPECT_TRUE(seen.empty());  // not during the subscription or the assignment
  scheduler.runUntilIdle();
  EXPECT_EQ(seen, (std::vector<int>{1, 0}));
  online = 1;
  sub.cancel();
  scheduler.runUntilIdle();
  EXPECT_EQ(seen, (std::vector<int>{1, 0}));
}

}  // namespace
}  // namespace tivaro::platform
