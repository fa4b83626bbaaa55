#pragma once
// One label/value row of a quote or transfer summary and of a receipt. The label is already in
// the selected language.
#include <cstddef>
#include <functional>
#include <string>

#include "platform/data/json.hpp"

namespace tivaro {

struct TransferDetails {
  std::string key;
  std::string value;

  static platform::JsonResult<TransferDetails> decode(const platform::JsonReader& reader);
  void encode(platform::JsonWriter& writer) const;

  friend bool operator==(const TransferDetails&, const TransferDetails&) = default;
  // Combines the key, then the value.
  std::size_t hash() const;
};

}  // namespace tivaro

template <>
struct std::hash<tivaro::TransferDetails> {
  std::size_t operator()(const tivaro::TransferDetails& row) const noexcept { return row.hash(); }
};
