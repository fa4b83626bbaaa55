// Journey 7, an identity check the platform asks for (the sender's "kycStatus" is "ID_REQUIRED"):
// the introduction, the camera the host allows, the verification page (the walk takes it to the
// address the check ends at), the transfer going on; then the sender idles under the host's
// shortest idle limit (61 seconds), and the countdown alert and the expiry alert show, whose Close
// ends the session.
#include <string>

#include "journeys/journeys.hpp"
#include "journeys/transfer_steps.hpp"
#include "platform/ui/node_data.hpp"

namespace demo {
namespace {

using namespace tivaro::platform;

// Where the identity check's page ends: the address the platform named with the page's, on the
// platform's host.
std::string identityCheckEnd(const std::string& pageUrl) {
  const auto path = pageUrl.find("/kyc/flow/");
  return path == std::string::npos ? std::string() : pageUrl.substr(0, path) + "/kyc/complete";
}

bool identityPageLoaded(DemoApp& app) {
  auto page = app.host().find(byId("kycWebView"));
  return page.exists() && !page.loadedUrl().value_or("").empty() && !busy(app);
}

// The countdown shown before an idle session ends, and the alert once it has ended.
constexpr const char* kCountdownTitle = "Your session is about to end";
constexpr const char* kExpiredTitle = "Session expired";
// The screens' time passes this many times as fast while the sender idles.
constexpr double kWhileIdle = 20;

}  // namespace

Journey identityCheckAndExpiry() {
  return {
      .number = 7,
      .title = "an identity check the platform asks for, then the session's countdown and expiry",
      .world = [](tivaro::sandbox::SeedData& data) { data.sender["kycStatus"] = "ID_REQUIRED"; },
      .steps = joined({
          startingATransfer("Mexico", kMexicoSpanish, "200", "BANK_ACCOUNT"),
          {
              {.screen = "identity-check",
               .waitingFor = "the identity check's introduction",
               .shown = [](DemoApp& app) { return shows(app, "KYCOnboardingContinueButton") && !busy(app); },
               .act = {tapOn("KYCOnboardingContinueButton")}},
              // The identity vendor's pages run in the web view; the walk stands in for the person
              // going through them by taking the page to the address the flow ends at.
              {.screen = "identity-page",
               .waitingFor = "the identity check's page",
               .shown = identityPageLoaded,
               .act = {[](DemoApp& app) {
                 auto page = app.host().find(byId("kycWebView"));
                 const auto end = identityCheckEnd(page.loadedUrl().value_or(""));
                 if (end.empty()) return false;
                 page.simulateNavigation(end);
                 return true;
               }}},
              // The transfer goes on. The sender pauses here, and the host's idle limit (its
              // shortest, 61 seconds) runs out: the walk has the screens' time pass twenty times as
              // fast, so the minute of the countdown takes three seconds.
              {.screen = "recipients",
               .waitingFor = "the saved recipients after the identity check",
               .shown = [](DemoApp& app) {
                 return shows(app, "recipientRow-rcp-1001") && !presenting(app) && !busy(app);
               },
               .act = {[](DemoApp& app) {
                 app.limitSession(61);
                 return true;
               }}},
              {.screen = "session-countdown",
               .waitingFor = "the countdown before the session ends",
               .shown = [](DemoApp& app) { return presenting(app) && showsText(app, kCountdownTitle); },
               .act = {nothing()},
               .clockSpeed = kWhileIdle},
              {.screen = "session-expired",
               .waitingFor = "the end of the session",
               .shown = [](DemoApp& app) { return presenting(app) && showsText(app, kExpiredTitle); },
               .act = {tapOnText("Close")},
               .clockSpeed = kWhileIdle},
          },
      }),
  };
}

}  // namespace demo
