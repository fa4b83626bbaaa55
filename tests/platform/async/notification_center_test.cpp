/*
 * Checks that NotificationCenter delivers each post by name, with an optional std::any payload, to
 * the observers registered through observe. Delivery happens on the posting thread and continues
 * until the handle that observe returned is cancelled or dropped. Handles may also outlive the
 * centre.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "platform/async/notification_center.hpp"

namespace tivaro::platform {
namespace {

TEST(NotificationCenter, DeliversByNameWithOptionalPayloadUntilTheTokenGoes) {
  NotificationCenter center;
  std::vector<std::string> seen;
  auto token = center.observe("INTERACTION", [&](const Notification& n) {
    // The payload is cast to std::string because only string payloads are posted to this name.
    seen.push_back(n.name + (n.payload.has_value() ? ":" + std::any_cast<std::string>(n.payload) : ""));
  });
  {
    auto other = center.observe("OTHER", [&](const Notification&) { seen.push_back("other"); });
    center.post("INTERACTION");
    center.post("INTERACTION", std::string("tap"));
    center.post("OTHER");
    EXPECT_EQ(center.observerCount("OTHER"), 1u);
  }
  // Dropping the handle removed the observer, so the next post to OTHER reaches no one.
  EXPECT_EQ(center.observerCount("OTHER"), 0u);
  center.post("OTHER");
  token.cancel();
  center.post("INTERACTION");
  EXPECT_EQ(seen, (std::vector<std::string>{"INTERACTION", "INTERACTION:tap", "other"}));
}

TEST(NotificationCenter, ObserverRemovedDuringAPostIsNotCalledAndTokensOutliveTheCentre) {
  Cancellable survivor;
  std::vector<std::string> seen;
  {
    NotificationCenter center;
    Cancellable second;
    auto first = center.observe("N", [&](const Notification&) {
      seen.push_back("first");
      // Cancels second in the middle of the post that is calling first.
      second.cancel();
    });
    second = center.observe("N", [&](const Notification&) { seen.push_back("second"); });
    survivor = center.observe("N", [&](const Notification&) { seen.push_back("third"); });
    center.post("N");
  }
  // survivor's observer belonged to a centre that is already destroyed, and cancelling it is still
  // expected to return normally.
  survivor.cancel();
  EXPECT_EQ(seen, (std::vector<std::string>{"first", "third"}));
}

TEST(NotificationCenter, DefaultCentreIsSharedAndPostsFromOtherThreadsRunThere) {
  auto& center = NotificationCenter::defaultCenter();
  EXPECT_EQ(&center, &NotificationCenter::defaultCenter());
  std::thread::id postedOn;
  auto token = center.observe("INTERACTION", [&](const Notification&) { postedOn = std::this_thread::get_id(); });
  std::thread poster([&] { center.post("INTERACTION"); });
  const auto posterId = poster.get_id();
  poster.join();
  // The observer ran on the poster's thread, within post.
  EXPECT_EQ(postedOn, posterId);
}

}  // namespace
}  // namespace tivaro::platform
