#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/async/published.hpp"
#include "platform/async/test_scheduler.hpp"
#include "platform/async/weak_callback.hpp"

namespace tivaro::platform {
namespace {

struct Model {
  std::vector<int> seen;
  void apply(int v) { seen.push_back(v); }
};

TEST(WeakCallback, CallsWhileTheOwnerLivesAndIsANoOpAfterItIsReleased) {
  TestScheduler scheduler;
  Published<int> source(1);
  auto model = std::make_shared<Model>();
  std::weak_ptr<Model> watch = model;
  auto sub = source.publisher().receiveOn(scheduler).sink(weakCallback(model, [](Model& m, int v) { m.apply(v); }));
  int plainCalls = 0;
  auto plain = weakCallback(model, [&](int) { ++plainCalls; });
  scheduler.runUntilIdle();
  EXPECT_EQ(model->seen, (std::vector<int>{1}));
  plain(0);
  EXPECT_EQ(plainCalls, 1);

  source = 2;  // on its way to the model when the model goes
  model.reset();
  EXPECT_TRUE(watch.expired());  // the callbacks did not keep it alive
  scheduler.runUntilIdle();
  plain(0);
  EXPECT_EQ(plainCalls, 1);
}

}  // namespace
}  // namespace tivaro::platform
