#pragma once
// The event records a recording logger received, as the platform's events endpoint would read
// them: operation, details and request id ("Unavailable" when the module had none).
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <vector>

#include "support/recording_logger.hpp"

namespace tivaro::testing {

struct LoggedEvent {
  std::string operation;
  std::string details;
  std::string requestId;
  friend bool operator==(const LoggedEvent&, const LoggedEvent&) = default;
  friend void PrintTo(const LoggedEvent& e, std::ostream* out) {
    *out << "{" << e.operation << ", \"" << e.details << "\", " << e.requestId << "}";
  }
};

inline std::vector<LoggedEvent> loggedEvents(const RecordingLogger& logger) {
  std::vector<LoggedEvent> out;
  for (const auto& action : logger.actions()) {
    const auto properties = nlohmann::json::parse(action.body)["properties"];
    out.push_back({properties["operation"], properties["details"], properties["requestId"]});
  }
  return out;
}

}  // namespace tivaro::testing
