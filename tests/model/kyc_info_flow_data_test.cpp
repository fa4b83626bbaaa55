/*
 * Checks that the identity-verification flow record decodes with its two address texts required
 * and non-null, though they may be empty. The request id may be missing or null. Unknown keys,
 * even nested objects, are ignored, and a number where a text is expected fails the whole decode.
 */
#include "model/kyc_info_flow_data.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "model/loggable_model.hpp"

namespace tivaro {
namespace {

using platform::decodeJsonText;

static_assert(LoggableModel<KycInfoFlowData>);

TEST(KycInfoFlowData, BothAddressesAreRequiredTextsAndTheRequestIdIsOptional) {
  const struct {
    const char* json;
    std::optional<KycInfoFlowData> decoded;  // none: the decoding fails
  } cases[] = {
      {R"({"url": "https://v.example/s/1", "redirectUrl": "https://app.example/done"})",
       KycInfoFlowData{std::nullopt, "https://v.example/s/1", "https://app.example/done"}},
      {R"({"requestId": "r-9", "url": "u", "redirectUrl": "r", "extra": {"a": 1}})", KycInfoFlowData{"r-9", "u", "r"}},
      {R"({"requestId": null, "url": "", "redirectUrl": ""})", KycInfoFlowData{std::nullopt, "", ""}},
      {R"({"url": "u"})", std::nullopt},
      {R"({"url": null, "redirectUrl": "r"})", std::nullopt},
      {R"({"url": "u", "redirectUrl": null})", std::nullopt},
      {R"({"url": 7, "redirectUrl": "r"})", std::nullopt},
      {R"({"url": "u", "redirectUrl": "r", "requestId": 5})", std::nullopt},
  };
  for (const auto& c : cases) {
    const auto result = decodeJsonText<KycInfoFlowData>(c.json);
    // Success must match whether an expected record exists. Cases with no expected record stop
    // after this check, since there are no fields to compare.
    ASSERT_EQ(result.hasValue(), c.decoded.has_value()) << c.json;
    if (!c.decoded) continue;
    EXPECT_EQ(result->requestId, c.decoded->requestId) << c.json;
    EXPECT_EQ(result->url, c.decoded->url) << c.json;
    EXPECT_EQ(result->redirectUrl, c.decoded->redirectUrl) << c.json;
  }
}

}  // namespace
}  // namespace tivaro
