#pragma once
// The base of the inner values a form value wraps (a phone number being edited). `didChange` turns
// true at the first edit that really changes the content and stays true; the FieldValue holding
// the object reads it to decide whether a write-back clears the field's message.
#include "forms/values/observable_object.hpp"

namespace tivaro {

class ObservableValue : public ObservableObject {
 public:
  bool didChange() const { return didChange_; }
  void setDidChange(bool changed) { didChange_ = changed; }

 protected:
  ObservableValue() = default;

  // For a subclass's edits: marks the object changed when the new content differs.
  template <class T>
  void noteEdit(const T& current, const T& next) {
    if (!didChange_ && current != next) didChange_ = true;
  }

 private:
  bool didChange_ = false;
};

}  // namespace tivaro
