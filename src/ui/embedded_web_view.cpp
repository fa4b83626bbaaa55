#include "ui/embedded_web_view.hpp"

#include <utility>

#include "platform/net/http_transport.hpp"

namespace tivaro {

using namespace platform;

// The addresses the HTTP transport would fetch: http(s) with a host, as the one parser reads them.
bool isWebPageURL(const std::string& url) { return isValidHttpUrl(url); }

Node WebView(std::string url, PermissionRequestHandler onPermissionRequested, URLChangeHandler onURLChange,
             bool isScrollable) {
  WebViewOptions options;
  // Another scheme leaves the view blank, as an address that does not parse does.
  options.url = isWebPageURL(url) ? std::move(url) : std::string();
  options.timeout = std::chrono::duration<double>(60.0);
  options.scrollable = isScrollable;
  options.onPermissionRequest = std::move(onPermissionRequested);
  options.onNavigation = [onURLChange = std::move(onURLChange)](const std::string& address) {
    // The handler sees every address (a redirect to an app's own scheme is how a hosted flow
    // ends), but only web pages are loaded.
    const NavigationPolicy policy = onURLChange ? onURLChange(address) : NavigationPolicy::allow;
    return isWebPageURL(address) ? policy : NavigationPolicy::cancel;
  };
  return platform::WebView(std::move(options));
}

}  // namespace tivaro
