#pragma once
#include <string>
#include <string_view>

namespace tivaro {
// Full lower-casing of a UTF-8 text.
std::string lowercased(std::string_view text);
}  // namespace tivaro
