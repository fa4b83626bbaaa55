/*
 * Resolves colours against an environment and keeps a View's render bookkeeping: one shared signal
 * that asks the host to render again, subscriptions kept either for the view's life or only while
 * body() keeps renewing them, and the handover of State and StateObject storage between instances.
 * renderBody marks every render watch unused, lets body() mark again the ones it still watches
 * through addWatch, then drops the rest. adoptState pairs slots by position and slot type, so
 * storage carries over only where declaration order lines up.
 */
#include "platform/ui/view.hpp"

#include <algorithm>

#include "platform/ui/view_access.hpp"

namespace tivaro::platform {

// Fixed colours come back unchanged. System roles take the platform values; other roles try the
// environment's resolver first, then the process-wide registry. The role's opacity factor
// multiplies the resolved alpha: alpha 0.6 at factor 0.5 gives 0.3. A role nobody resolves gives
// transparent.
Color Environment::resolve(const ViewColor& color) const {
  if (!color.isRole()) return color.fixed();
  std::optional<Color> value;
  if (auto system = color.role<SystemColor>()) {
    value = systemColor(*system, colorScheme);
  } else {
    if (colorResolver) value = colorResolver(color, colorScheme);
    if (!value) value = resolveRegisteredColorRole(color, colorScheme);
  }
  if (!value) return Color::clear();
  return value->withAlpha(value->alpha * color.opacityFactor());
}

View::View() : signal_(std::make_shared<detail::ViewSignal>()) {}

View::~View() = default;

void View::invalidate() { signal_->fire(); }

const Environment& View::environment() const {
  static const Environment fallback;
  return environment_ ? *environment_ : fallback;
}

// Outside body() (the constructor) a watch lasts for the view's life. Inside body() a key already
// watched keeps its running subscription, and the one passed in is not stored.
void View::addWatch(const void* key, Cancellable subscription) {
  if (!inBody_) {
    watches_.push_back(std::move(subscription));
    return;
  }
  for (auto& w : renderWatches_) {
    if (w.key == key) {  // already watched: keep the running subscription
      w.used = true;
      return;
    }
  }
  renderWatches_.push_back({key, std::move(subscription), true});
}

namespace detail {

void ViewAccess::setSignalHandler(View& v, std::function<void()> onChange) { v.signal_->onChange = std::move(onChange); }

void ViewAccess::setEnvironment(View& v, std::shared_ptr<const Environment> env) { v.environment_ = std::move(env); }

// Clearing every used flag first means each watch body() does not renew in this call is erased
// afterwards. The Reset guard clears inBody_ even when body() throws, so later watch calls are not
// taken for render watches.
Node ViewAccess::renderBody(View& v) {
  for (auto& w : v.renderWatches_) w.used = false;
  v.inBody_ = true;
  struct Reset {
    View& v;
    ~Reset() { v.inBody_ = false; }
  } reset{v};
  Node body = v.body();
  std::erase_if(v.renderWatches_, [](const View::RenderWatch& w) { return !w.used; });
  return body;
}

void ViewAccess::adoptState(View& next, View& previous) {
  // Views of different dynamic types never exchange state, since equal slot positions would then
  // pair unrelated members. Slots pair by index up to the shorter list, and a pair whose slot
  // types differ is skipped.
  if (&next == &previous || typeid(next) != typeid(previous)) return;
  const auto n = std::min(next.slots_.size(), previous.slots_.size());
  for (std::size_t i = 0; i < n; ++i) {
    if (next.slots_[i]->slotType() == previous.slots_[i]->slotType()) {
      next.slots_[i]->adoptFrom(*previous.slots_[i], next.signal_);
    }
  }
}

}  // namespace detail
}  // namespace tivaro::platform
