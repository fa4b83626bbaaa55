#pragma once
// Shared by the tests of the two recipient forms (create and missing information): server field
// sets as the platform sends them, and what the screen shows.
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "flow/tivaro_router.hpp"
#include "model/get_recipient_fields.hpp"
#include "platform/ui/test_host.hpp"
#include "support/container_session.hpp"
#include "support/screen_probes.hpp"

namespace tivaro::testing {

inline nlohmann::json schemaField(const std::string& id, bool required, const std::string& type = "TEXT") {
  return nlohmann::json{{"fieldId", id},         {"name", id + " label"}, {"fieldType", type},
                        {"isRequired", required}, {"visibility", "SHOW_AND_OPTIONAL"}};
}

inline nlohmann::json dropdownField(const std::string& id, const std::vector<std::string>& optionIds) {
  nlohmann::json options = nlohmann::json::array();
  for (const auto& o : optionIds) options.push_back({{"id", o}, {"name", o + " name"}});
  nlohmann::json out = schemaField(id, true, "DROPDOWN");
  out["options"] = options;
  return out;
}

// A set named `name`; without `fields` its list is absent.
inline nlohmann::json fieldSet(const std::string& name, std::optional<nlohmann::json> fields) {
  nlohmann::json out{{"fieldSetId", name}, {"fieldSetName", name}};
  if (fields) out["fields"] = *fields;
  return out;
}

inline std::vector<FieldSets> decodeSets(const nlohmann::json& sets) {
  auto decoded = platform::decodeJsonText<GetRecipientFields>(nlohmann::json{{"fieldSets", sets}}.dump());
  if (!decoded.hasValue()) {
    ADD_FAILURE() << decoded.error().message();
    return {};
  }
  return std::move(decoded).value().fieldSets;
}

inline std::vector<StateStep::Kind> stackKinds(const TivaroRouter& router) {
  std::vector<StateStep::Kind> kinds;
  for (const auto& step : router.stepsStack()) kinds.push_back(step.kind());
  return kinds;
}

}  // namespace tivaro::testing
