#pragma once
// The whole fake platform in one object: the server on 127.0.0.1 with every REST route, the
// host-side routes, the events, analytics and feature-flag endpoints, answering from one seeded
// world. The standalone server, the demo and the end-to-end tests start it this way.
//
//   sandbox::FakePlatform platform;          // a free port
//   platform.world->holdClock();             // tests move the server's clock themselves
//   ... point the module at platform.server.baseUrl() ...
#include <memory>
#include <string>

#include "sandbox/platform.hpp"
#include "sandbox/sandbox.hpp"
#include "sandbox/telemetry_routes.hpp"
#include "sandbox/world.hpp"

namespace tivaro::sandbox {

struct FakePlatform {
  explicit FakePlatform(int port = 0, std::shared_ptr<World> seededWorld = World::seeded())
      : server(port), world(installPlatform(server, std::move(seededWorld))) {
    addAnalyticsRoutes(server.routes());
    addFlagRoutes(server.routes(), flags);
  }

  // Paths of the analytics and flag endpoints on this server.
  std::string analyticsURL() const { return server.url("/analytics/batch"); }
  std::string flagsURL() const { return server.url("/flags/evaluate"); }

  FlagStore flags;  // built before the server whose routes read it, and outlives it
  Sandbox server;
  std::shared_ptr<World> world;
};

}  // namespace tivaro::sandbox
