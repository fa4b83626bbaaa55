/*
 * Wires every area's routes into one route table around one shared World, after giving the world
 * the base URL it puts in front of the links it builds.
 */
#include "sandbox/platform.hpp"

#include <utility>

#include "sandbox/events_routes.hpp"

namespace tivaro::sandbox {

std::string textMember(const Json& body, const char* key) {
  const auto it = body.find(key);
  return it != body.end() && it->is_string() ? it->get<std::string>() : std::string();
}

std::shared_ptr<World> installPlatform(Sandbox& server, std::shared_ptr<World> world) {
  // Delegates with the server's own table and base URL, so both overloads register the same
  // routes.
  return installPlatform(server.routes(), server.baseUrl(), std::move(world));
}

std::shared_ptr<World> installPlatform(RouteTable& routes, std::string baseUrl, std::shared_ptr<World> world) {
  world->setBaseUrl(std::move(baseUrl));
  // The events routes take no world. Every other area shares this one, so state written through
  // one area is seen by the others.
  addEventsRoutes(routes);
  addCountryRoutes(routes, world);
  addQuoteRoutes(routes, world);
  addRecipientRoutes(routes, world);
  addSenderRoutes(routes, world);
  addCardRoutes(routes, world);
  addKycRoutes(routes, world);
  addTransferRoutes(routes, world);
  addOptionRoutes(routes, world);
  addHostRoutes(routes, world);
  return world;
}

}  // namespace tivaro::sandbox
