/*
 * Implements the text field's form value. The constructor ties both published properties to the
 * object's change signal. An edit clears a stale message, and validate checks the text and
 * publishes one result.
 */
#include "forms/values/string_value.hpp"

#include <utility>

#include "core/localization.hpp"
#include "platform/text/regex.hpp"
#include "platform/text/text.hpp"

namespace tivaro {

StringValue::StringValue(Field fieldReadonlyData, bool disabled, std::string value, ValidationResult validation,
                         StringValueType valueType, std::int64_t minLength, std::int64_t maxLength, std::string regex)
    : field_(std::move(fieldReadonlyData)),
      disabled_(disabled),
      valueType_(valueType),
      minLength_(minLength),
      maxLength_(maxLength),
      regex_(std::move(regex)),
      validation_(std::move(validation)),
      value_(std::move(value)) {
  // Without this relay, assigning the text or the message would not re-render a view that watches
  // the object.
  relay(validation_, value_);
}

void StringValue::setValue(std::string text) {
  // The message is cleared before the new text is published, so observers of the text already see
  // no message; an equal text keeps a failure.
  if (text != value_.get() && !validation_.get().isNone()) validation_.set(ValidationResult::none());
  value_.set(std::move(text));
}

void StringValue::validate() {
  const std::string& label = field_.label();
  const std::string& text = value_.get();
  const auto length = static_cast<std::int64_t>(platform::characterCount(text));
  auto fail = [this](std::string message) { validation_.set(ValidationResult::fail({std::move(message)})); };

  if (length == 0) return fail(localizedString("tvk_error_empty_dynamic_field", {label}));
  if (minLength_ != 0 && length < minLength_) {
    return fail(localizedString("tvk_error_minlength_number", {label, std::to_string(minLength_)}));
  }
  if (maxLength_ != 0 && length > maxLength_) {
    return fail(localizedString("tvk_error_maxlength_number", {label, std::to_string(maxLength_)}));
  }
  if (!regex_.empty()) {
    // The pattern is compiled anew on each call, and find searches anywhere in the text, so an
    // unanchored pattern passes on a partial match.
    const auto pattern = platform::Regex::compile(regex_);
    if (!pattern || !pattern->find(text)) return fail(localizedString("tvk_error_regex", {label}));
  }
  validation_.set(ValidationResult::none());
}

}  // namespace tivaro
