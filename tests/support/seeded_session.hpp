#pragma once
// One screen's logic against the seeded fake platform over loopback, on real threads: a container
// with the module's registrations whose request core and event records are the platform's
// (SeededPlatform), installed as the resolver, and the process main queue as the view models'
// main scheduler. Bounded waits only.
//
//   testing::SeededSession loopback;
//   auto model = std::make_shared<RecipientBankViewModel>();
//   ASSERT_TRUE(loopback.runUntil([&] { return !model->isLoading.get(); }));
#include <functional>
#include <memory>

#include "flow/dependency_container.hpp"
#include "flow/view_model.hpp"
#include "support/resolver_scope.hpp"
#include "support/seeded_platform.hpp"

namespace tivaro::testing {

class SeededSession {
 public:
  SeededSession();

  // Runs the process main queue until `done` holds (checked every 10 ms); false after 20 s.
  bool runUntil(const std::function<bool()>& done);

  ResolverScope resolverScope;
  SeededPlatform platform;
  std::shared_ptr<Container> container = std::make_shared<Container>();
  ScopedViewModelEnvironment environment{{.connection = &platform.connection.observer}};
};

}  // namespace tivaro::testing
