/*
 * Tests three small response records. The terms status flag must be a real JSON boolean. The
 * accepted-policies list is required but may be empty. Nothing accepts any JSON object and reads
 * only requestId from it.
 */
#include "model/sender_terms_status.hpp"

#include <gtest/gtest.h>

#include "model/nothing.hpp"

namespace tivaro {
namespace {

using platform::decodeJsonText;

TEST(SenderTermsStatus, OnlyAJsonBooleanDecodes) {
  // requestId in the body is read into the record, and unknown keys such as other are ignored.
  auto accepted = decodeJsonText<SenderTermsStatus>(R"({"hasAcceptedAllPolicies": true, "requestId": "r1"})");
  ASSERT_TRUE(accepted) << accepted.error().message();
  EXPECT_TRUE(accepted->hasAcceptedAllPolicies);
  EXPECT_EQ(accepted->requestId, "r1");
  auto pending = decodeJsonText<SenderTermsStatus>(R"({"hasAcceptedAllPolicies": false, "other": 1})");
  ASSERT_TRUE(pending);
  EXPECT_FALSE(pending->hasAcceptedAllPolicies);
  EXPECT_EQ(pending->requestId, std::nullopt);

  // Never defaulted to false.
  for (const char* text : {R"({"hasAcceptedAllPolicies": 1})", R"({"hasAcceptedAllPolicies": "true"})",
                           R"({"hasAcceptedAllPolicies": null})", R"({})"}) {
    EXPECT_FALSE(decodeJsonText<SenderTermsStatus>(text)) << text;
  }
}

TEST(AcceptedSenderTerms, PoliciesAreRequiredButMayBeEmpty) {
  auto none = decodeJsonText<AcceptedSenderTerms>(R"({"acceptedPolicies": []})");
  ASSERT_TRUE(none);
  EXPECT_TRUE(none->acceptedPolicies.empty());
  auto two = decodeJsonText<AcceptedSenderTerms>(R"({"acceptedPolicies": ["TOS", "PRIVACY"]})");
  ASSERT_TRUE(two);
  EXPECT_EQ(two->acceptedPolicies, (std::vector<std::string>{"TOS", "PRIVACY"}));
  // A missing or null list, or an entry that is not a string, fails the decode.
  for (const char* text : {R"({})", R"({"acceptedPolicies": null})", R"({"acceptedPolicies": ["TOS", 3]})"}) {
    EXPECT_FALSE(decodeJsonText<AcceptedSenderTerms>(text)) << text;
  }
}

TEST(Nothing, AnyObjectDecodesAndNothingElse) {
  // Unknown keys are ignored, and requestId stays absent when the body has none.
  for (const char* text : {"{}", R"({"deleted": true, "id": "x"})"}) {
    auto nothing = decodeJsonText<Nothing>(text);
    ASSERT_TRUE(nothing) << text;
    EXPECT_EQ(nothing->requestId, std::nullopt);
  }
  auto withId = decodeJsonText<Nothing>(R"({"requestId": "r9"})");
  ASSERT_TRUE(withId);
  EXPECT_EQ(withId->requestId, "r9");
  // An empty body is not a JSON object, so the deletion it answers fails.
  for (const char* text : {"", "[]", "null", "\"ok\"", "1"}) {
    EXPECT_FALSE(decodeJsonText<Nothing>(text)) << text;
  }
}

}  // namespace
}  // namespace tivaro
