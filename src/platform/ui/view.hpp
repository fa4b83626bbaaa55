#pragma once
// View: a screen or stateful component. Subclasses own their view model (a shared_ptr made once
// per pushed screen), watch its Published values and describe themselves in `body()`; the host
// renders the view again whenever something it watches changes:
//
//   class GreetingView final : public View {
//    public:
//     explicit GreetingView(std::shared_ptr<GreetingViewModel> vm) : vm_(std::move(vm)) {
//       watch(vm_->name, vm_->showHelp);
//     }
//     Node body() override { return VStack({...}).sheet(bind(vm_->showHelp), ...); }
//    private:
//     std::shared_ptr<GreetingViewModel> vm_;
//     State<int> taps_{this, 0};   // view-local state, kept while the view keeps its identity
//   };
//
// A view placed inside another one (`Embed<PrimaryButton>(...)`) may be created anew on every
// render of its parent; its State and StateObject members then carry over from the instance that
// held the same identity before, in declaration order. `watch(...)` called inside `body()` lasts
// for that render only (use it for objects a StateObject holds); in the constructor it lasts for
// the view's life.
#include <functional>
#include <memory>
#include <optional>
#include <typeinfo>
#include <utility>
#include <vector>

#include "../async/cancellable.hpp"
#include "binding.hpp"
#include "geometry.hpp"
#include "node.hpp"
#include "view_color.hpp"

namespace tivaro::platform {

class Application;
class Scheduler;
struct PlatformServices;

// Values a view reads from where it is shown.
struct Environment {
  ColorScheme colorScheme = ColorScheme::light;
  Size screenSize{390, 844};
  // Presentation-mode dismissal: pops a pushed screen, lowers a sheet or cover, or hands the
  // module's root back to the host.
  std::function<void()> dismiss;
  // Ends editing of the focused field (closes the keyboard).
  std::function<void()> hideKeyboard;
  PlatformServices* services = nullptr;
  Application* application = nullptr;
  Scheduler* scheduler = nullptr;
  // Resolves a role colour for this scheme (installed by the module on the host).
  std::function<std::optional<Color>(const ViewColor& role, ColorScheme)> colorResolver;

  // The RGBA value of a colour here: fixed colours as they are, system colours by the platform,
  // other roles through the module's resolver (transparent when none knows the role).
  Color resolve(const ViewColor& color) const;
};

namespace detail {
// Shared between a view, its state cells and its subscriptions: tells the host to render again.
struct ViewSignal {
  std::function<void()> onChange;
  void fire() const {
    if (onChange) onChange();
  }
};

class StateSlot {
 public:
  virtual ~StateSlot() = default;
  virtual const std::type_info& slotType() const = 0;
  virtual void adoptFrom(StateSlot& previous, const std::shared_ptr<ViewSignal>& signal) = 0;
};

struct ViewAccess;
}  // namespace detail

class View {
 public:
  View();
  virtual ~View();
  View(const View&) = delete;
  View& operator=(const View&) = delete;

  virtual Node body() = 0;

  // Asks the host to render again (State and watched values do this by themselves).
  void invalidate();

 protected:
  // Renders again whenever any of these change: Published values (or anything with
  // `didChange()`), change signals, and streams (anything with `sink`).
  template <class... Sources>
  void watch(Sources&... sources) {
    (watchOne(sources), ...);
  }

  // Where the view is shown: colour scheme, screen size, dismiss, services. Valid in `body()`
  // and in actions the host runs.
  const Environment& environment() const;

 private:
  template <class S>
  void watchOne(S& source) {
    std::function<void()> fire = [signal = signal_] { signal->fire(); };
    if constexpr (requires { source.didChange().observe(fire); }) {
      addWatch(&source, source.didChange().observe(std::move(fire)));
    } else if constexpr (requires { source.observe(fire); }) {
      addWatch(&source, source.observe(std::move(fire)));
    } else {
      addWatch(&source, source.sink([fire](const auto&) { fire(); }));
    }
  }
  void addWatch(const void* key, Cancellable subscription);
  void registerSlot(detail::StateSlot* slot) { slots_.push_back(slot); }

  friend struct detail::ViewAccess;
  template <class T>
  friend class State;
  template <class T>
  friend class StateObject;

  std::shared_ptr<detail::ViewSignal> signal_;
  std::vector<Cancellable> watches_;
  struct RenderWatch {
    const void* key;
    Cancellable subscription;
    bool used;
  };
  std::vector<RenderWatch> renderWatches_;
  bool inBody_ = false;
  std::vector<detail::StateSlot*> slots_;
  std::shared_ptr<const Environment> environment_;
};

// View-local state: `State<bool> isShown_{this, false};`. Setting it renders the view again.
template <class T>
class State final : public detail::StateSlot {
 public:
  explicit State(View* owner, T initial = T{}) : cell_(std::make_shared<Cell>()) {
    cell_->value = std::move(initial);
    cell_->signal = owner->signal_;
    owner->registerSlot(this);
  }
  State(const State&) = delete;
  State& operator=(const State&) = delete;

  const T& get() const { return cell_->value; }
  void set(T value) const {
    cell_->value = std::move(value);
    if (auto s = cell_->signal.lock()) s->fire();
  }
  Binding<T> binding() const {
    auto cell = cell_;
    return Binding<T>([cell] { return cell->value; },
                      [cell](const T& v) {
                        cell->value = v;
                        if (auto s = cell->signal.lock()) s->fire();
                      });
  }

  const std::type_info& slotType() const override { return typeid(State); }
  void adoptFrom(detail::StateSlot& previous, const std::shared_ptr<detail::ViewSignal>& signal) override {
    cell_ = static_cast<State&>(previous).cell_;
    cell_->signal = signal;
  }

 private:
  struct Cell {
    T value;
    std::weak_ptr<detail::ViewSignal> signal;
  };
  std::shared_ptr<Cell> cell_;
};

template <class T>
Binding<T> bind(State<T>& state) {
  return state.binding();
}

// A view-owned object made on first use and kept while the view keeps its identity (the
// countdown model of an alert): `StateObject<Model> model_{this, [] { return std::make_shared<Model>(); }};`
template <class T>
class StateObject final : public detail::StateSlot {
 public:
  StateObject(View* owner, std::function<std::shared_ptr<T>()> make) : make_(std::move(make)) {
    owner->registerSlot(this);
  }
  StateObject(const StateObject&) = delete;
  StateObject& operator=(const StateObject&) = delete;

  const std::shared_ptr<T>& get() const {
    if (!object_) object_ = make_();
    return object_;
  }
  T* operator->() const { return get().get(); }
  T& operator*() const { return *get(); }

  const std::type_info& slotType() const override { return typeid(StateObject); }
  void adoptFrom(detail::StateSlot& previous, const std::shared_ptr<detail::ViewSignal>&) override {
    auto& p = static_cast<StateObject&>(previous);
    if (p.object_) object_ = p.object_;
  }

 private:
  std::function<std::shared_ptr<T>()> make_;
  mutable std::shared_ptr<T> object_;
};

}  // namespace tivaro::platform
