#pragma once
// What the request core's tests share: a token, a small loggable record and the check of the
// reference suffix that failure messages carry.
#include <gtest/gtest.h>

#include <optional>
#include <regex>
#include <string>

#include "core/sdk_version.hpp"
#include "platform/data/json.hpp"

namespace tivaro::api_request_test {

// A token made up for the tests; it must never appear in an event.
inline constexpr const char* kToken = "test-token-4e1f";

struct Greeting {
  static constexpr bool isLoggableModel = true;
  std::optional<std::string> requestId;
  std::string text;

  static platform::JsonResult<Greeting> decode(const platform::JsonReader& r) {
    Greeting g;
    g.requestId = r.optional<std::string>("requestId");
    g.text = r.required<std::string>("text");
    return r.finish(std::move(g));
  }
};

// "message (REFERENCE) (version)"
inline ::testing::AssertionResult hasSuffix(const std::string& message, const std::string& start) {
  const std::regex pattern(R"(^(.*) \([0-9A-Z]{8}\) \()" + std::regex_replace(sdkVersion(), std::regex(R"(\.)"), R"(\.)") +
                           R"(\)$)");
  std::smatch match;
  if (!std::regex_match(message, match, pattern)) return ::testing::AssertionFailure() << "no suffix: " << message;
  if (match[1] != start) return ::testing::AssertionFailure() << "message " << match[1] << " != " << start;
  return ::testing::AssertionSuccess();
}

}  // namespace tivaro::api_request_test
