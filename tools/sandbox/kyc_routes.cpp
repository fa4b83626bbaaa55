/*
 * Serves the identity-verification link. A GET whose senderId header names the seeded sender gets
 * a flow URL and a completion redirect, both built on the world's base URL.
 */
#include "sandbox/platform.hpp"

namespace tivaro::sandbox {

void addKycRoutes(RouteTable& routes, std::shared_ptr<World> world) {
  routes.add("GET", "/v1/senders/verification/link",
             platformHandler(world, [](World& w, const RecordedRequest& request, const PathParams&) {
               const auto senderId = request.header("senderId");
               const auto base = w.baseUrl();
               return w.access([&](const SeedData& data) {
                 // A missing header and an unknown sender both give the same 404.
                 if (!senderId || data.sender["senderId"] != *senderId) {
                   return errorReply(404, "Sender not found", "SENDER_NOT_FOUND", "senderId");
                 }
                 return jsonReply({{"url", base + "/kyc/flow/" + *senderId + "?session=idv-20481"},
                                   {"redirectUrl", base + "/kyc/complete"}});
               });
             }));
}

}  // namespace tivaro::sandbox
