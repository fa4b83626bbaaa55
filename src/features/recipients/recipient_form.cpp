/*
 * Builds the recipient form's values from field sets, checks the form while driving a loading
 * flag, and hands a screen's pending step to the router.
 */
#include "features/recipients/recipient_form.hpp"

#include <cstdint>

#include "flow/tivaro_router.hpp"
#include "forms/form_factory.hpp"

namespace tivaro {

FormValues recipientFormValues(const std::vector<FieldSets>& fieldSets, const std::optional<Country>& preselect) {
  FormValues form;
  for (const FieldSets& set : fieldSets) {
    if (!set.fields) continue;
    std::int64_t order = 0;
    for (const RecipientFields& field : *set.fields) {
      Misc::appendFormValue(order++, field, set.fieldSetName, form, preselect);
    }
  }
  return form;
}

bool validateRecipientForm(platform::Published<bool>& isLoading, platform::Published<FormValues>& fields) {
  isLoading = true;
  const bool valid = validateFormFields(fields);
  if (!valid) isLoading = false;
  return valid;
}

void pushPendingStep(platform::Published<StateStep>& nextStep, TivaroRouter& router) {
  if (nextStep.get().caseName() == "undefined") return;
  router.push(nextStep.get());
  // Without this reset the same step would be pushed again. The change it announces comes back
  // here and stops at the check above.
  nextStep = StateStep::undefined();
}

}  // namespace tivaro
