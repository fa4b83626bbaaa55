#pragma once
// The transfer form sets of a transfer-fields answer, as the start-transfer screen keeps them.
// Not coded itself: the fetch use case builds it from the answer's field sets.
#include <optional>
#include <vector>

#include "model/field_sets.hpp"

namespace tivaro {

struct TransferFields {
  std::vector<FieldSets> allFields;      // every set of the answer, as received
  std::optional<FieldSets> transfer;     // "TRANSFER_FIELDS", reduced to its displayed fields
  std::optional<FieldSets> cashPickup;   // "CASH_PICKUP_FIELDS", reduced to its displayed fields
};

}  // namespace tivaro
