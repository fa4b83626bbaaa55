#include <gtest/gtest.h>

#include "core/deployment_settings.hpp"
#include "sdk/jwt_decoder.hpp"

namespace tivaro {
namespace {

// Payloads below carry the sender id under "https://api.tivaro.example/sender_id".
// {"sub":"client-7@clients", <key>:"S-100"}, Base64url without padding (length % 4 == 2).
constexpr const char* kUnpadded =
    "eyJzdWIiOiJjbGllbnQtN0BjbGllbnRzIiwiaHR0cHM6Ly9hcGkudGl2YXJvLmV4YW1wbGUvc2VuZGVyX2lkIjoiUy0xMDAifQ";
// {"sub":"ab@clientscd@clients", <key>:"S-2", "iat":1}
constexpr const char* kMiddle =
    "eyJzdWIiOiJhYkBjbGllbnRzY2RAY2xpZW50cyIsImh0dHBzOi8vYXBpLnRpdmFyby5leGFtcGxlL3NlbmRlcl9pZCI6IlMtMiIsImlhdCI6MX0";
// {"sub":"c0?>~ÿ", <key>:"S?>"}: its Base64url text holds both "-" and "_".
constexpr const char* kUrlAlphabet =
    "eyJzdWIiOiJjMD8-fsO_IiwiaHR0cHM6Ly9hcGkudGl2YXJvLmV4YW1wbGUvc2VuZGVyX2lkIjoiUz8-In0";
// {"sub":17, <key>:"S"}
constexpr const char* kSubNotText =
    "eyJzdWIiOjE3LCJodHRwczovL2FwaS50aXZhcm8uZXhhbXBsZS9zZW5kZXJfaWQiOiJTIn0";
// {"sub":"c", <key>:null}
constexpr const char* kSenderNull =
    "eyJzdWIiOiJjIiwiaHR0cHM6Ly9hcGkudGl2YXJvLmV4YW1wbGUvc2VuZGVyX2lkIjpudWxsfQ";
// {"sub":"c"}
constexpr const char* kNoSender = "eyJzdWIiOiJjIn0";
// {"sub":"c", "https://sandbox.api.tivaro.example/sender_id":"S"}
constexpr const char* kSenderUnderOtherHost =
    "eyJzdWIiOiJjIiwiaHR0cHM6Ly9zYW5kYm94LmFwaS50aXZhcm8uZXhhbXBsZS9zZW5kZXJfaWQiOiJTIn0";

std::string token(const std::string& payload) { return "eyJhbGciOiJSUzI1NiJ9." + payload + ".c2ln"; }

class JWTDecoderTest : public ::testing::Test {
 protected:
  JWTDecoderTest() : settings_([] {
      DeploymentSettings s;
      s.productionBaseURL = "https://api.tivaro.example";
      return s;
    }()) {}
  ScopedDeploymentSettings settings_;
};

TEST_F(JWTDecoderTest, ReadsClaims) {
  struct Case {
    std::string token;
    TivaroJWT claims;
  };
  const std::string unpadded = kUnpadded;
  const Case cases[] = {
      {token(unpadded), {"client-7", "S-100"}},
      {token(unpadded + "=="), {"client-7", "S-100"}},  // standard padding also decodes
      {token(kMiddle), {"abcd", "S-2"}},               // "@clients" removed wherever it is
      {token(kUrlAlphabet), {"c0?>~\xC3\xBF", "S?>"}},
      {"h.." + unpadded + ".s", {"client-7", "S-100"}},  // empty pieces are dropped
      {"." + token(unpadded) + ".", {"client-7", "S-100"}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(JWTDecoder::decode(c.token), c.claims) << c.token;
  }
}

TEST_F(JWTDecoderTest, UnreadableTokensGiveNothing) {
  const std::string unpadded = kUnpadded;
  const std::string cases[] = {
      "",
      "h." + unpadded,                   // two pieces
      token(unpadded) + ".extra",        // four pieces
      unpadded,                          // one piece
      token("aGVsbG8gd29ybGQ"),          // "hello world": not JSON
      token("WyJhIl0"),                  // ["a"]: not an object
      token(kSubNotText),
      token(kSenderNull),
      token(kNoSender),
      token(kSenderUnderOtherHost),      // the key must use the production host
      token(unpadded.substr(0, 5)),      // length % 4 == 1: three "=" cannot make it Base64
      token(unpadded.substr(0, 8) + " " + unpadded.substr(8)),   // blank inside
      token(unpadded.substr(0, 8) + "\n" + unpadded.substr(8)),  // line break inside
      token(unpadded.substr(0, 8) + "=" + unpadded.substr(8)),   // padding in the middle
      token("@@@@"),
  };
  for (const auto& t : cases) {
    EXPECT_EQ(JWTDecoder::decode(t), std::nullopt) << t;
  }
}

TEST_F(JWTDecoderTest, SenderClaimKeyFollowsTheConfiguredProductionHost) {
  DeploymentSettings other;
  other.productionBaseURL = "https://sandbox.api.tivaro.example";
  ScopedDeploymentSettings scope(other);
  EXPECT_EQ(JWTDecoder::decode(token(kSenderUnderOtherHost)), (TivaroJWT{"c", "S"}));
  EXPECT_EQ(JWTDecoder::decode(token(kUnpadded)), std::nullopt);
}

}  // namespace
}  // namespace tivaro
