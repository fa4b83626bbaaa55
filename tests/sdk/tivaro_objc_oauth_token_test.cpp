/*
 * Checks how the OAuth token record is decoded from JSON and how it is built. fromJSON accepts
 * either a string view with an error output or an already parsed json object, and returns an
 * optional. The optional is empty when a key is missing, null or of the wrong type, when the top
 * level is not an object, or when the text is not JSON. In those cases the string form must fill a
 * non-empty message that never quotes the access token.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <type_traits>

#include "tivaro/tivaro_objc_oauth_token.hpp"

namespace tivaro {
namespace {

// The record can only be built with its values, never default-constructed.
static_assert(!std::is_default_constructible_v<TivaroObjcOAuthToken>);

TEST(TivaroObjcOAuthToken, DecodesTheThreeKeysAndIgnoresOthers) {
  struct Case {
    const char* json;
    std::string type;
    std::string token;
    std::int64_t expires;
  };
  // Keys may come in any order and extra keys are ignored. Empty strings and a negative expiry are
  // kept, and the largest int64 comes through unchanged.
  const Case cases[] = {
      {R"({"token_type":"Bearer","access_token":"abc.def.ghi","expires_in":3600})", "Bearer", "abc.def.ghi", 3600},
      {R"({"expires_in":-5,"access_token":"","token_type":"","scope":"x","extra":{"a":1}})", "", "", -5},
      {R"({"token_type":"Bearer","access_token":"t","expires_in":9223372036854775807})", "Bearer", "t",
       INT64_MAX},
  };
  for (const auto& c : cases) {
    std::string error;
    auto record = TivaroObjcOAuthToken::fromJSON(std::string_view(c.json), &error);
    ASSERT_TRUE(record.has_value()) << c.json << " " << error;
    EXPECT_EQ(record->tokenType(), c.type);
    EXPECT_EQ(record->accessToken(), c.token);
    EXPECT_EQ(record->expiresInSeconds(), c.expires);
  }
  auto fromObject = TivaroObjcOAuthToken::fromJSON(
      nlohmann::json{{"token_type", "Bearer"}, {"access_token", "x"}, {"expires_in", 1}});
  ASSERT_TRUE(fromObject.has_value());
  EXPECT_EQ(fromObject->accessToken(), "x");
}

TEST(TivaroObjcOAuthToken, MissingNullOrWronglyTypedKeysFail) {
  // Each case breaks one rule: expires_in missing, a string, null or a fraction; a non-string type
  // or token; token_type missing; an array; or text that is not JSON. Most cases contain the token
  // text, to prove the message leaves it out.
  const char* cases[] = {
      R"({"token_type":"Bearer","access_token":"secret-token"})",
      R"({"token_type":"Bearer","access_token":"secret-token","expires_in":"3600"})",
      R"({"token_type":"Bearer","access_token":"secret-token","expires_in":null})",
      R"({"token_type":"Bearer","access_token":"secret-token","expires_in":1.5})",
      R"({"token_type":1,"access_token":"secret-token","expires_in":1})",
      R"({"token_type":"Bearer","access_token":7,"expires_in":1})",
      R"({"access_token":"secret-token","expires_in":1})",
      R"(["token_type"])",
      R"(not json secret-token)",
  };
  for (const char* json : cases) {
    std::string error;
    EXPECT_EQ(TivaroObjcOAuthToken::fromJSON(std::string_view(json), &error), std::nullopt) << json;
    EXPECT_FALSE(error.empty()) << json;
    EXPECT_EQ(error.find("secret-token"), std::string::npos) << error;
  }
}

TEST(TivaroObjcOAuthToken, InitialiserStoresValuesAsGiven) {
  // Values are stored as given, including an expiry of zero.
  const TivaroObjcOAuthToken record("Bearer", "tok", 0);
  EXPECT_EQ(record.tokenType(), "Bearer");
  EXPECT_EQ(record.accessToken(), "tok");
  EXPECT_EQ(record.expiresInSeconds(), 0);
}

}  // namespace
}  // namespace tivaro
