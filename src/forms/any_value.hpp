#pragma once
// One observable dynamic-form value, adopted by the form value classes. The flow state keeps the
// values of the additional-information form as a list of them without looking into them.
namespace tivaro {

class AnyValue {
 public:
  virtual ~AnyValue() = default;

 protected:
  AnyValue() = default;
  AnyValue(const AnyValue&) = default;
  AnyValue& operator=(const AnyValue&) = default;
};

}  // namespace tivaro
