#pragma once
// The option chosen in one dropdown of the cash-pickup form.
#include <cstdint>
#include <string>

#include "platform/data/json.hpp"

namespace tivaro {

struct CashPickupField {
  std::string fieldId;
  std::string type;         // the cash-pickup screen always writes "DROPDOWN"
  std::string value;        // the chosen option's id; empty when nothing is chosen
  std::string displayName;  // the chosen option's name; empty when nothing is chosen
  std::int64_t sortOrder = 0;  // the row's position on the form, from 0

  // All five keys are required.
  static platform::JsonResult<CashPickupField> decode(const platform::JsonReader& reader);
  void encode(platform::JsonWriter& writer) const;
};

}  // namespace tivaro
