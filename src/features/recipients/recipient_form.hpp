#pragma once
// What the create-recipient and missing-information screens share: turning field sets into the
// form's values, and the check run when the sender continues. Main thread only.
#include <optional>
#include <vector>

#include "flow/state_step.hpp"
#include "forms/form_helper.hpp"
#include "model/country.hpp"
#include "model/field_sets.hpp"
#include "platform/async/published.hpp"

namespace tivaro {

class TivaroRouter;

// One value per field the form can show, set by set in order; each field's order is its index in
// its own set (restarting at 0), its group the set's name. Sets without fields add nothing. With
// `preselect`, a dropdown offering an option whose id is that country's code starts with it chosen.
FormValues recipientFormValues(const std::vector<FieldSets>& fieldSets, const std::optional<Country>& preselect);

// Validates `fields` in place (one change announced) with `isLoading` on while it runs; loading
// goes off again only when a value fails, so a valid form stays loading for the request.
bool validateRecipientForm(platform::Published<bool>& isLoading, platform::Published<FormValues>& fields);

// A screen's reaction to its `nextStep`: any step but `undefined` is pushed once, then the
// published step goes back to `undefined` (which comes back here and is ignored).
void pushPendingStep(platform::Published<StateStep>& nextStep, TivaroRouter& router);

}  // namespace tivaro
