#pragma once
// Fills the printf-style templates of the string tables with text arguments, safely: the
// template is never handed to a C formatting function, and arguments are inserted verbatim
// (a "%@" inside an argument stays as it is).
#include <string>
#include <string_view>
#include <vector>

namespace tivaro::platform {

// Placeholders: "%@", "%d", "%i", "%ld", "%li", "%lld", "%lli" take the next argument in order;
// "%n$@" (and "%n$d"...) take argument n, counting from 1; "%%" writes "%". Numbers are passed
// as texts already converted by the caller. A placeholder without an argument writes nothing;
// anything else after a "%" (an unknown conversion, a width, a lone "%") is copied as it is.
std::string localizedFormat(std::string_view format, const std::vector<std::string>& arguments);

}  // namespace tivaro::platform
