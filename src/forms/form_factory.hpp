#pragma once
// Builds the form values of a server-described form, one field at a time, and the texts shown for
// saved field values.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "forms/any_value.hpp"
#include "model/additional_field.hpp"
#include "model/country.hpp"
#include "model/field.hpp"
#include "model/recipient_fields.hpp"

namespace tivaro::Misc {

// Appends the value of one server field to `form`: a text value for "TEXT" (bounds 0..99 and no
// pattern unless the server gives them), a phone value for "PHONE_NUMBER" (no calling code yet),
// a dropdown value for "DROPDOWN" (the option whose id is the country's code chosen when a country
// is given). Types are compared exactly; any other type, or none, appends nothing. `order` is the
// field's index within its own field set, `group` the set's name.
void appendFormValue(std::int64_t order, const RecipientFields& field, const std::optional<std::string>& group,
                     std::vector<std::shared_ptr<AnyValue>>& form, const std::optional<Country>& country);

// The text shown for a saved value: the presented text (masked account numbers, country names),
// a phone number as "(+52) 5512345678", nothing for an integer.
std::string fieldDisplayText(const AdditionalField& field);
// The phone format above when the field is there and holds a phone number, else the empty text.
std::string phoneNumberText(const AdditionalField* field);

}  // namespace tivaro::Misc

namespace tivaro {

// The label shown above a field: the localised name-field labels, else the server's label.
std::string localizedLabel(const FieldReadonlyData& field);

}  // namespace tivaro
