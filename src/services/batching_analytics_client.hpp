#pragma once
// The real analytics event client: tracked events wait in a queue and go out as one JSON batch
// to the analytics endpoint of the deployment settings, every flush interval, when a batch is
// full, and on flush(). Sending is fire and forget: a failed batch is printed once and dropped,
// never retried. Used from the main thread only (its timer runs there too).
//
// Batch body (compact JSON):
//   {"token": "<project token>",
//    "events": [{"event": "GET /quote", "distinctId": "...", "time": <ms since 1970>,
//                "insertId": "<uuid>", "properties": {"sender_id": "...", "success": "true"}}],
//    "people": [{"distinctId": "...", "setOnce": {"sender_id": "...", "client_id": "..."}}]}
#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include "platform/async/scheduler.hpp"
#include "platform/net/http_transport.hpp"
#include "platform/text/date_format.hpp"
#include "services/analytics_client.hpp"

namespace tivaro {

class BatchingAnalyticsClient final : public AnalyticsClient {
 public:
  using Clock = std::function<platform::Instant()>;
  using IdMaker = std::function<std::string()>;

  // A queue this long is sent at once.
  static constexpr std::size_t kBatchSize = 50;
  // Events tracked while no token is set wait for one; beyond this many the oldest are dropped.
  static constexpr std::size_t kMaxQueued = 1000;

  // Posts through the shared libcurl transport; the flush timer runs on the main scheduler and
  // answers arrive on the background pool.
  BatchingAnalyticsClient();
  // `timers` runs the flush timer and must be the thread the client is used on; `deliverOn` gets
  // the answers (it only prints). Both and `transport` must outlive the client and its requests.
  BatchingAnalyticsClient(platform::HttpTransport& transport, platform::Scheduler& timers,
                          platform::Scheduler& deliverOn, Clock now = platform::instantNow,
                          IdMaker makeId = nullptr);
  ~BatchingAnalyticsClient() override;
  BatchingAnalyticsClient(const BatchingAnalyticsClient&) = delete;
  BatchingAnalyticsClient& operator=(const BatchingAnalyticsClient&) = delete;

  void initialize(AnalyticsClientConfiguration configuration) override;
  void identify(std::string distinctId) override;
  void setPeopleOnce(AnalyticsProperties properties) override;
  void registerSuperProperties(AnalyticsProperties properties) override;
  void track(std::string event, AnalyticsProperties properties) override;
  void flush() override;
  void reset() override;

  // Inspection (tests, diagnostics).
  std::string distinctId() const;
  std::size_t queuedEventCount() const;

 private:
  struct State;
  std::shared_ptr<State> state_;
};

}  // namespace tivaro
