/*
 * Stores a freshly delivered token and the ids from its claims in the shared configuration, then
 * logs a successful start of authentication.
 */
#include "sdk/token_success.hpp"

#include "core/crypto.hpp"
#include "sdk/jwt_decoder.hpp"
#include "sdk/known_customer.hpp"

namespace tivaro {

void handleTokenSuccess(const std::string& token, std::optional<RSP> rsp,
                        std::optional<TransferMethod> singleMethod, Logger& logger,
                        TivaroConfiguration& configuration) {
  const auto claims = JWTDecoder::decode(token);
  std::string clientId = claims ? claims->clientId : std::string();
  std::string senderId = claims ? claims->senderId : std::string();
  // The empty client id of an unreadable token is digested too; it matches no entry.
  const auto known = knownCustomer(Crypto::sha256Hex(clientId));
  // All fields are written inside one update call.
  configuration.update([&](ConfigurationSnapshot& s) {
    s.token = token;
    s.tokenSenderId = senderId;
    s.clientId = clientId;
    s.rsp = rsp;
    s.singleMethod = singleMethod;
    // Only a digest matching the OSM_TRELLIS entry sets the flag; any other result, including no
    // match, clears it.
    s.isKnownCustomer = known == KnownCustomer::OSM_TRELLIS;
  });
  logger.logEvent(EventOperation::startAuth, EventOutcome::success(), std::nullopt);
}

}  // namespace tivaro
