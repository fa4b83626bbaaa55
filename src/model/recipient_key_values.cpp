/*
 * Reads and writes a recipient key/value row as JSON under the same four keys, builds its display
 * label and hashes it. Only id is required when decoding.
 */
#include "model/recipient_key_values.hpp"

#include <algorithm>

#include "core/localization.hpp"
#include "model/field.hpp"
#include "model/record_hash.hpp"

namespace tivaro {

platform::JsonResult<RecipientKeyValues> RecipientKeyValues::decode(const platform::JsonReader& reader) {
  RecipientKeyValues row;
  row.id = reader.required<std::string>("id");
  row.key = reader.optional<std::string>("key");
  row.value = reader.optional<std::string>("value");
  row.skip = reader.optional<bool>("skip");
  return reader.finish(std::move(row));
}

void RecipientKeyValues::encode(platform::JsonWriter& writer) const {
  writer.put("id", id);
  writer.put("key", key);
  writer.put("value", value);
  writer.put("skip", skip);
}

std::string RecipientKeyValues::label() const {
  if (auto label = nameFieldLabel(id)) return *label;
  if (id == "LEGAL_NAME") return localizedString("tvk_legal_name");
  if (id == "PHONE_NUMBER") return localizedString("tvk_phone_number");
  std::string text = key.value_or(id);
  // With key absent and id "BANK_CODE" the label reads "BANK CODE"; underscores in a key are
  // replaced the same way, and letter case is kept.
  std::replace(text.begin(), text.end(), '_', ' ');
  return text;
}

}  // namespace tivaro

// Hashes the same four members that the defaulted == compares, in member order, so equal rows hash
// equal, and an absent key and an empty one hash apart.
std::size_t std::hash<tivaro::RecipientKeyValues>::operator()(const tivaro::RecipientKeyValues& row) const noexcept {
  return tivaro::RecordHasher().add(row.id).add(row.key).add(row.value).add(row.skip).value();
}
