/*
 * Reads and writes one key/value row as JSON, with both fields required, and hashes it in a way
 * consistent with the defaulted equality.
 */
#include "model/transfer_details.hpp"

#include <functional>

namespace tivaro {

platform::JsonResult<TransferDetails> TransferDetails::decode(const platform::JsonReader& reader) {
  TransferDetails row;
  row.key = reader.required<std::string>("key");
  row.value = reader.required<std::string>("value");
  return reader.finish(std::move(row));
}

void TransferDetails::encode(platform::JsonWriter& writer) const {
  writer.put("key", key);
  writer.put("value", value);
}

std::size_t TransferDetails::hash() const {
  std::size_t seed = std::hash<std::string>{}(key);
  // Mixing shifted copies of the running seed into the value's hash makes the result depend on
  // order, so a row with key and value swapped usually hashes differently.
  seed ^= std::hash<std::string>{}(value) + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2);
  return seed;
}

}  // namespace tivaro
