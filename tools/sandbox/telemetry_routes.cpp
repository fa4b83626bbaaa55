/*
 * Serves the analytics and feature-flag endpoints as plain handlers, with no World and no platform
 * token check. The analytics route checks the batch's shape, then its token format, and answers
 * with the number of events; it stores nothing. FlagStore keeps global flags and per-context
 * overrides under one mutex. The flag route checks the mobile key and the context, then serves a
 * merged copy from valuesFor. It holds the store by reference.
 */
#include "sandbox/telemetry_routes.hpp"

#include <nlohmann/json.hpp>
#include <regex>

namespace tivaro::sandbox {

namespace {
// A local reply helper that takes the status first; it lives in this file's unnamed namespace.
Reply jsonReply(int status, const nlohmann::json& body) {
  return Reply{status, {{"Content-Type", "application/json"}}, body.dump(), {}};
}

// True only for an object whose every member is a string; an empty object passes.
bool isTextObject(const nlohmann::json& value) {
  if (!value.is_object()) return false;
  for (const auto& [key, member] : value.items()) {
    if (!member.is_string()) return false;
  }
  return true;
}

// Checks run in this order: a text token, an events list, then for each event a text "event" and
// text-only "properties". "people" is optional, but when present each entry needs a text-only
// "setOnce". An empty events list is valid.
bool isValidBatch(const nlohmann::json& body) {
  if (!body.is_object() || !body.contains("token") || !body["token"].is_string()) return false;
  if (!body.contains("events") || !body["events"].is_array()) return false;
  for (const auto& event : body["events"]) {
    if (!event.is_object() || !event.contains("event") || !event["event"].is_string()) return false;
    if (!event.contains("properties") || !isTextObject(event["properties"])) return false;
  }
  if (body.contains("people")) {
    if (!body["people"].is_array()) return false;
    for (const auto& update : body["people"]) {
      if (!update.is_object() || !update.contains("setOnce") || !isTextObject(update["setOnce"])) return false;
    }
  }
  return true;
}
}  // namespace

// The flags every context sees unless an override replaces them.
FlagStore::FlagStore() : flags_{{"home-screen-v-2-sdk", true}, {"tivaro-sdk-holiday-banner", false}} {}

void FlagStore::set(std::string key, bool value) {
  std::lock_guard lock(mutex_);
  // Changes the value for every context that has no override of this flag.
  flags_[std::move(key)] = value;
}

void FlagStore::setFor(std::string contextKey, std::string key, bool value) {
  std::lock_guard lock(mutex_);
  // Overrides are keyed first by context key and then by flag key.
  overrides_[std::move(contextKey)][std::move(key)] = value;
}

// Returns a copy of the global flags with this context's overrides laid over them. An unknown
// context key gets the globals alone, and the copy is read after the lock is released.
std::map<std::string, bool> FlagStore::valuesFor(const std::string& contextKey) const {
  std::lock_guard lock(mutex_);
  auto values = flags_;
  if (const auto it = overrides_.find(contextKey); it != overrides_.end()) {
    for (const auto& [key, value] : it->second) values[key] = value;
  }
  return values;
}

void addAnalyticsRoutes(RouteTable& routes) {
  routes.add("POST", "/analytics/batch", [](const RecordedRequest& request, const PathParams&) {
    // With exceptions off, unparsable text gives a discarded value; it is not an object, so the
    // route answers 400.
    const auto body = nlohmann::json::parse(request.body, nullptr, false);
    if (!isValidBatch(body)) return jsonReply(400, {{"message", "Invalid batch"}});
    // Built once for all calls. Only lower-case digits match, so a token with upper-case hex
    // digits gets 401.
    static const std::regex token("[0-9a-f]{32}");
    if (!std::regex_match(body["token"].get<std::string>(), token)) {
      return jsonReply(401, {{"message", "Unknown project token"}});
    }
    // Events are only counted, not kept.
    return jsonReply(200, {{"accepted", body["events"].size()}});
  });
}

void addFlagRoutes(RouteTable& routes, const FlagStore& store) {
  // The store is captured by reference, hence the lifetime rule.
  routes.add("POST", "/flags/evaluate", [&store](const RecordedRequest& request, const PathParams&) {
    // regex_match compares the whole header, so a "Bearer " prefix or surrounding spaces fail with
    // 401.
    static const std::regex mobileKey("mob-[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}");
    if (!std::regex_match(request.header("Authorization").value_or(""), mobileKey)) {
      return jsonReply(401, {{"message", "Invalid mobile key"}});
    }
    const auto body = nlohmann::json::parse(request.body, nullptr, false);
    if (!body.is_object() || !body.contains("context") || !body["context"].is_object()) {
      return jsonReply(400, {{"message", "Missing context"}});
    }
    const auto& context = body["context"];
    if (!context.contains("kind") || !context["kind"].is_string() || !context.contains("key") ||
        !context["key"].is_string()) {
      return jsonReply(400, {{"message", "Invalid context"}});
    }
    // Only "key" chooses the overrides; "kind" is checked for presence but not used.
    return jsonReply(200, {{"flags", store.valuesFor(context["key"].get<std::string>())}});
  });
}

}  // namespace tivaro::sandbox
