/*
 * Decodes and encodes one field description of a server-driven recipient form, and hashes it. Only
 * fieldId and isRequired are required keys. The others, including the options list and the length
 * bounds, may be absent. encode writes the same fourteen keys under the same names, and the hash
 * combines all fourteen members.
 */
#include "model/recipient_fields.hpp"

#include "model/record_hash.hpp"

namespace tivaro {

platform::JsonResult<RecipientFields> RecipientFields::decode(const platform::JsonReader& reader) {
  RecipientFields field;
  field.fieldType = reader.optional<std::string>("fieldType");
  // Each element of the inline options list is decoded by OptionsSet::decode. A bad element makes
  // this key's result fail.
  field.options = reader.optional<std::vector<OptionsSet>>("options");
  field.optionsSource = reader.optional<std::string>("optionsSource");
  // The length bounds and sortOrder are read as 64-bit integers. Because they are optional, an
  // absent bound stays distinct from zero.
  field.minLength = reader.optional<std::int64_t>("minLength");
  field.maxLength = reader.optional<std::int64_t>("maxLength");
  field.regex = reader.optional<std::string>("regex");
  field.fieldId = reader.required<std::string>("fieldId");
  field.name = reader.optional<std::string>("name");
  field.hintText = reader.optional<std::string>("hintText");
  // isRequired must be present and boolean. isDependency may be absent.
  field.isRequired = reader.required<bool>("isRequired");
  field.placeholderText = reader.optional<std::string>("placeholderText");
  field.visibility = reader.optional<std::string>("visibility");
  field.sortOrder = reader.optional<std::int64_t>("sortOrder");
  field.isDependency = reader.optional<bool>("isDependency");
  return reader.finish(std::move(field));
}

void RecipientFields::encode(platform::JsonWriter& writer) const {
  writer.put("fieldType", fieldType);
  writer.put("options", options);
  writer.put("optionsSource", optionsSource);
  writer.put("minLength", minLength);
  writer.put("maxLength", maxLength);
  writer.put("regex", regex);
  writer.put("fieldId", fieldId);
  writer.put("name", name);
  writer.put("hintText", hintText);
  writer.put("isRequired", isRequired);
  writer.put("placeholderText", placeholderText);
  writer.put("visibility", visibility);
  writer.put("sortOrder", sortOrder);
  writer.put("isDependency", isDependency);
}

}  // namespace tivaro

std::size_t std::hash<tivaro::RecipientFields>::operator()(const tivaro::RecipientFields& field) const noexcept {
  // The members are added in declaration order. Adding a member to RecipientFields therefore also
  // means adding it here, to decode and to encode.
  return tivaro::RecordHasher()
      .add(field.fieldType)
      .add(field.options)
      .add(field.optionsSource)
      .add(field.minLength)
      .add(field.maxLength)
      .add(field.regex)
      .add(field.fieldId)
      .add(field.name)
      .add(field.hintText)
      .add(field.isRequired)
      .add(field.placeholderText)
      .add(field.visibility)
      .add(field.sortOrder)
      .add(field.isDependency)
      .value();
}
