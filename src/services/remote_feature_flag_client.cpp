/*
 * Fetches boolean feature flags for one context and serves them from memory. start() bumps a
 * generation, clears the values, cancels the previous fetch and wait, then posts the request and
 * arms a start wait. Both of these share one OnceCompletion, so the caller's completion runs once,
 * on whichever finishes first. Answers reach State through a weak pointer, and receive() drops
 * those of an earlier generation. Reads take the mutex and fall back to the caller's default for
 * any key not held.
 */
#include "services/remote_feature_flag_client.hpp"

#include <cstdint>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>

#include "core/deployment_settings.hpp"
#include "platform/async/background_scheduler.hpp"
#include "platform/data/json.hpp"
#include "platform/data/print.hpp"
#include "platform/net/curl_transport.hpp"

namespace tivaro {

namespace {
// Prefix of the single line printed for a failed fetch, e.g. "Error on FEATURE FLAGS: status 404".
constexpr std::string_view kFailureLine = "Error on FEATURE FLAGS: ";

// Runs the start completion once, whichever of the answer and the start wait comes first.
class OnceCompletion {
 public:
  explicit OnceCompletion(std::function<void()> completion) : completion_(std::move(completion)) {}
  // Takes the function out under the lock and calls it after releasing it; a second run finds it
  // empty and does nothing.
  void run() {
    std::function<void()> completion;
    {
      std::lock_guard lock(mutex_);
      completion.swap(completion_);
    }
    if (completion) completion();
  }

 private:
  std::mutex mutex_;
  std::function<void()> completion_;
};

nlohmann::json requestBody(const FlagClientConfiguration& configuration, const FlagContext& context) {
  auto contextJson = nlohmann::json::object();
  // Attributes go in first, so an attribute named "kind" or "key" is overwritten by the context's
  // own fields.
  for (const auto& [name, values] : context.attributes) contextJson[name] = values;
  contextJson["kind"] = context.kind;
  contextJson["key"] = context.key;
  return {{"context", std::move(contextJson)},
          {"autoEnvironmentAttributes", configuration.automaticEnvironmentAttributes}};
}
}  // namespace

// Held by shared_ptr so delivery callbacks can hold it weakly and skip receive() once the client
// is gone.
struct RemoteFeatureFlagClient::State {
  State(platform::HttpTransport& transport, platform::Scheduler& work) : transport(transport), work(work) {}

  platform::HttpTransport& transport;
  platform::Scheduler& work;

  mutable std::mutex mutex;
  // True from the first start() on, whatever the fetch's outcome.
  bool running = false;
  std::uint64_t generation = 0;  // answers of an earlier start are dropped
  std::map<std::string, bool, std::less<>> values;
  platform::Cancellable fetch;
  platform::Cancellable startWait;

  void receive(std::uint64_t startGeneration, const platform::HttpResult& result) {
    std::map<std::string, bool, std::less<>> received;
    std::string failure;
    // A transport error, a status outside 200–299, or a body whose "flags" is not an object each
    // count as a failure. Parsing with exceptions off turns a malformed body into a discarded
    // value, which is not an object.
    if (const auto* error = std::get_if<platform::HttpError>(&result)) {
      failure = error->message;
    } else if (const auto& response = std::get<platform::HttpResponse>(result);
               response.status < 200 || response.status > 299) {
      failure = "status " + std::to_string(response.status);
    } else {
      const auto answer = nlohmann::json::parse(response.body, nullptr, false);
      if (!answer.is_object() || !answer.contains("flags") || !answer["flags"].is_object()) {
        failure = "unreadable answer";
      } else {
        for (const auto& [key, value] : answer["flags"].items()) {
          // Non-boolean flags are skipped, so reads of them return the caller's default.
          if (value.is_boolean()) received[key] = value.get<bool>();
        }
      }
    }
    std::lock_guard lock(mutex);
    // A stale answer is dropped without printing; on failure the values stay as start() left them,
    // empty, so every read answers its default.
    if (startGeneration != generation) return;
    if (!failure.empty()) {
      platform::print(std::string(kFailureLine) + failure);
      return;
    }
    values = std::move(received);
  }
};

std::shared_ptr<RemoteFeatureFlagClient> RemoteFeatureFlagClient::shared() {
  // Leaked on purpose: the client keeps answering for the whole process and is never torn down.
  static auto* instance = new std::shared_ptr<RemoteFeatureFlagClient>(
      std::make_shared<RemoteFeatureFlagClient>(platform::CurlTransport::shared(), platform::backgroundScheduler()));
  return *instance;
}

RemoteFeatureFlagClient::RemoteFeatureFlagClient(platform::HttpTransport& transport, platform::Scheduler& work)
    : state_(std::make_shared<State>(transport, work)) {}

// The handles leave the state under the lock and are destroyed at the end of the scope, after the
// lock is released.
RemoteFeatureFlagClient::~RemoteFeatureFlagClient() {
  platform::Cancellable fetch;
  platform::Cancellable startWait;
  {
    std::lock_guard lock(state_->mutex);
    fetch = std::move(state_->fetch);
    startWait = std::move(state_->startWait);
  }
}

void RemoteFeatureFlagClient::start(FlagClientConfiguration configuration, FlagContext context,
                                    platform::Duration startWait, std::function<void()> completion) {
  auto& s = *state_;
  std::uint64_t generation;
  platform::Cancellable previousFetch;
  platform::Cancellable previousWait;
  {
    std::lock_guard lock(s.mutex);
    generation = ++s.generation;
    s.running = true;
    s.values.clear();  // a new context: its own values, the defaults until they arrive
    previousFetch = std::move(s.fetch);
    previousWait = std::move(s.startWait);
  }
  // Cancelled outside the lock: a cancelled delivery may be waiting for it.
  previousFetch.cancel();
  previousWait.cancel();

  auto once = std::make_shared<OnceCompletion>(std::move(completion));
  platform::HttpRequest request;
  request.method = "POST";
  request.url = deploymentSettings()->flagEndpointURL;
  request.headers = {{"Authorization", configuration.mobileKey}, {"Content-Type", "application/json"}};
  request.body = platform::jsonText(requestBody(configuration, context));

  std::weak_ptr<State> weak = state_;
  // The callback carries this start's generation and runs the completion after receive(), so a
  // completion reached this way sees the new values stored.
  auto fetch = s.transport.send(std::move(request), s.work, [weak, generation, once](platform::HttpResult result) {
    if (auto state = weak.lock()) state->receive(generation, result);
    once->run();
  });
  // If the wait elapses first, the completion runs while the values are still empty.
  auto wait = s.work.schedule(startWait, [once] { once->run(); });

  std::lock_guard lock(s.mutex);
  // A start() that ran in between owns the stored handles, and this call's are not kept.
  if (s.generation == generation) {
    s.fetch = std::move(fetch);
    s.startWait = std::move(wait);
  }
}

bool RemoteFeatureFlagClient::isRunning() const {
  std::lock_guard lock(state_->mutex);
  return state_->running;
}

// The transparent comparator lets find() take the string_view without building a string.
bool RemoteFeatureFlagClient::boolVariation(std::string_view key, bool defaultValue) const {
  std::lock_guard lock(state_->mutex);
  const auto it = state_->values.find(key);
  return it == state_->values.end() ? defaultValue : it->second;
}

}  // namespace tivaro
