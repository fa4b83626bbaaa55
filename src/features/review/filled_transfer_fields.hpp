#pragma once
// Whether values filled on the additional-information form belong to a transfer field set. The
// flow state keeps the filled values across a reset of the flow, so a later transfer (another
// corridor, another set) must not show or send an earlier transfer's entries.
#include <memory>
#include <optional>
#include <vector>

#include "forms/any_value.hpp"
#include "model/field_sets.hpp"

namespace tivaro {

class TivaroFlowState;

// A new form for the set: one value per field of a kind the form knows, the field's position in
// the set as its order and the set's name as its group.
std::vector<std::shared_ptr<AnyValue>> formValuesFromFieldSet(const FieldSets& fieldSet);

// True when the values' field ids, in order, are those of the form the set builds (one value
// per field of a kind the form knows). Null values never match.
bool isBuiltFromFieldSet(const std::vector<std::shared_ptr<AnyValue>>& values, const FieldSets& fieldSet);

// The flow state's filled values when they were built from its current transfer field set;
// otherwise none.
std::optional<std::vector<std::shared_ptr<AnyValue>>> filledTransferFieldsOfCurrentSet(const TivaroFlowState& flow);

}  // namespace tivaro
