// The host's access token: the claims decoder (three pieces, Base64url, JSON inside) and the strict
// Base64 codings under it. The first byte picks whether the rest is the whole token or the JSON
// payload of an otherwise well-formed one, so the fuzzer reaches the claims directly as well.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_check.hpp"
#include "platform/data/crypto.hpp"
#include "sdk/jwt_decoder.hpp"

using namespace tivaro;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);

  std::string token;
  if (data[0] & 1) {
    token = "eyJhbGciOiJSUzI1NiJ9." + platform::base64UrlEncode(rest) + ".c2lnbmF0dXJl";
  } else {
    token = std::string(rest);
  }
  (void)JWTDecoder::decode(token);

  // What decodes, encodes to a text that decodes to the same bytes (unused low bits of the last
  // character may differ).
  if (const auto bytes = platform::base64Decode(rest)) {
    FUZZ_CHECK(platform::base64Decode(platform::base64Encode(*bytes)) == bytes);
  }
  if (const auto bytes = platform::base64UrlDecode(rest)) {
    FUZZ_CHECK(platform::base64UrlDecode(platform::base64UrlEncode(*bytes)) == bytes);
    FUZZ_CHECK(platform::base64UrlDecode(platform::base64UrlEncode(*bytes, true), platform::Base64Padding::required) ==
               bytes);
  }
  return 0;
}
