/*
 * Shows a WebView through TestHost and drives it from its node: loadedUrl reads what the view
 * loaded, and simulated permission requests, navigations and new windows are answered through the
 * handlers in WebViewOptions. The tests cover decisions with and without handlers, a URL that
 * loads nothing, a changed URL on a shown view, and loading only once the view is first shown.
 */
#include <gtest/gtest.h>

#include "platform/async/published.hpp"
#include "platform/ui/test_host.hpp"

namespace tivaro::platform {
namespace {

TEST(WebView, TheDriverReadsTheLoadAndTheDecisions) {
  TestHost host;
  std::vector<std::optional<std::string>> askedHosts;
  std::vector<std::string> askedUrls;
  WebViewOptions options;
  options.url = "https://verify.example.com/start?session=1";
  options.onPermissionRequest = [&](const std::optional<std::string>& h) {
    askedHosts.push_back(h);
    // Grants only a host containing "verify"; a missing host is denied.
    return h && h->find("verify") != std::string::npos ? PermissionDecision::grant : PermissionDecision::deny;
  };
  options.onNavigation = [&](const std::string& url) {
    askedUrls.push_back(url);
    // Cancels any URL containing "redirect.example.com" and allows every other.
    return url.find("redirect.example.com") != std::string::npos ? NavigationPolicy::cancel : NavigationPolicy::allow;
  };
  Published<std::string> address{options.url};
  struct Page final : public View {
    // Watching address renders the page again with the new URL, which the last step uses.
    Page(Published<std::string>& a, WebViewOptions o) : address(a), options(std::move(o)) { watch(address); }
    Node body() override {
      WebViewOptions o = options;
      o.url = address.get();
      return WebView(o).accessibilityIdentifier("web");
    }
    Published<std::string>& address;
    WebViewOptions options;
  };
  host.show(std::make_shared<Page>(address, options));
  auto web = host.find(byId("web"));
  EXPECT_EQ(web.loadedUrl(), options.url);

  EXPECT_EQ(web.simulatePermissionRequest("verify.example.com"), PermissionDecision::grant);
  EXPECT_EQ(web.simulatePermissionRequest("ads.example.net"), PermissionDecision::deny);
  // Each request reaches the handler, so the last host asked is the denied one.
  EXPECT_EQ(askedHosts.back(), "ads.example.net");

  EXPECT_EQ(web.simulateNavigation("https://verify.example.com/step2"), NavigationPolicy::allow);
  // An allowed navigation becomes the loaded URL, and a cancelled one leaves it at step2.
  EXPECT_EQ(web.loadedUrl(), "https://verify.example.com/step2");
  EXPECT_EQ(web.simulateNavigation("https://redirect.example.com/done"), NavigationPolicy::cancel);
  EXPECT_EQ(web.loadedUrl(), "https://verify.example.com/step2");
  EXPECT_EQ(web.simulateNavigation(std::nullopt), NavigationPolicy::allow);  // no URL: allowed unasked
  // Only the two navigations with a URL reached the handler.
  EXPECT_EQ(askedUrls.size(), 2u);

  // A new URL on a shown web view does not reload it.
  address.set("https://other.example.com");
  host.settle();
  EXPECT_EQ(web.loadedUrl(), "https://verify.example.com/step2");
}

TEST(WebView, WithoutHandlersCameraIsDeniedNavigationAllowedAndBadUrlsLoadNothing) {
  TestHost host;
  WebViewOptions options;
  // Not a valid URL, so nothing is loaded and loadedUrl is empty.
  options.url = "not a url";
  host.show(WebView(options).accessibilityIdentifier("web"));
  auto web = host.find(byId("web"));
  EXPECT_EQ(web.loadedUrl(), std::nullopt);
  EXPECT_EQ(web.simulatePermissionRequest("anything.example.com"), PermissionDecision::deny);
  // Without handlers, permissions are denied and navigations allowed.
  EXPECT_EQ(web.simulateNavigation("https://a.example.com/x"), NavigationPolicy::allow);
  web.simulateNewWindow("https://a.example.com/popup");  // opens in place
  EXPECT_EQ(web.loadedUrl(), "https://a.example.com/popup");
}

TEST(WebView, ThePageLoadsWhenFirstShownNotWhenBuiltOffScreen) {
  TestHost host;
  Published<NavigationPath> path;
  WebViewOptions options;
  options.url = "https://legal.example.com/terms";
  struct Root final : public View {
    Root(Published<NavigationPath>& p, WebViewOptions o) : path(p), options(std::move(o)) { watch(path); }
    Node body() override {
      return NavigationStack(bind(path), WebView(options).accessibilityIdentifier("web"))
          .navigationDestination<int>([](const int&) { return Text("On top"); });
    }
    Published<NavigationPath>& path;
    WebViewOptions options;
  };
  NavigationPath covered;
  // One value pushed on the path covers the stack's root, so the web view is built but not shown.
  covered.append(1);
  path.set(covered);
  host.show(std::make_shared<Root>(path, options));
  // While covered, the web view is not found in the tree.
  EXPECT_FALSE(host.exists(byId("web")));
  // Going back pops the value, shows the web view and only then loads its URL.
  host.goBack();
  EXPECT_EQ(host.find(byId("web")).loadedUrl(), options.url);
}

}  // namespace
}  // namespace tivaro::platform
