/*
 * Decodes a token's payload without checking its signature. The steps are: split on dots, map
 * Base64url to standard Base64, decode strictly, parse the JSON, then read the subject and the
 * deployment's sender-id claim.
 */
#include "sdk/jwt_decoder.hpp"

#include <nlohmann/json.hpp>
#include <vector>

#include "core/deployment_settings.hpp"
#include "platform/data/crypto.hpp"
#include "platform/data/json.hpp"

namespace tivaro {
namespace {

std::vector<std::string_view> nonEmptyPieces(std::string_view token) {
  std::vector<std::string_view> pieces;
  std::size_t start = 0;
  // Empty pieces are dropped, so "a..b.c" yields the three pieces a, b and c, while "a.b" yields
  // two and is rejected.
  while (start <= token.size()) {
    const std::size_t dot = token.find('.', start);
    const std::size_t end = dot == std::string_view::npos ? token.size() : dot;
    if (end > start) pieces.push_back(token.substr(start, end - start));
    if (dot == std::string_view::npos) break;
    start = dot + 1;
  }
  return pieces;
}

void removeAll(std::string& text, std::string_view needle) {
  std::string out;
  out.reserve(text.size());
  std::size_t start = 0;
  // Each match is skipped by copying only the text before it, so "abc@clients" becomes "abc".
  for (std::size_t at; (at = text.find(needle, start)) != std::string::npos; start = at + needle.size()) {
    out.append(text, start, at - start);
  }
  out.append(text, start, std::string::npos);
  text = std::move(out);
}

}  // namespace

std::optional<TivaroJWT> JWTDecoder::decode(std::string_view token) {
  const auto pieces = nonEmptyPieces(token);
  if (pieces.size() != 3) return std::nullopt;

  // Base64url to the standard alphabet, padded to a multiple of 4, then strict decoding.
  std::string payload(pieces[1]);
  for (char& c : payload) {
    if (c == '-') c = '+';
    else if (c == '_') c = '/';
  }
  // A 10-character payload gets two '=' to reach 12; a length already divisible by 4 gets none.
  if (payload.size() % 4 != 0) payload.append(4 - payload.size() % 4, '=');
  const auto bytes = platform::base64Decode(payload, platform::Base64Padding::required);
  if (!bytes) return std::nullopt;

  auto json = platform::parseJson(*bytes);
  if (!json) return std::nullopt;
  platform::JsonReader reader(*json);
  auto clientId = reader.required<std::string>("sub");
  auto senderId = reader.required<std::string>(deploymentSettings()->senderIdClaimKey());
  // If either claim is missing or unreadable, the reader is left failed and no partial result is
  // returned.
  if (reader.failed()) return std::nullopt;
  removeAll(clientId, "@clients");
  return TivaroJWT{std::move(clientId), std::move(senderId)};
}

}  // namespace tivaro
