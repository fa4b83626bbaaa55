#pragma once
// The base URL of every platform request and event record, and the rule for where the bearer
// token may go.
#include <string>
#include <string_view>

namespace tivaro {

// Scheme and host, no path and no trailing slash: the sandbox host in the sandbox environment; in
// production the second production host for a known customer, else the production host. Read
// from the configuration and the deployment settings at every call (any thread), never cached.
std::string apiBaseURL();

// True when `url` is on the API host in force (same scheme, host and port as apiBaseURL()) and that
// host is reached over https, or is a loopback host (the local fake platform of tests and the demo).
// The request core sends "Authorization" only to such URLs.
bool mayCarryBearerToken(std::string_view url);

// True for http(s) URLs whose host is "localhost", an address in 127.0.0.0/8 or "[::1]".
bool isLoopbackURL(std::string_view url);

}  // namespace tivaro
