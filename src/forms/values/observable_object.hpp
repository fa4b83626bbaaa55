#pragma once
// An object whose published properties announce themselves as one change of the object: a view
// that watches it (`watch(*value)`) renders again after any of them is assigned.
#include <functional>
#include <vector>

#include "platform/async/cancellable.hpp"
#include "platform/async/change_signal.hpp"
#include "platform/async/published.hpp"

namespace tivaro {

class ObservableObject {
 public:
  ObservableObject() = default;
  ObservableObject(const ObservableObject&) = delete;
  ObservableObject& operator=(const ObservableObject&) = delete;
  virtual ~ObservableObject() = default;

  // Runs after every assignment of a published property of the object.
  [[nodiscard]] platform::Cancellable observe(std::function<void()> observer) const {
    return changed_.observe(std::move(observer));
  }

 protected:
  // Called by the subclass's constructor for each published property.
  template <class... T>
  void relay(platform::Published<T>&... properties) {
    (relays_.push_back(properties.didChange().observe([this] { changed_.notify(); })), ...);
  }

 private:
  mutable platform::ChangeSignal changed_;
  std::vector<platform::Cancellable> relays_;
};

}  // namespace tivaro
