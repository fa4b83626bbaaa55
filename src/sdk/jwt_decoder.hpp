#pragma once
// Reads the two claims the module needs out of the host's access token. The signature is not
// verified (the module holds no key; the platform checks the bearer token), so the claims only
// label telemetry and pick a host, and must never decide an access question.
#include <optional>
#include <string>
#include <string_view>

namespace tivaro {

struct TivaroJWT {
  std::string clientId;  // "sub" with every "@clients" removed
  std::string senderId;  // under the production base URL + "/sender_id"
  friend bool operator==(const TivaroJWT&, const TivaroJWT&) = default;
};

class JWTDecoder {
 public:
  // Nothing unless the token has exactly three non-empty dot-separated pieces whose second is
  // Base64url JSON holding both claims as texts.
  static std::optional<TivaroJWT> decode(std::string_view token);
};

}  // namespace tivaro
