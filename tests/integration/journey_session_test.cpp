// An identity check the platform asks for before a transfer goes on, then an idle session: the
// countdown before it ends and the alert once it has, whose Close closes the module. The host works
// with an entry class of its own here, so the session limit it sets stays with this road.
#include <gtest/gtest.h>

#include <string>

#include "journey_road.hpp"
#include "sdk/tivaro_internals.hpp"

namespace tivaro {
namespace {

class JourneySession : public testing::JourneyRoad {
 protected:
  JourneySession() : JourneyRoad(/*ownModule=*/true) {}
};

TEST_F(JourneySession, AnIdentityCheckThenAnIdleSessionCountsDownExpiresAndCloses) {
  const auto sharedSession = TivaroInternals::secsToTimeout(Tivaro::shared());
  begin(7);
  ASSERT_TRUE(walkTo("identity-page"));
  EXPECT_EQ(received("GET", "/v1/senders/verification/link").size(), 1u);
  EXPECT_TRUE(demo::shows(app(), "kycWebView"));

  // Past the check, the transfer goes on to the recipients; there the sender stays idle.
  ASSERT_TRUE(walkTo("session-countdown"));
  EXPECT_TRUE(demo::showsText(app(), "Your session is about to end")) << screen();
  ASSERT_TRUE(walkTo("session-expired"));
  EXPECT_TRUE(demo::showsText(app(), "Session expired")) << screen();
  EXPECT_TRUE(app().isModuleOpen());
  ASSERT_TRUE(walkToEnd());  // Close

  EXPECT_TRUE(submissions().empty());
  EXPECT_EQ(TivaroInternals::secsToTimeout(Tivaro::shared()), sharedSession) << "the shared entry class kept its own";
}

}  // namespace
}  // namespace tivaro
