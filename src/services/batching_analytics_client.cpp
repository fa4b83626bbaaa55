/*
 * Queues analytics events and people updates in a shared State and posts them as JSON batches to
 * the deployment's analytics endpoint. track merges the super properties and stamps each event
 * with the current distinct id, the time and a fresh insert id. It then caps the queue and flushes
 * once a batch fills. initialize also starts a repeating timer that flushes through a weak
 * pointer, so it does nothing once the client is gone. Nothing is sent until a configuration with
 * a nonempty token is set, and post failures are only printed.
 */
#include "services/batching_analytics_client.hpp"

#include <deque>
#include <nlohmann/json.hpp>
#include <optional>
#include <utility>
#include <vector>

#include "core/deployment_settings.hpp"
#include "platform/async/background_scheduler.hpp"
#include "platform/async/main_queue.hpp"
#include "platform/data/json.hpp"
#include "platform/data/print.hpp"
#include "platform/data/uuid.hpp"
#include "platform/net/curl_transport.hpp"

namespace tivaro {

namespace {
constexpr std::string_view kFailureLine = "Error on ANALYTICS FLUSH: ";

struct QueuedEvent {
  std::string name;
  std::string distinctId;
  platform::Instant time;
  std::string insertId;
  AnalyticsProperties properties;
};

struct PeopleUpdate {
  std::string distinctId;
  AnalyticsProperties setOnce;
};

// Copies each property into a JSON object under its own key.
nlohmann::json propertiesJson(const AnalyticsProperties& properties) {
  auto object = nlohmann::json::object();
  for (const auto& [key, value] : properties) object[key] = value;
  return object;
}
}  // namespace

struct BatchingAnalyticsClient::State {
  State(platform::HttpTransport& transport, platform::Scheduler& timers, platform::Scheduler& deliverOn,
        Clock now, IdMaker makeId)
      : transport(transport), timers(timers), deliverOn(deliverOn), now(std::move(now)), makeId(std::move(makeId)) {
    // The member copy of makeId is used, because the parameter has already been moved from; the
    // first distinct id exists before any identify.
    distinctId = this->makeId();
  }

  platform::HttpTransport& transport;
  platform::Scheduler& timers;
  platform::Scheduler& deliverOn;
  Clock now;
  IdMaker makeId;

  std::optional<AnalyticsClientConfiguration> configuration;
  std::string distinctId;
  AnalyticsProperties superProperties;
  std::deque<QueuedEvent> events;
  std::vector<PeopleUpdate> people;
  platform::Cancellable flushTimer;

  // False before initialize, so events queue up until a configuration arrives.
  bool optedOut() const { return configuration && configuration->optOutTrackingByDefault; }

  void flush() {
    // Events and people updates stay queued while there is no token.
    if (!configuration || configuration->token.empty()) return;  // kept until a token is set
    // Each pass posts one body with up to kBatchSize events. The first body carries every people
    // update, and later bodies carry an empty people array. Example: 2*kBatchSize+1 queued events
    // give three posts.
    while (!events.empty() || !people.empty()) {
      auto body = nlohmann::json::object();
      body["token"] = configuration->token;
      auto batch = nlohmann::json::array();
      for (std::size_t i = 0; i < kBatchSize && !events.empty(); ++i) {
        const QueuedEvent& e = events.front();
        batch.push_back({{"event", e.name},
                         {"distinctId", e.distinctId},
                         {"time", e.time.time_since_epoch().count()},
                         {"insertId", e.insertId},
                         {"properties", propertiesJson(e.properties)}});
        events.pop_front();
      }
      body["events"] = std::move(batch);
      auto updates = nlohmann::json::array();
      for (const auto& update : people) {
        updates.push_back({{"distinctId", update.distinctId}, {"setOnce", propertiesJson(update.setOnce)}});
      }
      people.clear();
      body["people"] = std::move(updates);
      post(platform::jsonText(body));
    }
  }

  void post(std::string body) {
    platform::HttpRequest request;
    request.method = "POST";
    // The endpoint is read from the deployment settings on every post.
    request.url = deploymentSettings()->analyticsEndpointURL;
    request.headers = {{"Content-Type", "application/json"}};
    request.body = std::move(body);
    // The completion only prints, so the request may outlive the client: the handle is released,
    // not kept, and nothing is retried.
    transport
        .send(std::move(request), deliverOn,
              [](platform::HttpResult result) {
                if (const auto* error = std::get_if<platform::HttpError>(&result)) {
                  platform::print(std::string(kFailureLine) + error->message);
                } else if (const auto& response = std::get<platform::HttpResponse>(result);
                           response.status < 200 || response.status > 299) {
                  platform::print(std::string(kFailureLine) + "status " + std::to_string(response.status));
                }
              })
        .release();
  }
};

BatchingAnalyticsClient::BatchingAnalyticsClient()
    : BatchingAnalyticsClient(platform::CurlTransport::shared(), platform::mainScheduler(),
                              platform::backgroundScheduler()) {}

BatchingAnalyticsClient::BatchingAnalyticsClient(platform::HttpTransport& transport, platform::Scheduler& timers,
                                                 platform::Scheduler& deliverOn, Clock now, IdMaker makeId)
    : state_(std::make_shared<State>(transport, timers, deliverOn, now ? std::move(now) : Clock(platform::instantNow),
                                     makeId ? std::move(makeId) : IdMaker([] { return platform::uuidString(); }))) {}

BatchingAnalyticsClient::~BatchingAnalyticsClient() = default;

void BatchingAnalyticsClient::initialize(AnalyticsClientConfiguration configuration) {
  auto& s = *state_;
  const auto interval = configuration.flushInterval;
  // Configured super properties are merged before the configuration is stored, overwriting values
  // with the same keys.
  for (auto& [key, value] : configuration.superProperties) s.superProperties[key] = value;
  s.configuration = std::move(configuration);
  // Opting out clears only the queued events; queued people updates are kept.
  if (s.optedOut()) s.events.clear();
  // The first flush comes one interval after initialize, and then one flush follows each further
  // interval.
  s.flushTimer = s.timers.scheduleRepeating(interval, interval, [weak = std::weak_ptr<State>(state_)] {
    if (auto state = weak.lock()) state->flush();
  });
}

void BatchingAnalyticsClient::identify(std::string distinctId) { state_->distinctId = std::move(distinctId); }

void BatchingAnalyticsClient::setPeopleOnce(AnalyticsProperties properties) {
  auto& s = *state_;
  if (s.optedOut()) return;
  // The update captures the distinct id in force at the time of this call.
  s.people.push_back({s.distinctId, std::move(properties)});
}

void BatchingAnalyticsClient::registerSuperProperties(AnalyticsProperties properties) {
  for (auto& [key, value] : properties) state_->superProperties[key] = std::move(value);
}

void BatchingAnalyticsClient::track(std::string event, AnalyticsProperties properties) {
  auto& s = *state_;
  if (s.optedOut()) return;
  AnalyticsProperties merged = s.superProperties;
  for (auto& [key, value] : properties) merged[key] = std::move(value);
  s.events.push_back({std::move(event), s.distinctId, s.now(), s.makeId(), std::move(merged)});
  // Past kMaxQueued, the oldest event is dropped.
  if (s.events.size() > kMaxQueued) s.events.pop_front();
  // Without a token this flush returns at once and the events stay queued.
  if (s.events.size() >= kBatchSize) s.flush();
}

void BatchingAnalyticsClient::flush() { state_->flush(); }

void BatchingAnalyticsClient::reset() {
  auto& s = *state_;
  // The configuration and the flush timer are kept; only identity, super properties and the queues
  // are renewed.
  s.distinctId = s.makeId();
  s.superProperties.clear();
  s.events.clear();
  s.people.clear();
}

std::string BatchingAnalyticsClient::distinctId() const { return state_->distinctId; }

std::size_t BatchingAnalyticsClient::queuedEventCount() const { return state_->events.size(); }

}  // namespace tivaro
