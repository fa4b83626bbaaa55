// A host that links only the shared library and drives the module through its public headers:
// linking proves that every call a host makes is exported.
#include <cstdio>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "tivaro/host_navigation.hpp"
#include "tivaro/tivaro.hpp"
#include "tivaro/tivaro_objc_oauth_token.hpp"

namespace {

// The number of failed checks; main returns 1 if it is not zero.
int failures = 0;

// Prints and counts instead of stopping, so every later check still runs.
void check(bool condition, const char* what) {
  if (!condition) {
    std::fprintf(stderr, "failed: %s\n", what);
    ++failures;
  }
}

// Has no token: every launch ends without a view.
class NoTokenDelegate : public tivaro::TivaroDelegate {
 public:
  // Ignores the success callback and calls failure at once; `asked` counts how many times a token
  // was requested.
  void onAuthTokenRequestWithSuccess(std::function<void(std::string)>, std::function<void()> failure) override {
    ++asked;
    failure();
  }
  void onSubmitTransferWithTransferRequest(std::shared_ptr<tivaro::Tivaro::TransferRequest>,
                                           std::function<void(std::string)>,
                                           std::function<void(std::string, std::string)> failure) override {
    // Submitting is not expected in this program; it answers with placeholder failure values.
    failure("unused", "unused");
  }
  int asked = 0;
};

}  // namespace

int main() {
  check(!tivaro::Tivaro::sdkVersion().empty(), "sdkVersion");

  const tivaro::Tivaro::RequestField field("f1", "Purpose", "TEXT", "GIFT", "Gift");
  nlohmann::json encoded = nlohmann::json::object();
  // Encodes into an empty JSON object, then decodes it back and compares with the original field.
  field.encode(encoded);
  check(tivaro::Tivaro::RequestField::decode(encoded) == field, "request field round trip");

  // The optional parts are left empty. The check looks for the recipient id in the JSON text,
  // after confirming that toJSON produced text.
  const tivaro::Tivaro::TransferRequest request("MEX", "MXN", "USD", "BANK_ACCOUNT", "SEND_AMOUNT", 10000, 399,
                                                "rcp-1", std::nullopt, std::vector{field}, std::nullopt,
                                                std::nullopt);
  const auto text = request.toJSON();
  check(text && text->find("\"recipientId\":\"rcp-1\"") != std::string::npos, "transfer request JSON");

  // expires_in of 3600 should come back from expiresInSeconds() as 3600.
  const auto token = tivaro::TivaroObjcOAuthToken::fromJSON(
      std::string_view(R"({"token_type":"Bearer","access_token":"abc","expires_in":3600})"));
  check(token && token->expiresInSeconds() == 3600, "token decoding");

  auto& module = tivaro::Tivaro::shared();
  module.setEnvironment(tivaro::TivaroEnvironment::sandbox);
  module.languageSelected("es_MX");
  module.dateFormatSelected("yyyy-MM-dd");
  // Styles nest as colors → primary → lightHex/darkHex; the check reads back only the light color.
  module.setAppearance(tivaro::TivaroAppearance::fromStyles(
      {{"colors", {{"primary", {{"lightHex", "#112233"}, {"darkHex", "#445566"}}}}}}));
  check(module.appearance()->colors()->primary.light == tivaro::platform::Color::rgba8(0x11, 0x22, 0x33),
        "appearance from styles");

  // A host's own timers on the main queue: the handle they return cancels when dropped.
  auto& queue = tivaro::platform::mainQueue();
  int fired = 0;
  // The kept handle lives to the end of main. The other handle is destroyed at the closing brace
  // of its block, so fired ends at 1 rather than 11.
  const auto kept = queue.schedule(tivaro::platform::Duration(0), [&] { fired += 1; });
  { const auto dropped = queue.schedule(tivaro::platform::Duration(0), [&] { fired += 10; }); }
  queue.runUntilIdle();
  check(fired == 1, "a kept main-queue timer fires, a dropped one does not");

  // The view host schedules on the main scheduler, so launch work runs only when the main queue is
  // drained below.
  auto host = std::make_shared<tivaro::platform::ViewHost>(tivaro::platform::mainScheduler());
  auto delegate = std::make_shared<NoTokenDelegate>();
  module.launch(host, delegate);
  // Draining the queue lets the launch ask for a token, which the delegate refuses.
  tivaro::platform::mainQueue().runUntilIdle();
  check(delegate->asked == 1, "token asked once per launch");
  // A refused token must leave the host's stack empty.
  check(host->hostStackDepth() == 0, "nothing shown without a token");

  if (failures == 0) std::puts("the public API works through the shared library");
  // A non-zero exit status marks any failed check.
  return failures == 0 ? 0 : 1;
}
