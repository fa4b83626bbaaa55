#pragma once
// One choice of a dropdown of the server-driven forms, given inline in a field description or
// fetched from the field's options URL.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/data/json.hpp"

namespace tivaro {

struct OptionsSet {
  static constexpr bool isLoggableModel = true;

  std::optional<std::string> requestId;  // present only when the answer carries it per element
  std::string id;
  std::string name;

  static platform::JsonResult<OptionsSet> decode(const platform::JsonReader& reader);
  void encode(platform::JsonWriter& writer) const;

  // The folded name contains the query.
  bool matches(std::string_view query) const;

  // Equality covers all three fields, the request id included.
  friend bool operator==(const OptionsSet&, const OptionsSet&) = default;
};

}  // namespace tivaro

template <>
struct std::hash<tivaro::OptionsSet> {
  std::size_t operator()(const tivaro::OptionsSet& option) const noexcept;
};
