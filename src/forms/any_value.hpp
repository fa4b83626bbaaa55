#pragma once
// One observable dynamic-form value: a text, a phone number or a dropdown choice. A form is an
// ordered list of them; the screen that owns the list, the form renderer and the field views share
// the same objects and change them in place. Kept light: the flow state and the view factory hold
// lists of it without looking inside.
namespace tivaro {

class Field;
class FieldReadonlyData;

class AnyValue {
 public:
  virtual ~AnyValue() = default;

  // The server field this value edits. Only its options can be changed through the interface.
  virtual const FieldReadonlyData& fieldReadonlyData() const = 0;
  virtual FieldReadonlyData& fieldReadonlyData() = 0;
  virtual void setFieldReadonlyData(Field field) = 0;

  virtual bool disabled() const = 0;
  virtual void setDisabled(bool disabled) = 0;

 protected:
  AnyValue() = default;
  AnyValue(const AnyValue&) = default;
  AnyValue& operator=(const AnyValue&) = default;
};

}  // namespace tivaro
