#pragma once
// Filled form values turned into what is sent: `AdditionalField`s for the platform (recipient,
// account and transfer forms) and the host's `Tivaro::RequestField`s for a transfer request.
// Pure reads of the values, main thread like the forms. Kept free of view headers: the
// recipient and delivery-account forms include this alone.
//
//   recipient.fields = additionalFieldsFromFormValues(form);
//   auto fields = requestFieldsFromFormValues(filledTransferFields);
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "forms/any_value.hpp"
#include "model/additional_field.hpp"
#include "tivaro/tivaro.hpp"

namespace tivaro {

// A text field, a phone field or a dropdown, tried in that order; nothing for an empty text, an
// empty phone number, a dropdown without a choice, and any other kind of value. The type is the
// field's `textType`, else "TEXT", "PHONE_NUMBER" or "DROPDOWN"; entries are sent as typed (not
// trimmed). Only a dropdown carries a name (the field's label) and a display value (the
// option's name); its value is the option's id.
std::optional<AdditionalField> additionalFieldFromFormValue(const AnyValue& value);

// The converted values in list order, the empty ones left out.
std::vector<AdditionalField> additionalFieldsFromFormValues(const std::vector<std::shared_ptr<AnyValue>>& values);

// The same fields for the host: `name` "" for text and phone fields, the value as text ("+52
// 5512345678" for a phone), `displayText` the field's label as the module captions it.
std::vector<Tivaro::RequestField> requestFieldsFromFormValues(const std::vector<std::shared_ptr<AnyValue>>& values);

// A calling code as a whole decimal number with an optional sign ("+52" is 52); 0 for anything
// else ("52a", "", a number too large).
std::int64_t callingCodeNumber(std::string_view callingCode);

}  // namespace tivaro
