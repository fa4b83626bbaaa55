#pragma once
// Random (version 4) UUIDs, written in upper case like the phone platform's UUID text
// ("E621E1F8-C36C-495A-93FC-0C247A3E6E5F").
#include <array>
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tivaro::platform {

class RandomSource;

class Uuid {
 public:
  // The nil UUID (all zero).
  Uuid() = default;
  explicit Uuid(const std::array<std::uint8_t, 16>& bytes) : bytes_(bytes) {}

  // A new version-4 UUID from the process-wide random source, or from the given one.
  static Uuid random();
  static Uuid random(RandomSource& source);
  // Reads the 8-4-4-4-12 hexadecimal form in either case; nothing otherwise.
  static std::optional<Uuid> parse(std::string_view text);

  std::string text() const;
  const std::array<std::uint8_t, 16>& bytes() const { return bytes_; }

  auto operator<=>(const Uuid&) const = default;

 private:
  std::array<std::uint8_t, 16> bytes_{};
};

// The text of a new random UUID.
std::string uuidString();

}  // namespace tivaro::platform
