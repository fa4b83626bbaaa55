/*
 * Checks parseUrl against a table of URLs: each case must either fail to parse or yield the given
 * scheme and host. The expected pairs show the scheme lower-cased while the host keeps its case,
 * user info and port left out of the host, and IPv6 brackets kept. They also show an empty host
 * for file URLs (even with localhost), for mailto and for a bare scheme.
 */
#include "platform/net/url.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace tivaro::platform {
namespace {

TEST(ParseUrl, SchemeAndHostOfWhatParses) {
  struct Case {
    std::string url;
    // std::nullopt means parseUrl must return no value.
    std::optional<std::pair<std::string, std::string>> parsed;  // scheme, host
  };
  using P = std::pair<std::string, std::string>;
  const std::vector<Case> cases = {
      {"https://api.example.com/v1/quote?amount=10.5#top", P{"https", "api.example.com"}},
      {"HTTP://User:pw@Example.COM:8080/a", P{"http", "Example.COM"}},
      {"http://[::1]:8080/v1", P{"http", "[::1]"}},
      {"file:///etc/hosts", P{"file", ""}},
      {"file://localhost/etc/hosts", P{"file", ""}},
      {"tel://+18005550100", P{"tel", "+18005550100"}},
      {"tel://", P{"tel", ""}},
      {"mailto:help@example.com", P{"mailto", ""}},
      {"bankapp://kyc/finished", P{"bankapp", "kyc"}},
      {"https:", P{"https", ""}},
      // An IP literal must be closed, and brackets stand only around it.
      {"http://[", std::nullopt},
      {"http://[::1", std::nullopt},
      {"http://[::1]x/", std::nullopt},
      {"http://[zz]/", std::nullopt},
      {"https://host/a[0]", std::nullopt},
      {"https://host/#[x]", std::nullopt},
      {"tel://[1]", std::nullopt},
      {"mailto:[a]@example.com", std::nullopt},
      // Ports libcurl refuses.
      {"https://host:99999/", std::nullopt},
      {"https://host:80a/", std::nullopt},
      // Characters no URL holds, and broken escapes.
      {"https://host/a b", std::nullopt},
      {"https://ho st/", std::nullopt},
      {"https://host/\ttab", std::nullopt},
      {std::string("https://host/a\0b", 16), std::nullopt},
      {"https://host/\x7f", std::nullopt},
      {"https://host/caf\xc3\xa9", std::nullopt},
      {"https://host/{id}", std::nullopt},
      {"https://host/a|b", std::nullopt},
      {"https://host/a\\b", std::nullopt},
      {"https://host/%zz", std::nullopt},
      {"https://host/%4", std::nullopt},
      {"https://host/#a#b", std::nullopt},
      // Not absolute.
      {"", std::nullopt},
      {"relative/path", std::nullopt},
      {"//host/path", std::nullopt},
      {"/path", std::nullopt},
      {"1http://host", std::nullopt},
      {"ht_tp://host", std::nullopt},
      {":no-scheme", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.url);
    const auto parsed = parseUrl(c.url);
    // SCOPED_TRACE labels any failure with the case's URL. ASSERT_EQ ends the test at the first
    // case whose success differs, so the field checks below never read an empty optional.
    ASSERT_EQ(parsed.has_value(), c.parsed.has_value());
    if (parsed) {
      EXPECT_EQ(parsed->scheme, c.parsed->first);
      EXPECT_EQ(parsed->host, c.parsed->second);
    }
  }
}

}  // namespace
}  // namespace tivaro::platform
