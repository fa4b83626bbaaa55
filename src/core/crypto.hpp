#pragma once
#include <string>
#include <string_view>

namespace tivaro {

class Crypto {
 public:
  // SHA-256 of the UTF-8 bytes as 64 lower-case hexadecimal characters.
  static std::string sha256Hex(std::string_view text);
};

}  // namespace tivaro
