#pragma once
// Binding<T>: a get/set pair that lets a field, toggle, picker or presentation read and write a
// value owned elsewhere (a view model's Published, a view's State, a constant):
//
//   TextField(bind(vm_->name), placeholder)
//   .sheet(bind(vm_->showHelp), [] { return HelpSheet(); })
//   PrimaryButton(..., Binding<bool>::constant(false))
#include <functional>
#include <memory>
#include <utility>

namespace tivaro::platform {

template <class T>
class Binding {
 public:
  Binding() : Binding(constant(T{})) {}
  Binding(std::function<T()> get, std::function<void(const T&)> set) : get_(std::move(get)), set_(std::move(set)) {}

  // A binding that always reads `value` and ignores writes.
  static Binding constant(T value) {
    auto v = std::make_shared<const T>(std::move(value));
    return Binding([v] { return *v; }, [](const T&) {});
  }

  // A binding over a value it owns (handy in tests and previews).
  static Binding variable(T initial) {
    auto v = std::make_shared<T>(std::move(initial));
    return Binding([v] { return *v; }, [v](const T& x) { *v = x; });
  }

  T get() const { return get_(); }
  void set(const T& value) const { set_(value); }

  // A binding to a part of the value (`bind(vm->form).map(&Form::name)`-style projections).
  template <class U, class Get, class Set>
  Binding<U> project(Get getPart, Set setPart) const {
    auto self = *this;
    return Binding<U>([self, getPart] { return getPart(self.get()); },
                      [self, setPart](const U& u) {
                        T whole = self.get();
                        setPart(whole, u);
                        self.set(whole);
                      });
  }

 private:
  std::function<T()> get_;
  std::function<void(const T&)> set_;
};

// A binding over any object with `get()` and `set(value)` (a `Published<T>`, a `State<T>`).
template <class Source>
  requires requires(Source& s) {
    s.get();
    s.set(s.get());
  }
auto bind(Source& source) {
  using T = std::decay_t<decltype(source.get())>;
  return Binding<T>([&source] { return source.get(); }, [&source](const T& v) { source.set(v); });
}

}  // namespace tivaro::platform
