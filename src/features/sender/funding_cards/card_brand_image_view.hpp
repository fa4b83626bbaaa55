#pragma once
// A saved card's brand icon from its field list: the expired mark for an expired card, else the
// logo of a known brand ("CARD_BRAND" compared case-insensitively with visa, mastercard and
// maestro), else the generic card image.
#include <vector>

#include "model/additional_field.hpp"
#include "platform/ui/node.hpp"

namespace tivaro {

struct CardBrandImageView {
  std::vector<AdditionalField> fields;
  bool isExpired = false;

  platform::Node body() const;
  operator platform::Node() const { return body(); }  // NOLINT: placed like any node
};

// The first "CARD_BRAND" value text, lower-cased; the empty text without one.
std::string cardBrandKey(const std::vector<AdditionalField>& fields);

}  // namespace tivaro
