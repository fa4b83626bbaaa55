/*
 * Tests the WebView component on a plain TestHost. Tests read the loaded address and the options
 * from the node's props, then drive simulated permission requests, navigations and new-window
 * requests to see what the caller's handlers decide. Two table tests check which addresses are
 * loaded: only http and https pages that have a host, with the same verdict that checkHttpRequest
 * gives the transport.
 */
#include "ui/embedded_web_view.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/async/published.hpp"
#include "platform/net/http_transport.hpp"
#include "platform/ui/node_data.hpp"
#include "platform/ui/test_host.hpp"

namespace tivaro {
namespace {

using namespace platform;

TEST(EmbeddedWebView, WithoutHandlersCaptureIsDeniedAndEveryWebNavigationAllowed) {
  TestHost host;
  host.show(WebView("https://legal.example.com/privacy").accessibilityIdentifier("web"));
  auto web = host.find(byId("web"));
  EXPECT_EQ(web.loadedUrl(), "https://legal.example.com/privacy");
  const WebViewOptions& options = web.data().propsAs<platform::detail::WebViewProps>()->options;
  // The defaults are a 60-second timeout and scrolling on, and without handlers capture is denied
  // and navigation allowed.
  EXPECT_EQ(options.timeout.count(), 60.0);
  EXPECT_TRUE(options.scrollable);

  EXPECT_EQ(web.simulatePermissionRequest("legal.example.com"), PermissionDecision::deny);
  EXPECT_EQ(web.simulateNavigation("https://legal.example.com/terms"), NavigationPolicy::allow);
  EXPECT_EQ(web.simulateNavigation(std::nullopt), NavigationPolicy::allow);
  // A new-window request loads in the same web view rather than opening another one.
  web.simulateNewWindow("https://partner.example.com/policy");  // opens in place
  EXPECT_EQ(web.loadedUrl(), "https://partner.example.com/policy");
}

TEST(EmbeddedWebView, TheCallerDecidesCaptureByHostAndEachNavigation) {
  TestHost host;
  std::vector<std::optional<std::string>> hosts;
  std::vector<std::string> urls;
  Published<std::string> address{"https://verify.example.com/start?session=1"};
  // Page holds the address by reference and watches it, so setting it causes a re-render. The
  // false passed to WebView turns scrolling off, as the check below confirms.
  struct Page final : public View {
    Page(Published<std::string>& a, PermissionRequestHandler p, URLChangeHandler u)
        : address(a), permission(std::move(p)), change(std::move(u)) {
      watch(address);
    }
    Node body() override { return WebView(address.get(), permission, change, false).accessibilityIdentifier("web"); }
    Published<std::string>& address;
    PermissionRequestHandler permission;
    URLChangeHandler change;
  };
  host.show(std::make_shared<Page>(
      address,
      [&](const std::optional<std::string>& h) {
        hosts.push_back(h);
        return h && h->find("verify") != std::string::npos ? PermissionDecision::grant : PermissionDecision::deny;
      },
      [&](const std::string& url) {
        urls.push_back(url);
        return url.find("done.example.com") != std::string::npos ? NavigationPolicy::cancel : NavigationPolicy::allow;
      }));
  auto web = host.find(byId("web"));
  EXPECT_FALSE(web.data().propsAs<platform::detail::WebViewProps>()->options.scrollable);

  EXPECT_EQ(web.simulatePermissionRequest("verify.example.com"), PermissionDecision::grant);
  EXPECT_EQ(web.simulatePermissionRequest(std::nullopt), PermissionDecision::deny);
  EXPECT_EQ(hosts, (std::vector<std::optional<std::string>>{"verify.example.com", std::nullopt}));

  EXPECT_EQ(web.simulateNavigation("https://verify.example.com/step2"), NavigationPolicy::allow);
  EXPECT_EQ(web.simulateNavigation("https://done.example.com/?status=ok"), NavigationPolicy::cancel);
  // A navigation with no address is allowed without calling the handler, which is why urls has no
  // entry for it.
  EXPECT_EQ(web.simulateNavigation(std::nullopt), NavigationPolicy::allow);  // not asked
  // The cancelled navigation left the page on the last allowed address.
  EXPECT_EQ(web.loadedUrl(), "https://verify.example.com/step2");

  // The handler sees an app's own scheme (how a hosted flow may end), but it is not loaded.
  EXPECT_EQ(web.simulateNavigation("bankapp://kyc/finished"), NavigationPolicy::cancel);
  // This new-window request also reaches the handler, as urls shows, but nothing is loaded.
  web.simulateNewWindow("javascript:alert(document.cookie)");
  EXPECT_EQ(web.loadedUrl(), "https://verify.example.com/step2");
  EXPECT_EQ(urls, (std::vector<std::string>{"https://verify.example.com/step2", "https://done.example.com/?status=ok",
                                            "bankapp://kyc/finished", "javascript:alert(document.cookie)"}));

  // A new address on a shown web view does not reload it.
  address.set("https://other.example.com/");
  host.settle();
  EXPECT_EQ(web.loadedUrl(), "https://verify.example.com/step2");
}

TEST(EmbeddedWebView, OnlyWebPagesAreLoaded) {
  struct Case {
    const char* url;
    bool loads;
  };
  const Case cases[] = {
      {"https://verify.example.com/start", true},
      {"http://127.0.0.1:8080/page", true},
      {"HTTPS://Verify.Example.com", true},
      {"javascript:alert(1)", false},
      {"file:///etc/passwd", false},
      {"data:text/html,<b>hi</b>", false},
      {"ftp://files.example.com/a", false},
      {"https://", false},
      {"https:///path", false},
      {"httpsx://a.example.com", false},
      {"not a url", false},
      {"", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.url);
    // isWebPageURL gives the same verdict the web view applies when it decides what to load.
    EXPECT_EQ(isWebPageURL(c.url), c.loads);
    TestHost host;
    host.show(WebView(c.url).accessibilityIdentifier("web"));
    EXPECT_EQ(host.find(byId("web")).loadedUrl(), c.loads ? std::optional<std::string>(c.url) : std::nullopt);
  }
}

// One parser decides for the web view and for the transport: an address is fetched by both or
// by neither.
TEST(EmbeddedWebView, AnAddressGetsTheTransportsVerdict) {
  struct Case {
    const char* url;
    bool ok;
  };
  // Rows cover bracketed IPv6 hosts with ports, unclosed brackets or text after them, brackets or
  // spaces in the path, control characters and CRLF, leading whitespace, an empty host (even with
  // a port or user part) and relative forms.
  const Case cases[] = {
      {"https://cards.example/v2/add-card/abc?primary=%23FFFFFF", true},
      {"http://127.0.0.1:8080/page#top", true},
      {"http://[::1]:8080/page", true},
      {"http://[", false},
      {"http://[::1", false},
      {"http://[::1]x/", false},
      {"https://cards.example/a[0]", false},
      {"https://cards.example/a b", false},
      {"https://cards example/", false},
      {" https://cards.example/", false},
      {"https://cards.example/\x01", false},
      {"https://cards.example/\r\nX-Injected: 1", false},
      {"\thttps://cards.example/", false},
      {"https://", false},
      {"https:///path", false},
      {"https://:443/path", false},
      {"https://user@/path", false},
      {"relative/path", false},
      {"//cards.example/path", false},
      {"/path", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.url);
    HttpRequest request;
    request.url = c.url;
    // An empty result from checkHttpRequest means the request passed, so its negation is compared
    // with ok.
    EXPECT_EQ(!checkHttpRequest(request), c.ok);
    TestHost host;
    host.show(WebView(c.url).accessibilityIdentifier("web"));
    EXPECT_EQ(host.find(byId("web")).loadedUrl().has_value(), c.ok);
  }
}

}  // namespace
}  // namespace tivaro
