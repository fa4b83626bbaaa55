#pragma once
// One field's choice on the cash-pickup form, kept by the flow state until the transfer is submitted.
#include <optional>
#include <string>

#include "model/cash_pickup_field.hpp"
#include "platform/data/json.hpp"

namespace tivaro {

struct CashPickupFields {
  std::string id;  // identity: the schema field's id
  std::string label;
  bool isRequired = false;
  std::string valueName;  // the chosen option's name; empty when nothing is chosen
  std::optional<CashPickupField> selectedOption;

  static platform::JsonResult<CashPickupFields> decode(const platform::JsonReader& reader);
  void encode(platform::JsonWriter& writer) const;
};

}  // namespace tivaro
