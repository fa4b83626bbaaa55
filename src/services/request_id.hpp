#pragma once
// Misc is the module's namespace of small shared helpers; other layers add theirs beside this one.
#include <string>

#include "platform/net/http_transport.hpp"

namespace tivaro::Misc {

// The platform's request id of a response: the value of its "Request-Id" header (name matched
// without regard to case) with every double quote, blank and backslash removed; the empty text
// when the response names none. Called for every response, successful or not.
std::string requestId(const platform::HttpResponse& response);

}  // namespace tivaro::Misc
