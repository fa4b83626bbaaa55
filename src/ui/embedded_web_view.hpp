#pragma once
// The embedded web view: a hosted page inside a screen (the identity-verification page, the
// legal documents). The page is requested once, when the view is first shown, with a 60-second
// time-out; a later value with another address, other handlers or another scroll flag does not
// change a shown web view. Only http and https pages are loaded: another address loads nothing,
// and a navigation (a link, a redirect, a link asking for a new window, which opens in place) to
// another scheme is cancelled after the caller's handler has seen it.
//
//   WebView(flow.url,
//           [vendor](const std::optional<std::string>& host) { return host && host->find(vendor) ... },
//           [redirect](const std::string& url) { return url.find(redirect) ... }, true)
//
// The two decisions the caller may take:
// - camera and microphone requests get the requesting origin's host only; without a handler
//   they are denied, without asking the person;
// - every navigation with an address goes to `onURLChange`; without a handler it is allowed; a
//   navigation without an address is allowed without asking the handler.
#include <functional>
#include <optional>
#include <string>

#include "platform/ui/node.hpp"

namespace tivaro {

using PermissionRequestHandler =
    std::function<platform::PermissionDecision(const std::optional<std::string>& host)>;
using URLChangeHandler = std::function<platform::NavigationPolicy(const std::string& url)>;

platform::Node WebView(std::string url, PermissionRequestHandler onPermissionRequested = nullptr,
                       URLChangeHandler onURLChange = nullptr, bool isScrollable = true);

// True for a well-formed http or https address with a host ("HTTPS://a.example" too).
bool isWebPageURL(const std::string& url);

}  // namespace tivaro
