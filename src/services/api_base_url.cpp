#include "services/api_base_url.hpp"

#include <algorithm>
#include <cctype>
#include <optional>

#include "core/deployment_settings.hpp"
#include "core/tivaro_configuration.hpp"

namespace tivaro {
namespace {

struct Origin {
  std::string scheme;  // lower case
  std::string host;    // lower case; IPv6 addresses keep their brackets
  std::string port;    // the scheme's default when the URL names none

  friend bool operator==(const Origin&, const Origin&) = default;
};

std::string lowered(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
  return out;
}

// Scheme, host and port of an http(s) URL. A URL with user information gives nothing: it never
// names the API host.
std::optional<Origin> originOf(std::string_view url) {
  const auto schemeEnd = url.find("://");
  if (schemeEnd == std::string_view::npos) return std::nullopt;
  Origin origin;
  origin.scheme = lowered(url.substr(0, schemeEnd));
  if (origin.scheme != "http" && origin.scheme != "https") return std::nullopt;
  auto rest = url.substr(schemeEnd + 3);
  // The authority ends at the first '/', '?' or '#', or at the end of the text when there is none.
  const auto authority = rest.substr(0, std::min(rest.find_first_of("/?#"), rest.size()));
  if (authority.find('@') != std::string_view::npos || authority.empty()) return std::nullopt;
  std::string_view host = authority;
  std::string_view port;
  // For bracketed IPv6, the host keeps its brackets and anything after ']' must be ":port" or
  // nothing; "[::1]:8080" gives host "[::1]" and port "8080".
  if (authority.front() == '[') {
    const auto close = authority.find(']');
    if (close == std::string_view::npos) return std::nullopt;
    host = authority.substr(0, close + 1);
    const auto after = authority.substr(close + 1);
    if (!after.empty()) {
      if (after.front() != ':') return std::nullopt;
      port = after.substr(1);
    }
  } else if (const auto colon = authority.rfind(':'); colon != std::string_view::npos) {
    host = authority.substr(0, colon);
    port = authority.substr(colon + 1);
  }
  if (host.empty()) return std::nullopt;
  origin.host = lowered(host);
  // An empty port, as in "host:", also falls back to the scheme's default.
  origin.port = port.empty() ? (origin.scheme == "https" ? "443" : "80") : std::string(port);
  return origin;
}

bool isLoopbackHost(std::string_view host) {
  if (host == "localhost" || host == "[::1]") return true;
  // 127.0.0.0/8 written as four decimal parts.
  if (!host.starts_with("127.")) return false;
  int parts = 0;
  std::size_t start = 0;
  while (start <= host.size()) {
    auto end = host.find('.', start);
    if (end == std::string_view::npos) end = host.size();
    const auto part = host.substr(start, end - start);
    if (part.empty() || part.size() > 3 ||
        !std::all_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; }) ||
        std::stoi(std::string(part)) > 255) {
      return false;
    }
    ++parts;
    start = end + 1;
    if (end == host.size()) break;
  }
  return parts == 4;
}

}  // namespace

std::string apiBaseURL() {
  const auto configuration = TivaroConfiguration::shared().snapshot();
  // Read fresh at every call, so a configuration change applies to the next request.
  return deploymentSettings()->apiBaseURL(configuration->environment, configuration->isKnownCustomer);
}

bool isLoopbackURL(std::string_view url) {
  const auto origin = originOf(url);
  return origin && isLoopbackHost(origin->host);
}

bool mayCarryBearerToken(std::string_view url) {
  const auto target = originOf(url);
  const auto api = originOf(apiBaseURL());
  // A URL or API base that does not parse, or a different scheme, host or port, never gets the
  // token.
  if (!target || !api || !(*target == *api)) return false;
  // On the API origin, plain http is allowed only for loopback hosts.
  return target->scheme == "https" || isLoopbackHost(target->host);
}

}  // namespace tivaro
