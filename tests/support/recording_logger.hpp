#pragma once
// A Logger that records every call instead of posting, for asserting events in tests.
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "core/logger.hpp"

namespace tivaro::testing {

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

}  // namespace tivaro::testing
