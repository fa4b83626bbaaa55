/*
 * Keeps registrations keyed by type and optional name and makes instances by each one's scope,
 * with a depth counter that limits object-graph instances to one top-level resolution. A recursive
 * mutex lets factories re-enter resolveErased on the same thread. The module-wide resolver sits in
 * an atomic shared pointer.
 */
#include "flow/dependency_container.hpp"

#include <atomic>

namespace tivaro {

Container::Container(ObjectScope defaultScope) : defaultScope_(defaultScope) {}

Container::~Container() = default;

Container::Registration& Container::add(std::type_index type, std::optional<std::string> name, Factory factory) {
  std::lock_guard lock(mutex_);
  // A second registration of the same type and name replaces the first, so a container-scope
  // instance made from the old one goes with it.
  auto& slot = registrations_[Key(type, std::move(name))];
  slot.reset(new Registration(defaultScope_, std::move(factory)));
  return *slot;
}

std::shared_ptr<void> Container::resolveErased(std::type_index type, const std::optional<std::string>& name) {
  // Recursive: factories resolve their own dependencies from here.
  std::lock_guard lock(mutex_);
  const Key key(type, name);
  auto found = registrations_.find(key);
  // An unregistered key returns before the depth counter moves.
  if (found == registrations_.end()) return nullptr;
  Registration& registration = *found->second;

  struct Depth {
    Container& c;
    explicit Depth(Container& container) : c(container) { ++c.depth_; }
    ~Depth() {
      // The graph ends with the top-level resolution that started it.
      if (--c.depth_ == 0) c.graphInstances_.clear();
    }
  } depth(*this);

  switch (registration.scope_) {
    case ObjectScope::container:
      if (!registration.instance_) registration.instance_ = registration.factory_(*this);
      return registration.instance_;
    case ObjectScope::transient:
      return registration.factory_(*this);
    case ObjectScope::objectGraph: {
      // Example: A needs B and C, and B needs C, all object-graph; C's factory runs once, the
      // second lookup finds it here, and the cache empties when A returns.
      if (auto made = graphInstances_.find(key); made != graphInstances_.end()) return made->second;
      auto instance = registration.factory_(*this);
      graphInstances_[key] = instance;
      return instance;
    }
  }
  return nullptr;
}

namespace {

std::atomic<std::shared_ptr<Resolver>>& resolverSlot() {
  static auto& slot = *new std::atomic<std::shared_ptr<Resolver>>();  // never destroyed: read at exit
  return slot;
}

}  // namespace

std::shared_ptr<Resolver> InjectSettings::resolver() { return resolverSlot().load(); }

void InjectSettings::setResolver(std::shared_ptr<Resolver> resolver) { resolverSlot().store(std::move(resolver)); }

}  // namespace tivaro
