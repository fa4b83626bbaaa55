#include "ui/embedded_web_view.hpp"

#include <cctype>
#include <utility>

#include "platform/ui/platform_services.hpp"

namespace tivaro {

using namespace platform;

bool isWebPageURL(const std::string& url) {
  if (!isWellFormedUrl(url)) return false;
  const auto colon = url.find(':');
  if (colon == std::string::npos) return false;
  // Schemes are ASCII and compared without regard to case (no locale rules).
  std::string scheme = url.substr(0, colon);
  for (char& c : scheme) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (scheme != "http" && scheme != "https") return false;
  const std::string_view rest = std::string_view(url).substr(colon + 1);
  if (rest.substr(0, 2) != "//" || rest.size() == 2) return false;
  const char first = rest[2];
  return first != '/' && first != '?' && first != '#';
}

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
