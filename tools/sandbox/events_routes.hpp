#pragma once
// The platform's events endpoint: POST "/events" with an event record and the "X-Api-Key" header.
#include <string>

#include "sandbox/route_table.hpp"

namespace tivaro::sandbox {

// The key the fake platform accepts unless a test gives another.
inline constexpr const char* kSandboxEventsApiKey = "C0E7A15D3B94F26E80D5A7C31E6B49F2";

// POST "/events": 401 without the right "X-Api-Key", 400 when the body is not a JSON object whose
// "properties" is an object, else 200 with an empty body. The sandbox records every request, so
// tests read the posted records from Sandbox::requests().
void addEventsRoutes(RouteTable& routes, std::string apiKey = kSandboxEventsApiKey);

}  // namespace tivaro::sandbox
