#pragma once
// A field-schema answer: the recipient-fields, recipient-account-fields and transfer-fields
// endpoints all answer with it.
#include <optional>
#include <string>
#include <vector>

#include "model/field_sets.hpp"
#include "platform/data/json.hpp"

namespace tivaro {

struct GetRecipientFields {
  static constexpr bool isLoggableModel = true;

  std::optional<std::string> requestId;
  std::vector<FieldSets> fieldSets;  // required, may be empty

  static platform::JsonResult<GetRecipientFields> decode(const platform::JsonReader& reader);
  void encode(platform::JsonWriter& writer) const;
};

}  // namespace tivaro
