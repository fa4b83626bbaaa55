#pragma once
// NavigationPath: the type-erased list of steps a navigation stack shows, bottom first. A router
// keeps one in a Published and the stack is bound to it both ways:
//
//   NavigationStack(bind(router->navPath), root).navigationDestination<StateStep>(
//       [factory](const StateStep& step) { return factory->makeView(step); })
//
// Pushing appends, the back item removes the last element, a new empty path returns to the root.
// Elements must be copyable and equality-comparable; an element type with an ADL
// `to_string(const T&)` shows readably in dumps.
#include <cstddef>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace tivaro::platform {

class NavigationPath {
 public:
  struct Element {
    const std::type_info* type = nullptr;
    std::shared_ptr<const void> value;
    bool (*equal)(const void*, const void*) = nullptr;
    std::string (*describe)(const void*) = nullptr;
    bool operator==(const Element& o) const { return *type == *o.type && equal(value.get(), o.value.get()); }
  };

  NavigationPath() = default;

  template <class T>
  void append(T value) {
    Element e;
    e.type = &typeid(T);
    e.value = std::make_shared<const T>(std::move(value));
    e.equal = [](const void* a, const void* b) {
      return static_cast<bool>(*static_cast<const T*>(a) == *static_cast<const T*>(b));
    };
    e.describe = [](const void* v) -> std::string {
      if constexpr (requires(const T& t) { to_string(t); }) {
        return to_string(*static_cast<const T*>(v));
      } else {
        (void)v;
        return typeid(T).name();
      }
    };
    elements_.push_back(std::move(e));
  }

  // Removes up to `n` elements from the end.
  void removeLast(std::size_t n = 1) { elements_.resize(n >= elements_.size() ? 0 : elements_.size() - n); }

  std::size_t count() const { return elements_.size(); }
  bool empty() const { return elements_.empty(); }

  // Element `i` as a T, or null when it holds another type.
  template <class T>
  const T* get(std::size_t i) const {
    if (i >= elements_.size() || *elements_[i].type != typeid(T)) return nullptr;
    return static_cast<const T*>(elements_[i].value.get());
  }
  const Element& element(std::size_t i) const { return elements_.at(i); }

  bool operator==(const NavigationPath& o) const { return elements_ == o.elements_; }

 private:
  std::vector<Element> elements_;
};

}  // namespace tivaro::platform
