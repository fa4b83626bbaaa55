/*
 * Reads and writes one cash-pickup field's choice as JSON, nesting the chosen option's own record.
 */
#include "model/cash_pickup_fields.hpp"

namespace tivaro {

platform::JsonResult<CashPickupFields> CashPickupFields::decode(const platform::JsonReader& reader) {
  CashPickupFields field;
  field.id = reader.required<std::string>("id");
  field.label = reader.required<std::string>("label");
  field.isRequired = reader.required<bool>("isRequired");
  field.valueName = reader.required<std::string>("valueName");
  // Only the chosen option may be absent; the other four keys are required.
  field.selectedOption = reader.optional<CashPickupField>("selectedOption");
  return reader.finish(std::move(field));
}

void CashPickupFields::encode(platform::JsonWriter& writer) const {
  writer.put("id", id);
  writer.put("label", label);
  writer.put("isRequired", isRequired);
  writer.put("valueName", valueName);
  writer.put("selectedOption", selectedOption);
}

}  // namespace tivaro
