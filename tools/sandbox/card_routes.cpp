/*
 * Registers the two card-onboarding routes, both run through platformHandler against the shared
 * world. POST checks the body and opens a session for the given entity mode with a 201. GET polls
 * a session by the id in its path.
 */
#include "sandbox/platform.hpp"

namespace tivaro::sandbox {

void addCardRoutes(RouteTable& routes, std::shared_ptr<World> world) {
  routes.add("POST", "/v1/card-onboarding-sessions",
             platformHandler(world, [](World& w, const RecordedRequest& request, const PathParams&) {
               const auto body = requestBody(request);
               const auto mode = body.is_object() ? body.value("entityMode", "") : std::string();
               // A body that is not an object, or that has no entityMode, leaves mode empty and is
               // refused here, before customization is looked at.
               if (mode != "SENDER" && mode != "RECIPIENT") {
                 return validationReply({errorRecord("entityMode must be SENDER or RECIPIENT", "INVALID_ENTITY_MODE", "entityMode")});
               }
               if (!body.contains("customization") || !body["customization"].is_object()) {
                 return validationReply({errorRecord("customization is required", "REQUIRED_FIELD", "customization")});
               }
               return jsonReply(w.openCardSession(mode), 201);
             }));
  routes.add("GET", "/v1/card-onboarding-sessions/{sessionId}",
             platformHandler(world, [](World& w, const RecordedRequest&, const PathParams& params) {
               auto status = w.pollCardSession(params.at("sessionId"));
               // An empty result from the world means the session id is unknown, and that becomes
               // a 404.
               if (!status) return errorReply(404, "Card session not found", "CARD_SESSION_NOT_FOUND", "sessionId");
               return jsonReply(*status);
             }));
}

}  // namespace tivaro::sandbox
