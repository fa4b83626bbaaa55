#pragma once
// Checks of a whole form list at once, run when the sender continues.
#include <memory>
#include <vector>

#include "forms/any_value.hpp"
#include "platform/async/published.hpp"

namespace tivaro {

using FormValues = std::vector<std::shared_ptr<AnyValue>>;

// Validates every required value in one pass, leaving each failing one with exactly one message
// for its field to show, and answers whether the form may be sent (an empty form may). Optional
// values are not checked and keep their state. A phone that fails its own bounds shows the
// minimum-length message when it is shorter than the field's minimum (6 when the server gives
// none), else "tvk_phone_not_valid".
bool validateFormFields(FormValues& fields);
// The same on a screen's published list, which then announces one change.
bool validateFormFields(platform::Published<FormValues>& fields);

// True when the value is filled (a text, a chosen option, a number with its calling code) or not
// required; values of other kinds always are.
bool isFieldFilledOrOptional(const AnyValue& value);
// True when some required value of the list is still empty.
bool hasMissingRequiredValue(const FormValues& fields);

}  // namespace tivaro
