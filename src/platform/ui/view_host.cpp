// The view host: what it shows (the root, and the screens the module pushes over it onto the
// host's navigation), the environment its views get, and when it renders. A change to anything a
// view watches calls `setNeedsRender`, which asks the main scheduler for one `render`; `render`
// runs render passes (view_host_lifecycle.cpp) and hands measured sizes to their listeners
// (view_host_layout.cpp) until a pass changes nothing more. The records it keeps are declared in
// view_host_internal.hpp.
#include "platform/ui/view_host.hpp"

#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <utility>

#include "platform/ui/view_host_internal.hpp"

namespace tivaro::platform {

// ---- rendering

void ViewHost::Impl::setNeedsRender() {
  // dirty is set even when a render is queued or running, so the running loop in render() does one
  // more pass. scheduled keeps at most one queued task. The task holds a weak pointer, so it does
  // nothing once the host is gone.
  dirty = true;
  if (scheduled || rendering) return;
  scheduled = true;
  scheduler.schedule([weak = weak_from_this()] {
    if (auto self = weak.lock()) {
      self->scheduled = false;
      self->render();
    }
  });
}

// A nested call only marks dirty, and the outer loop runs another pass. Reset clears rendering
// even when a pass throws. Measured sizes are reported only after a pass that left nothing dirty;
// their listeners may dirty it again. The 101st pass throws even if it settled.
void ViewHost::Impl::render() {
  if (rendering) {
    dirty = true;
    return;
  }
  rendering = true;
  struct Reset {
    bool& flag;
    ~Reset() { flag = false; }
  } reset{rendering};
  int passes = 0;
  while (dirty) {
    dirty = false;
    renderPass();
    if (!dirty && reportsMeasuredSizes) reportMeasuredSizes();
    if (++passes > 100) throw std::runtime_error("ViewHost: every render changes state again (a render loop)");
  }
}

// The hook runs before each of the three renders, so whatever it makes change is rendered in the
// same call.
void ViewHost::Impl::settle() {
  for (int i = 0; i < 3; ++i) {
    if (settleHook) settleHook();
    render();
  }
}

// Each call builds a fresh environment from the current scheme, screen and resolver. Its closures
// hold weak pointers and do nothing once the host is gone; dismiss does nothing while no root
// dismiss handler is set.
std::shared_ptr<Environment> ViewHost::Impl::baseEnvironment() {
  auto env = std::make_shared<Environment>();
  env->colorScheme = app->colorScheme();
  if (services.screen) env->screenSize = services.screen->screenSize();
  env->services = &services;
  env->application = app.get();
  env->scheduler = &scheduler;
  env->colorResolver = colorResolver;
  env->hideKeyboard = [weak = weak_from_this()] {
    if (auto self = weak.lock()) self->hideKeyboard();
  };
  env->dismiss = [weak = weak_from_this()] {
    if (auto self = weak.lock(); self && self->rootDismiss) self->rootDismiss();
  };
  return env;
}

// ---- host navigation

void ViewHost::Impl::popHostEntry(std::size_t generation) {
  // Entries are found by generation because indices shift as screens are pushed and popped. The
  // entry and every screen pushed after it are removed; an unknown generation, already popped,
  // changes nothing.
  auto it = std::find_if(hostStack.begin(), hostStack.end(),
                         [&](const HostEntry& h) { return h.generation == generation; });
  if (it == hostStack.end()) return;
  hostStack.erase(it, hostStack.end());
  setNeedsRender();
}

// ---- ViewHost

ViewHost::ViewHost(Scheduler& mainScheduler) : ViewHost(mainScheduler, Options{}) {}

// Every service left unset takes the Linux default, with photos under the temporary directory;
// services passed in are kept. Appearance changes of the application make the host render again.
ViewHost::ViewHost(Scheduler& mainScheduler, Options options) {
  if (!options.application) options.application = std::make_shared<Application>();
  auto defaults = PlatformServices::linuxDefaults(std::filesystem::temp_directory_path() / "tivaro-photos");
  auto& s = options.services;
  if (!s.pasteboard) s.pasteboard = defaults.pasteboard;
  if (!s.urlOpener) s.urlOpener = defaults.urlOpener;
  if (!s.photoAlbum) s.photoAlbum = defaults.photoAlbum;
  if (!s.camera) s.camera = defaults.camera;
  if (!s.haptics) s.haptics = defaults.haptics;
  if (!s.sound) s.sound = defaults.sound;
  if (!s.images) s.images = defaults.images;
  if (!s.screen) s.screen = defaults.screen;
  impl_ = std::make_shared<Impl>(mainScheduler, std::move(options));
  impl_->appObservation = impl_->app->appearanceChanged().observe(impl_->invalidator());
}

ViewHost::~ViewHost() = default;

void ViewHost::show(Node root) {
  impl_->root = std::move(root);
  impl_->setNeedsRender();
}
void ViewHost::setRootDismissHandler(std::function<void()> handler) { impl_->rootDismiss = std::move(handler); }
void ViewHost::push(Node view, bool animated) {
  // The generation is incremented before use, so the first push gets 1.
  impl_->hostStack.push_back({std::move(view), animated, ++impl_->hostGeneration});
  impl_->setNeedsRender();
}
// The animated flag is ignored; popping an empty stack does nothing and schedules no render.
void ViewHost::pop(bool) {
  if (impl_->hostStack.empty()) return;
  impl_->hostStack.pop_back();
  impl_->setNeedsRender();
}
std::size_t ViewHost::hostStackDepth() const { return impl_->hostStack.size(); }
bool ViewHost::lastPushAnimated() const { return !impl_->hostStack.empty() && impl_->hostStack.back().animated; }

void ViewHost::setColorResolver(std::function<std::optional<Color>(const ViewColor&, ColorScheme)> resolver) {
  impl_->colorResolver = std::move(resolver);
  impl_->setNeedsRender();
}
Color ViewHost::resolve(const ViewColor& color) const { return impl_->baseEnvironment()->resolve(color); }
ColorScheme ViewHost::colorScheme() const { return impl_->app->colorScheme(); }
Size ViewHost::screenSize() const { return impl_->services.screen->screenSize(); }
Application& ViewHost::application() { return *impl_->app; }
const PlatformServices& ViewHost::services() const { return impl_->services; }
Scheduler& ViewHost::scheduler() { return impl_->scheduler; }

void ViewHost::setNeedsRender() { impl_->setNeedsRender(); }
void ViewHost::render() { impl_->render(); }
void ViewHost::settle() { impl_->settle(); }
void ViewHost::setSettleHook(std::function<void()> hook) { impl_->settleHook = std::move(hook); }
std::size_t ViewHost::renderCount() const { return impl_->renderCount; }
// Only a change from off to on schedules a render; turning it off, or on again while on, does not.
void ViewHost::setReportsMeasuredSizes(bool on) {
  const bool turnedOn = on && !impl_->reportsMeasuredSizes;
  impl_->reportsMeasuredSizes = on;
  if (turnedOn) impl_->setNeedsRender();
}
bool ViewHost::reportsMeasuredSizes() const { return impl_->reportsMeasuredSizes; }

}  // namespace tivaro::platform
