#pragma once
// A Logger that records every call instead of posting, for asserting events in tests.
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "core/logger.hpp"
#include "flow/dependency_container.hpp"

namespace tivaro::testing {

// One event record as the platform's events endpoint reads it (the body of a logged action):
// operation, details and request id ("Unavailable" when the module had none).
struct PostedEvent {
  std::string operation;
  std::string details;
  std::string requestId;
  friend bool operator==(const PostedEvent&, const PostedEvent&) = default;
};
inline void PrintTo(const PostedEvent& e, std::ostream* out) {
  *out << "{" << e.operation << ", \"" << e.details << "\", " << e.requestId << "}";
}

class RecordingLogger : public Logger {
 public:
  struct Event {
    EventOperation operation;
    EventOutcome outcome;
    std::optional<std::string> requestId;
    friend bool operator==(const Event&, const Event&) = default;
  };
  struct Action {
    std::string body;
    std::string url;
    HeaderMap headers;
    friend bool operator==(const Action&, const Action&) = default;
  };

  void logEvent(EventOperation operation, const EventOutcome& outcome,
                const std::optional<std::string>& requestId) override {
    std::lock_guard lock(mutex_);
    events_.push_back({operation, outcome, requestId});
  }
  void logAction(std::string body, std::string url, HeaderMap headers) override {
    std::lock_guard lock(mutex_);
    actions_.push_back({std::move(body), std::move(url), std::move(headers)});
  }

  std::vector<Event> events() const {
    std::lock_guard lock(mutex_);
    return events_;
  }
  std::vector<Action> actions() const {
    std::lock_guard lock(mutex_);
    return actions_;
  }
  // The event records posted through logAction, in order.
  std::vector<PostedEvent> postedEvents() const {
    std::vector<PostedEvent> out;
    for (const auto& action : actions()) {
      const auto properties = nlohmann::json::parse(action.body)["properties"];
      out.push_back({properties["operation"], properties["details"], properties["requestId"]});
    }
    return out;
  }
  // The wire names of the logged events, in order.
  std::vector<std::string> operationNames() const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> names;
    for (const auto& e : events_) names.emplace_back(wireName(e.operation));
    return names;
  }
  // Forgets everything recorded so far.
  void clear() {
    std::lock_guard lock(mutex_);
    events_.clear();
    actions_.clear();
  }

 private:
  mutable std::mutex mutex_;
  std::vector<Event> events_;
  std::vector<Action> actions_;
};

// A recording logger registered as the container's Logger; install it before anything resolves
// Analytics, so the event records of the launch go to it.
inline std::shared_ptr<RecordingLogger> installRecordingLogger(Container& container) {
  auto logger = std::make_shared<RecordingLogger>();
  container.registerService<Logger>([logger](Resolver&) { return logger; }).inObjectScope(ObjectScope::container);
  return logger;
}

}  // namespace tivaro::testing
