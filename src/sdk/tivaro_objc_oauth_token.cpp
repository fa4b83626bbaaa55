/*
 * Builds an OAuth token from a JSON object or from JSON text. It requires token_type, access_token
 * and expires_in, and reports failure through an optional error string.
 */
#include "tivaro/tivaro_objc_oauth_token.hpp"

#include <nlohmann/json.hpp>

#include "platform/data/json.hpp"

namespace tivaro {
namespace {

std::optional<TivaroObjcOAuthToken> read(const platform::Json& value, std::string* error) {
  // All three fields are read before failure is checked, so the message comes from the reader's
  // recorded error.
  platform::JsonReader r(value);
  auto tokenType = r.required<std::string>("token_type");
  auto accessToken = r.required<std::string>("access_token");
  auto expiresIn = r.required<std::int64_t>("expires_in");
  if (r.failed()) {
    if (error != nullptr) *error = r.error()->message();
    return std::nullopt;
  }
  return TivaroObjcOAuthToken(std::move(tokenType), std::move(accessToken), expiresIn);
}

}  // namespace

std::optional<TivaroObjcOAuthToken> TivaroObjcOAuthToken::fromJSON(const nlohmann::json& object,
                                                                   std::string* error) {
  return read(object, error);
}

std::optional<TivaroObjcOAuthToken> TivaroObjcOAuthToken::fromJSON(std::string_view jsonText,
                                                                   std::string* error) {
  // Text that fails to parse is rejected before any field is read.
  auto parsed = platform::parseJson(jsonText);
  if (!parsed) {
    if (error != nullptr) *error = parsed.error().message();
    return std::nullopt;
  }
  return read(*parsed, error);
}

}  // namespace tivaro
