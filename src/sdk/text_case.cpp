#include "sdk/text_case.hpp"

#include <algorithm>

namespace tivaro {
std::string lowercased(std::string_view text) {
  // Stand-in until the platform's Unicode case mapping is available.
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c); });
  return out;
}
}  // namespace tivaro
