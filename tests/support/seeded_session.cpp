/*
 * Fills the session's container with the module's registrations, then registers the seeded
 * platform's request core and logger, and installs the container as the resolver.
 */
#include "support/seeded_session.hpp"

#include "platform/async/main_queue.hpp"
#include "sdk/service_registrations.hpp"
#include "support/run_until.hpp"

namespace tivaro::testing {

SeededSession::SeededSession() {
  registerServiceGroups(*container);
  // With container scope, every resolution of Requestable in this container returns the one
  // loopback request core.
  container->registerService<Requestable>([service = platform.service](Resolver&) { return service; })
      .inObjectScope(ObjectScope::container);
  container->registerService<Logger>([logger = platform.logger](Resolver&) { return logger; })
      .inObjectScope(ObjectScope::container);
  InjectSettings::setResolver(container);
}

bool SeededSession::runUntil(const std::function<bool()>& done) {
  return testing::runUntil(platform::mainQueue(), done);
}

}  // namespace tivaro::testing
