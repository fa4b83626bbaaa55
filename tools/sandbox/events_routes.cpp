/*
 * Registers POST /events. The X-Api-Key header must equal the key captured when the route was
 * added.
 */
#include "sandbox/events_routes.hpp"

#include <nlohmann/json.hpp>

namespace tivaro::sandbox {

void addEventsRoutes(RouteTable& routes, std::string apiKey) {
  routes.add("POST", "/events", [apiKey = std::move(apiKey)](const RecordedRequest& request, const PathParams&) {
    if (request.header("X-Api-Key") != apiKey) {
      return Reply{401, {{"Content-Type", "application/json"}}, R"({"message":"Invalid API key"})", {}};
    }
    // With no callback and exceptions turned off, bad JSON gives a discarded value. That value
    // fails is_object below and is answered with 400 instead of throwing.
    const auto record = nlohmann::json::parse(request.body, nullptr, false);
    if (!record.is_object() || !record.contains("properties") || !record["properties"].is_object()) {
      return Reply{400, {{"Content-Type", "application/json"}}, R"({"message":"Invalid event record"})", {}};
    }
    return Reply{200, {}, "", {}};
  });
}

}  // namespace tivaro::sandbox
