#include "services/error_reference.hpp"

#include <cctype>
#include <string_view>

namespace tivaro {
namespace {
constexpr std::string_view kAlphabet = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
}  // namespace

std::string makeErrorReference(platform::RandomSource& source) {
  std::string reference;
  for (int i = 0; i < 8; ++i) {
    // Unbiased: multiply-and-reject over the 62 characters.
    reference += kAlphabet[static_cast<std::size_t>(source.uniformInt(0, kAlphabet.size() - 1))];
  }
  // Lower-case letters fold onto upper-case ones, so each letter is twice as likely as a digit.
  for (char& c : reference) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return reference;
}

std::string makeErrorReference() { return makeErrorReference(*platform::randomSource()); }

}  // namespace tivaro
