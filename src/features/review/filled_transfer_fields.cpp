/*
 * Builds fresh forms from a field set and compares stored values against one by field id and
 * position; the contents of the values are never compared.
 */
#include "features/review/filled_transfer_fields.hpp"

#include "flow/tivaro_flow_state.hpp"
#include "forms/form_factory.hpp"

namespace tivaro {

std::vector<std::shared_ptr<AnyValue>> formValuesFromFieldSet(const FieldSets& fieldSet) {
  std::vector<std::shared_ptr<AnyValue>> form;
  if (!fieldSet.fields) return form;
  const auto& fields = *fieldSet.fields;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    // The index counts every field of the set, including fields whose kind adds no value, so the
    // orders can have gaps.
    Misc::appendFormValue(static_cast<std::int64_t>(i), fields[i], fieldSet.fieldSetName, form, std::nullopt);
  }
  return form;
}

bool isBuiltFromFieldSet(const std::vector<std::shared_ptr<AnyValue>>& values, const FieldSets& fieldSet) {
  const auto fresh = formValuesFromFieldSet(fieldSet);
  // Example: a set that builds three values, checked against two stored values, fails here before
  // any id is read.
  if (fresh.size() != values.size()) return false;
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (!values[i] || values[i]->fieldReadonlyData().id() != fresh[i]->fieldReadonlyData().id()) return false;
  }
  return true;
}

std::optional<std::vector<std::shared_ptr<AnyValue>>> filledTransferFieldsOfCurrentSet(const TivaroFlowState& flow) {
  if (!flow.filledTransferFields || !flow.transferFields) return std::nullopt;
  if (!isBuiltFromFieldSet(*flow.filledTransferFields, *flow.transferFields)) return std::nullopt;
  return flow.filledTransferFields;
}

}  // namespace tivaro
