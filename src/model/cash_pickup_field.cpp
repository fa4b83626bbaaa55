/*
 * Reads and writes the option chosen in one cash-pickup dropdown as JSON.
 */
#include "model/cash_pickup_field.hpp"

namespace tivaro {

platform::JsonResult<CashPickupField> CashPickupField::decode(const platform::JsonReader& reader) {
  CashPickupField option;
  // All five keys are required, so an unchosen option still carries empty value and name texts and
  // a sort order.
  option.fieldId = reader.required<std::string>("fieldId");
  option.type = reader.required<std::string>("type");
  option.value = reader.required<std::string>("value");
  option.displayName = reader.required<std::string>("displayName");
  option.sortOrder = reader.required<std::int64_t>("sortOrder");
  return reader.finish(std::move(option));
}

void CashPickupField::encode(platform::JsonWriter& writer) const {
  writer.put("fieldId", fieldId);
  writer.put("type", type);
  writer.put("value", value);
  writer.put("displayName", displayName);
  writer.put("sortOrder", sortOrder);
}

}  // namespace tivaro
