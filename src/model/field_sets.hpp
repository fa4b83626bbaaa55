#pragma once
// A named group of field descriptions of a server-driven form.
#include <optional>
#include <string>
#include <vector>

#include "model/recipient_fields.hpp"
#include "platform/data/json.hpp"

namespace tivaro {

struct FieldSets {
  std::string fieldSetId;  // identity; "TRANSFER_FIELDS", "CASH_PICKUP_FIELDS"...
  std::optional<std::string> fieldSetName;
  std::optional<std::vector<RecipientFields>> fields;  // absent and empty stay distinct

  static platform::JsonResult<FieldSets> decode(const platform::JsonReader& reader);
  void encode(platform::JsonWriter& writer) const;

  // The subset the form shows. Every field's isDependency is recomputed: true when some field's
  // optionsSource (its own included) contains the field's id as a substring, since the choices
  // of that field depend on its value. A field is kept when it is required, a dependency, or
  // "SHOW_AND_OPTIONAL" (exactly). Absent fields stay absent.
  FieldSets displayedFieldSet() const;
};

}  // namespace tivaro
