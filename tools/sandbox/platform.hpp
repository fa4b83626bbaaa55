#pragma once
// The whole fake platform: every REST route the module calls, the events endpoint, and the
// option-source lists its field schemas point at, all answering from one World.
//
//   Sandbox server;                               // 127.0.0.1, a free port
//   auto world = installPlatform(server);         // the default seed
//   ... point the module's API base URL at server.baseUrl() ...
//
// Every answer carries a "Request-Id"; refusals are the platform's error records (one record, or
// a list of them with status 422 for invalid input).
#include <memory>
#include <string>

#include "sandbox/route_table.hpp"
#include "sandbox/sandbox.hpp"
#include "sandbox/world.hpp"

namespace tivaro::sandbox {

// The text member `key` of a request body, or the empty text when it is absent or not a text.
std::string textMember(const Json& body, const char* key);

// Adds every area's routes to `server` and tells `world` the server's base URL. Returns the world.
std::shared_ptr<World> installPlatform(Sandbox& server, std::shared_ptr<World> world = World::seeded());
// The same into a route table that answers in this process (answerFrom), reached at `baseUrl`.
std::shared_ptr<World> installPlatform(RouteTable& routes, std::string baseUrl,
                                       std::shared_ptr<World> world = World::seeded());

// The areas, one file each.
// GET /v1/countries
void addCountryRoutes(RouteTable& routes, std::shared_ptr<World> world);
// GET /v1/corridors, GET /v1/quote
void addQuoteRoutes(RouteTable& routes, std::shared_ptr<World> world);
// Recipients and their accounts, and the recipient and account field schemas.
void addRecipientRoutes(RouteTable& routes, std::shared_ptr<World> world);
// The authenticated sender, the policies and the sender's saved cards.
void addSenderRoutes(RouteTable& routes, std::shared_ptr<World> world);
// Card-onboarding sessions.
void addCardRoutes(RouteTable& routes, std::shared_ptr<World> world);
// The identity-verification link.
void addKycRoutes(RouteTable& routes, std::shared_ptr<World> world);
// Transfers, cancellation and the transfer field schema.
void addTransferRoutes(RouteTable& routes, std::shared_ptr<World> world);
// GET /v1/options/{list}: the choices behind the schemas' options-source URLs.
void addOptionRoutes(RouteTable& routes, std::shared_ptr<World> world);
// The host application's backend side, called with the host's client credentials in
// "X-Client-Id" and "X-Client-Secret" (401 without known ones), never by the module:
//   POST /host/v1/sender-tokens  {"senderId"}: 201 {"accessToken", "tokenType": "Bearer"}
//   POST /host/v1/transfers      a transfer request's JSON and "senderId": 201 {"transferId", "status"}
// A refused transfer is answered with one error record; a fee other than the corridor's gives the
// code "QuoteAmountChanged" (409). Submitted transfers move on with the seed's stages.
void addHostRoutes(RouteTable& routes, std::shared_ptr<World> world);

// Option-source URLs are written with a leading "/" in the schemas and answered with the world's
// base URL in front.
inline constexpr const char* kOptionsPath = "/v1/options/";

}  // namespace tivaro::sandbox
