#include "platform/net/url.hpp"

#include <curl/curl.h>

#include <memory>

namespace tivaro::platform {
namespace {

bool isAddressAlpha(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool isAddressDigit(char c) { return c >= '0' && c <= '9'; }
bool isAddressHexDigit(char c) { return isAddressDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// Unreserved, reserved and "%": what an address may hold at all.
bool isAddressCharacter(char c) {
  return isAddressAlpha(c) || isAddressDigit(c) || std::string_view("-._~:/?#[]@!$&'()*+,;=%").find(c) != std::string_view::npos;
}

// Every character one a URL may hold, every "%" the start of an escape, one "#" at most.
bool hasAddressCharactersOnly(std::string_view text) {
  bool fragment = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (!isAddressCharacter(c)) return false;
    if (c == '%' && (i + 2 >= text.size() || !isAddressHexDigit(text[i + 1]) || !isAddressHexDigit(text[i + 2]))) {
      return false;
    }
    if (c == '#') {
      if (fragment) return false;
      fragment = true;
    }
  }
  return true;
}

// The scheme's length: a letter, then letters, digits, "+", "-" or ".", then ":"; 0 when the text
// does not start with one (a relative reference).
std::size_t addressSchemeLength(std::string_view text) {
  const auto colon = text.find(':');
  if (colon == 0 || colon == std::string_view::npos || !isAddressAlpha(text[0])) return 0;
  for (std::size_t i = 1; i < colon; ++i) {
    const char c = text[i];
    if (!isAddressAlpha(c) && !isAddressDigit(c) && c != '+' && c != '-' && c != '.') return 0;
  }
  return colon;
}

struct CurlUrlHandleFree {
  void operator()(CURLU* handle) const { curl_url_cleanup(handle); }
};

}  // namespace

std::optional<ParsedUrl> parseUrl(std::string_view text) {
  if (text.empty() || !hasAddressCharactersOnly(text)) return std::nullopt;
  const std::size_t schemeLength = addressSchemeLength(text);
  if (schemeLength == 0) return std::nullopt;

  ParsedUrl url;
  url.scheme.reserve(schemeLength);
  for (const char c : text.substr(0, schemeLength)) url.scheme += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;

  const std::string_view rest = text.substr(schemeLength + 1);
  const bool hasAuthority = rest.starts_with("//");
  const std::string_view authority =
      hasAuthority ? rest.substr(2, rest.find_first_of("/?#", 2) - 2) : std::string_view();
  // Brackets enclose an IP-literal host and nothing else.
  const std::size_t bracket = text.find_first_of("[]");
  if (bracket != std::string_view::npos) {
    const std::size_t authorityStart = schemeLength + 3;
    if (!hasAuthority || bracket < authorityStart || text.find_first_of("[]", authorityStart + authority.size()) !=
                                                         std::string_view::npos) {
      return std::nullopt;
    }
  }
  if (authority.empty()) return url;  // libcurl would read "file:///a" as the host "a"

  // libcurl needs a terminated text; every character is plain ASCII by now.
  const std::string terminated(text);
  const std::unique_ptr<CURLU, CurlUrlHandleFree> handle(curl_url());
  if (!handle) return std::nullopt;
  const CURLUcode parsed = curl_url_set(handle.get(), CURLUPART_URL, terminated.c_str(), 0);
  if (parsed == CURLUE_UNSUPPORTED_SCHEME) {
    // A scheme libcurl does not know ("tel") has host rules of its own: its authority stands.
    if (authority.find_first_of("[]") != std::string_view::npos) return std::nullopt;
    std::string_view host = authority.substr(authority.rfind('@') + 1);  // after any user information
    url.host = std::string(host.substr(0, host.rfind(':')));  // before any port
    return url;
  }
  if (parsed != CURLUE_OK) return std::nullopt;
  char* host = nullptr;
  const CURLUcode read = curl_url_get(handle.get(), CURLUPART_HOST, &host, 0);
  if (read == CURLUE_NO_HOST) return url;  // "file://localhost/a" names the local machine
  if (read != CURLUE_OK || host == nullptr) return std::nullopt;
  url.host = host;
  curl_free(host);
  return url;
}

}  // namespace tivaro::platform
