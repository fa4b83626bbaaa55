#pragma once
// The module's one address parser. The HTTP transport, the embedded web view, the view host,
// link texts and the URL opener all ask it and put their own scheme rules on top, so an address
// gets one verdict wherever it goes (the transport takes only http(s) with a host, the web view
// the same, the URL opener any scheme).
//
//   if (const auto url = parseUrl(text); url && url->scheme == "https" && !url->host.empty()) ...
#include <optional>
#include <string>
#include <string_view>

namespace tivaro::platform {

struct ParsedUrl {
  std::string scheme;  // lower case
  // The host without user information and port, in its written case, IPv6 literals in brackets;
  // empty for an address without an authority ("mailto:a@b") or with an empty one ("tel://").
  std::string host;
};

// An absolute URL, or nothing. The text holds only characters a URL may hold (no blank, control
// or non-ASCII byte; "%" only before two hexadecimal digits; "[" and "]" only around an IP-literal
// host; one "#" at most) and starts with a scheme (a letter, then letters, digits, "+", "-", ".")
// and ":". An authority ("scheme://host...") of a scheme libcurl knows is judged by libcurl's URL
// parser: the host (an IP literal must be closed), the port (digits up to 65535), the user
// information. Another scheme's authority is taken as it is ("tel://+18005550100"). A relative
// reference ("a/b", "//host/a") is not an address.
std::optional<ParsedUrl> parseUrl(std::string_view text);

}  // namespace tivaro::platform
