#pragma once
// A launch's worth of services for view-model tests: a container filled with the module's
// registrations and installed as the resolver, one TestScheduler standing in for the background
// and the main scheduler, and a switchable connection observer (online until switched). View
// models made while the scope lives take these schedulers and this observer. Declare it before
// the view models it serves.
#include <memory>

#include "flow/dependency_container.hpp"
#include "flow/view_model.hpp"
#include "platform/async/test_scheduler.hpp"
#include "sdk/service_registrations.hpp"
#include "support/fake_reachability.hpp"
#include "support/resolver_scope.hpp"

namespace tivaro::testing {

class ViewModelScope {
 public:
  ViewModelScope() {
    registerServiceGroups(*container);
    InjectSettings::setResolver(container);
  }

  platform::TestScheduler scheduler;
  FakeConnection connection;
  std::shared_ptr<Container> container = std::make_shared<Container>();

 private:
  ResolverScope resolverScope_;
  ScopedViewModelEnvironment environment_{{&scheduler, &scheduler, &connection.observer}};
};

}  // namespace tivaro::testing
