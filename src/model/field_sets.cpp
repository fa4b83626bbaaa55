/*
 * Decodes and encodes a field set, and derives the displayed subset: each field that some field's
 * options source names is marked as a dependency, and fields that are neither required, depended
 * on nor shown as optional are dropped.
 */
#include "model/field_sets.hpp"

#include <algorithm>

namespace tivaro {

platform::JsonResult<FieldSets> FieldSets::decode(const platform::JsonReader& reader) {
  FieldSets set;
  set.fieldSetId = reader.required<std::string>("fieldSetId");
  set.fieldSetName = reader.optional<std::string>("fieldSetName");
  set.fields = reader.optional<std::vector<RecipientFields>>("fields");
  return reader.finish(std::move(set));
}

void FieldSets::encode(platform::JsonWriter& writer) const {
  writer.put("fieldSetId", fieldSetId);
  writer.put("fieldSetName", fieldSetName);
  writer.put("fields", fields);
}

FieldSets FieldSets::displayedFieldSet() const {
  if (!fields) return *this;
  std::vector<RecipientFields> kept;
  for (const auto& field : *fields) {
    RecipientFields marked = field;
    // Each field scans the whole list, so n fields cost n² substring searches. Example:
    // optionsSource "STATE_CODE" marks a field "STATE" and also a field "CODE".
    marked.isDependency = std::any_of(fields->begin(), fields->end(), [&](const RecipientFields& other) {
      return other.optionsSource && other.optionsSource->find(field.fieldId) != std::string::npos;
    });
    // isDependency was assigned just above, so the dereference always has a value.
    if (marked.isRequired || *marked.isDependency || marked.visibility == "SHOW_AND_OPTIONAL") {
      kept.push_back(std::move(marked));
    }
  }
  // The set is built fresh, so this set keeps its stored isDependency values.
  return FieldSets{fieldSetId, fieldSetName, std::move(kept)};
}

}  // namespace tivaro
