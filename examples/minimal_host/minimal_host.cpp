// The smallest real host: gets the sender's token from the platform's host route, launches the
// module, runs the main queue until the module's first screen shows, saves that screen as a PNG
// and closes the module. The module itself talks to the platform of its environment (sandbox):
// until that answers, its first screen is its loading screen.
//   minimal_host PLATFORM_URL OUTPUT_PNG [SENDER_ID]
// The host's client credentials come from TIVARO_DEMO_CLIENT_ID and TIVARO_DEMO_CLIENT_SECRET
// (default: those of the fake platform, tools/sandbox).
#include <curl/curl.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>

#include "tivaro/host_navigation.hpp"
#include "tivaro/tivaro.hpp"

namespace {

std::string environmentOr(const char* name, const char* fallback) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0' ? value : fallback;
}

std::size_t collectBody(char* data, std::size_t size, std::size_t count, void* into) {
  static_cast<std::string*>(into)->append(data, size * count);
  return size * count;
}

// What the host's backend does for its app: POST /host/v1/sender-tokens with the client credentials.
std::optional<std::string> fetchSenderToken(const std::string& platformURL, const std::string& senderId) {
  std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), curl_easy_cleanup);
  if (!curl) return std::nullopt;
  const std::string url = platformURL + "/host/v1/sender-tokens";
  const std::string body = nlohmann::json{{"senderId", senderId}}.dump();
  const std::string id = "X-Client-Id: " + environmentOr("TIVARO_DEMO_CLIENT_ID", "client-7");
  const std::string secret =
      "X-Client-Secret: " + environmentOr("TIVARO_DEMO_CLIENT_SECRET", "sandbox-secret-6f2d8a41c95e");
  curl_slist* headers = curl_slist_append(nullptr, "Content-Type: application/json");
  headers = curl_slist_append(headers, id.c_str());
  headers = curl_slist_append(headers, secret.c_str());
  std::string received;
  curl_easy_setopt(curl.get(), CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl.get(), CURLOPT_HTTPHEADER, headers);
  curl_easy_setopt(curl.get(), CURLOPT_POSTFIELDS, body.c_str());
  curl_easy_setopt(curl.get(), CURLOPT_WRITEFUNCTION, collectBody);
  curl_easy_setopt(curl.get(), CURLOPT_WRITEDATA, &received);
  curl_easy_setopt(curl.get(), CURLOPT_TIMEOUT, 30L);
  const CURLcode code = curl_easy_perform(curl.get());
  curl_slist_free_all(headers);
  long status = 0;
  curl_easy_getinfo(curl.get(), CURLINFO_RESPONSE_CODE, &status);
  if (code != CURLE_OK || status != 201) return std::nullopt;
  const auto answer = nlohmann::json::parse(received, nullptr, false);
  if (!answer.is_object() || !answer.contains("accessToken") || !answer["accessToken"].is_string()) return std::nullopt;
  return answer["accessToken"].get<std::string>();
}

class HostDelegate final : public tivaro::TivaroDelegate {
 public:
  explicit HostDelegate(std::string token) : token_(std::move(token)) {}

  void onAuthTokenRequestWithSuccess(std::function<void(std::string)> success, std::function<void()>) override {
    success(token_);
  }
  void onSubmitTransferWithTransferRequest(std::shared_ptr<tivaro::Tivaro::TransferRequest>,
                                           std::function<void(std::string)>,
                                           std::function<void(std::string, std::string)> failure) override {
    failure("This host does not submit transfers.", "UNSUPPORTED");
  }

 private:
  std::string token_;  // never printed
};

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s PLATFORM_URL OUTPUT_PNG [SENDER_ID]\n", argv[0]);
    return 2;
  }
  const std::string output = argv[2];
  curl_global_init(CURL_GLOBAL_DEFAULT);
  const auto token = fetchSenderToken(argv[1], argc > 3 ? argv[3] : "snd-7c41e2");
  if (!token) {
    std::fprintf(stderr, "minimal_host: the platform at %s gave no sender token\n", argv[1]);
    return 1;
  }

  using namespace std::chrono_literals;
  namespace platform = tivaro::platform;
  auto& queue = platform::mainQueue();
  auto& module = tivaro::Tivaro::shared();
  module.setEnvironment(tivaro::TivaroEnvironment::sandbox);
  auto host = std::make_shared<platform::ViewHost>(platform::mainScheduler());

  bool shown = false;
  bool saved = false;
  bool dismissed = false;
  module.launch(host, std::make_shared<HostDelegate>(*token), {}, [&] {
    dismissed = true;
    queue.stop();
  });
  // The root view arrives on a main-queue turn after the token: save it once it is there.
  const auto watch = queue.scheduleRepeating(20ms, 20ms, [&] {
    if (shown || host->hostStackDepth() == 0) return;
    shown = true;
    saved = host->saveSnapshot(output);
    module.close();
  });
  const auto deadline = queue.schedule(30s, [&] { queue.stop(); });
  queue.run();
  curl_global_cleanup();

  if (!saved || !dismissed) {
    const char* what = !shown ? "no screen showed" : !saved ? "the screen was not saved" : "the module did not close";
    std::fprintf(stderr, "minimal_host: %s\n", what);
    return 1;
  }
  std::printf("minimal_host: the first screen is in %s\n", output.c_str());
  return 0;
}
