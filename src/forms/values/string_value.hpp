#pragma once
// The form value of a text field: the user's text with its length and pattern rules.
#include <cstdint>
#include <string>

#include "forms/any_value.hpp"
#include "forms/values/observable_object.hpp"
#include "forms/values/validation_result.hpp"
#include "model/field.hpp"
#include "platform/async/published.hpp"

namespace tivaro {

class StringValue final : public AnyValue, public ObservableObject {
 public:
  // No behaviour depends on the kind; the form factory always makes `dynamic` values.
  enum class StringValueType { nameField, IBAN, BIC, generic, dynamic };

  // A length bound of 0 means none; an empty pattern means no pattern test.
  StringValue(Field fieldReadonlyData, bool disabled, std::string value, ValidationResult validation,
              StringValueType valueType, std::int64_t minLength, std::int64_t maxLength, std::string regex);

  const FieldReadonlyData& fieldReadonlyData() const override { return field_; }
  FieldReadonlyData& fieldReadonlyData() override { return field_; }
  void setFieldReadonlyData(Field field) override { field_ = std::move(field); }
  bool disabled() const override { return disabled_; }
  void setDisabled(bool disabled) override { disabled_ = disabled; }

  StringValueType valueType() const { return valueType_; }
  std::int64_t minLength() const { return minLength_; }
  std::int64_t maxLength() const { return maxLength_; }
  const std::string& regex() const { return regex_; }

  const std::string& value() const { return value_.get(); }
  platform::Stream<std::string> valuePublisher() const { return value_.publisher(); }
  // Stores and publishes the text (also an equal one); a different text clears the message first.
  void setValue(std::string text);

  const ValidationResult& validation() const { return validation_.get(); }
  platform::Stream<ValidationResult> validationPublisher() const { return validation_.publisher(); }
  void setValidation(ValidationResult validation) { validation_.set(std::move(validation)); }

  // Checks the text in this order, the first failure deciding: empty, shorter than the minimum,
  // longer than the maximum (lengths in user-perceived characters), no match of the pattern
  // anywhere in the text (a pattern that does not compile fails too). The message names the
  // server's label. A pass leaves `none`, never `success`.
  void validate();

 private:
  Field field_;
  bool disabled_;
  StringValueType valueType_;
  std::int64_t minLength_;
  std::int64_t maxLength_;
  std::string regex_;
  platform::Published<ValidationResult> validation_;
  platform::Published<std::string> value_;
};

}  // namespace tivaro
