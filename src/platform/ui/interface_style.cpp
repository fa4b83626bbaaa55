/*
 * Keeps one process-wide interface style and a map of observer callbacks behind a single mutex.
 * setCurrentInterfaceStyle copies the callbacks out while holding the lock and calls them after
 * releasing it, so an observer can read the style or cancel an observation without deadlocking. An
 * observation erases its id when it is cancelled, destroyed or move-assigned over.
 * ScopedInterfaceStyle records the current style before setting its own, and sets the recorded one
 * back when destroyed.
 */
#include "platform/ui/interface_style.hpp"

#include <map>
#include <mutex>
#include <vector>

namespace tivaro::platform {
namespace {

struct StyleState {
  std::mutex mutex;
  InterfaceStyle style = InterfaceStyle::light;
  // Ids start at 1 because an id of 0 marks an observation that holds nothing, and cancel returns
  // early for it.
  std::uint64_t nextId = 1;
  std::map<std::uint64_t, std::shared_ptr<std::function<void(InterfaceStyle)>>> observers;
};

// Never destroyed: observations held by other statics may end after this file's statics would.
StyleState& state() {
  static StyleState* s = new StyleState;
  return *s;
}

}  // namespace

std::string_view toString(InterfaceStyle style) {
  switch (style) {
    case InterfaceStyle::unspecified: return "unspecified";
    case InterfaceStyle::light: return "light";
    case InterfaceStyle::dark: return "dark";
  }
  return "unknown";
}

InterfaceStyle currentInterfaceStyle() {
  std::lock_guard lock(state().mutex);
  return state().style;
}

void setCurrentInterfaceStyle(InterfaceStyle style) {
  std::vector<std::shared_ptr<std::function<void(InterfaceStyle)>>> toCall;
  {
    std::lock_guard lock(state().mutex);
    // Setting the style it already has returns before any observer is collected, so observers hear
    // only real changes.
    if (state().style == style) return;
    state().style = style;
    for (const auto& [id, observer] : state().observers) toCall.push_back(observer);
  }
  // The shared_ptr copies keep every callback alive through this loop, even when a callback
  // cancels its own or another observation.
  for (const auto& observer : toCall) (*observer)(style);
}

InterfaceStyleObservation observeInterfaceStyle(std::function<void(InterfaceStyle)> observer) {
  std::lock_guard lock(state().mutex);
  const std::uint64_t id = state().nextId++;
  state().observers.emplace(id, std::make_shared<std::function<void(InterfaceStyle)>>(std::move(observer)));
  return InterfaceStyleObservation(id);
}

InterfaceStyleObservation::~InterfaceStyleObservation() { cancel(); }

InterfaceStyleObservation& InterfaceStyleObservation::operator=(InterfaceStyleObservation&& other) noexcept {
  if (this != &other) {
    cancel();
    id_ = other.id_;
    other.id_ = 0;
  }
  return *this;
}

void InterfaceStyleObservation::cancel() {
  if (id_ == 0) return;
  std::lock_guard lock(state().mutex);
  state().observers.erase(id_);
  id_ = 0;
}

ScopedInterfaceStyle::ScopedInterfaceStyle(InterfaceStyle style) : previous_(currentInterfaceStyle()) {
  setCurrentInterfaceStyle(style);
}

ScopedInterfaceStyle::~ScopedInterfaceStyle() { setCurrentInterfaceStyle(previous_); }

}  // namespace tivaro::platform
