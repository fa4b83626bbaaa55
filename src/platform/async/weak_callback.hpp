#pragma once
// Callbacks that must not keep their owner alive (a view model's pipeline handlers, timers of a
// screen): the callback holds the owner weakly and does nothing once the owner is gone.
//
//   .sink(weakCallback(self, [](Model& m, Quote q) { m.apply(q); }))
//
// `fn` receives the owner first; a callable that takes only the arguments is accepted too (it
// then runs while a strong reference keeps the owner alive). The result is discarded.
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

namespace tivaro::platform {

template <class Owner, class F>
auto weakCallback(std::weak_ptr<Owner> owner, F fn) {
  return [owner = std::move(owner), fn = std::move(fn)](auto&&... args) mutable {
    auto strong = owner.lock();
    if (!strong) return;
    if constexpr (std::is_invocable_v<F&, Owner&, decltype(args)...>) {
      std::invoke(fn, *strong, std::forward<decltype(args)>(args)...);
    } else {
      std::invoke(fn, std::forward<decltype(args)>(args)...);
    }
  };
}

template <class Owner, class F>
auto weakCallback(const std::shared_ptr<Owner>& owner, F fn) {
  return weakCallback(std::weak_ptr<Owner>(owner), std::move(fn));
}

}  // namespace tivaro::platform
