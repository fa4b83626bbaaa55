#pragma once
// What a host touches of the module's views: the root view it receives (type-erased) and its own
// navigation controller as the module sees it.
#include <memory>
#include <typeinfo>
#include <utility>

namespace tivaro {

// The module's root view as handed to a host: show it (or keep it); its content is the module's.
// Copies refer to the same view.
class AnyView {
 public:
  AnyView() = default;
  template <class V>
  explicit AnyView(std::shared_ptr<V> view) : view_(std::move(view)), type_(&typeid(V)) {}

  // False for an empty handle.
  explicit operator bool() const { return view_ != nullptr; }

  // The view as its own type, or null when it is of another type.
  template <class V>
  std::shared_ptr<V> as() const {
    if (!view_ || *type_ != typeid(V)) return nullptr;
    return std::static_pointer_cast<V>(view_);
  }

 private:
  std::shared_ptr<void> view_;
  const std::type_info* type_ = nullptr;
};

// The host's navigation controller: the navigation launches push the module's root view onto it,
// animated. Called on the main queue.
class HostNavigation {
 public:
  virtual ~HostNavigation() = default;
  virtual void push(AnyView view, bool animated) = 0;
};

}  // namespace tivaro
