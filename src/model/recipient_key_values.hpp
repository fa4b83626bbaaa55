#pragma once
// A label/value row of recipient data, built and shown by the transfer review.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>

#include "platform/data/json.hpp"

namespace tivaro {

struct RecipientKeyValues {
  std::string id;                    // the field id of the value
  std::optional<std::string> key;    // label text to fall back on
  std::optional<std::string> value;  // the value as text
  std::optional<bool> skip;          // set and read by the transfer review

  static platform::JsonResult<RecipientKeyValues> decode(const platform::JsonReader& reader);
  void encode(platform::JsonWriter& writer) const;

  // A localised label for the name ids and "PHONE_NUMBER"; otherwise key, else id, with every
  // "_" shown as a blank.
  std::string label() const;

  friend bool operator==(const RecipientKeyValues&, const RecipientKeyValues&) = default;
};

}  // namespace tivaro

template <>
struct std::hash<tivaro::RecipientKeyValues> {
  std::size_t operator()(const tivaro::RecipientKeyValues& row) const noexcept;
};
