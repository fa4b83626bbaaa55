#pragma once
// The form values that wrap a richer value: FieldValue holds an observable inner object (a phone
// number with its calling code), PickerFieldValue the chosen option of a dropdown.
#include <concepts>
#include <memory>
#include <optional>
#include <utility>

#include "forms/any_value.hpp"
#include "forms/values/observable_object.hpp"
#include "forms/values/observable_value.hpp"
#include "forms/values/validation_result.hpp"
#include "model/field.hpp"
#include "model/filterable.hpp"
#include "platform/async/published.hpp"
#include "ui/record_rows.hpp"

namespace tivaro {

template <class T>
  requires std::derived_from<T, ObservableValue>
class FieldValue final : public AnyValue, public ObservableObject {
 public:
  // `value` must not be null.
  FieldValue(Field fieldReadonlyData, bool disabled, std::shared_ptr<T> value)
      : field_(std::move(fieldReadonlyData)), disabled_(disabled), value_(std::move(value)) {
    relay(value_, validation_);
  }

  const FieldReadonlyData& fieldReadonlyData() const override { return field_; }
  FieldReadonlyData& fieldReadonlyData() override { return field_; }
  void setFieldReadonlyData(Field field) override { field_ = std::move(field); }
  // The description as the record it is, for making another value of the same field.
  const Field& field() const { return field_; }
  bool disabled() const override { return disabled_; }
  void setDisabled(bool disabled) override { disabled_ = disabled; }

  const std::shared_ptr<T>& value() const { return value_.get(); }
  platform::Stream<std::shared_ptr<T>> valuePublisher() const { return value_.publisher(); }

  // Stores and publishes the object (also the same one again). An edited object clears the
  // message; a different object starts unedited.
  void setValue(std::shared_ptr<T> value) {
    const bool sameObject = value == value_.get();
    value_.set(std::move(value));
    const auto& stored = value_.get();
    if (stored && stored->didChange() && !validation_.get().isNone()) validation_.set(ValidationResult::none());
    if (!sameObject && stored) stored->setDidChange(false);
  }

  const ValidationResult& validation() const { return validation_.get(); }
  platform::Stream<ValidationResult> validationPublisher() const { return validation_.publisher(); }
  void setValidation(ValidationResult validation) { validation_.set(std::move(validation)); }

 private:
  Field field_;
  bool disabled_;
  platform::Published<std::shared_ptr<T>> value_;
  platform::Published<ValidationResult> validation_;
};

template <class T>
  requires Filterable<T> && ListRowProvider<T>
class PickerFieldValue final : public AnyValue, public ObservableObject {
 public:
  // The starting choice (which may be nothing) is assigned like any later one.
  PickerFieldValue(Field fieldReadonlyData, bool disabled, std::optional<T> value)
      : field_(std::move(fieldReadonlyData)), disabled_(disabled) {
    relay(value_, validation_);
    value_.set(std::move(value));
  }

  const FieldReadonlyData& fieldReadonlyData() const override { return field_; }
  FieldReadonlyData& fieldReadonlyData() override { return field_; }
  void setFieldReadonlyData(Field field) override { field_ = std::move(field); }
  bool disabled() const override { return disabled_; }
  void setDisabled(bool disabled) override { disabled_ = disabled; }

  // Nothing while no option is chosen. Choosing leaves the validation alone.
  const std::optional<T>& value() const { return value_.get(); }
  platform::Stream<std::optional<T>> valuePublisher() const { return value_.publisher(); }
  void setValue(std::optional<T> value) { value_.set(std::move(value)); }

  const ValidationResult& validation() const { return validation_.get(); }
  platform::Stream<ValidationResult> validationPublisher() const { return validation_.publisher(); }
  void setValidation(ValidationResult validation) { validation_.set(std::move(validation)); }

 private:
  Field field_;
  bool disabled_;
  platform::Published<std::optional<T>> value_;
  platform::Published<ValidationResult> validation_;
};

}  // namespace tivaro
