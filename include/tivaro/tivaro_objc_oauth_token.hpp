#pragma once
// An OAuth-style token answer (type, access token, lifetime) for the host's own token handling:
// decode the token endpoint's JSON and pass accessToken() to the module's token request. The
// module itself never creates or reads one.
#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "tivaro/export.hpp"

namespace tivaro {

class TIVARO_API TivaroObjcOAuthToken {
 public:
  TivaroObjcOAuthToken() = delete;  // a token record always carries its three values
  TivaroObjcOAuthToken(std::string tokenType, std::string accessToken, std::int64_t expiresInSeconds)
      : tokenType_(std::move(tokenType)),
        accessToken_(std::move(accessToken)),
        expiresInSeconds_(expiresInSeconds) {}

  // Reads "token_type" (text), "access_token" (text) and "expires_in" (integer seconds); other
  // keys are ignored. Nothing when a key is missing, null or of another kind; `error` (when
  // given) then receives the decoder's message, which never contains the token.
  static std::optional<TivaroObjcOAuthToken> fromJSON(const nlohmann::json& object,
                                                      std::string* error = nullptr);
  static std::optional<TivaroObjcOAuthToken> fromJSON(std::string_view jsonText,
                                                      std::string* error = nullptr);

  const std::string& tokenType() const { return tokenType_; }
  const std::string& accessToken() const { return accessToken_; }
  std::int64_t expiresInSeconds() const { return expiresInSeconds_; }

 private:
  std::string tokenType_;
  std::string accessToken_;
  std::int64_t expiresInSeconds_;
};

}  // namespace tivaro
