/*
 * Turns the card-onboarding endpoints into publishers: both requests go to the API base URL with
 * the default headers, and a created session is checked for an id before it is handed on.
 */
#include "services/card_repository.hpp"

#include <utility>

#include "services/api_base_url.hpp"

namespace tivaro {

CardRepository::CardRepository(std::shared_ptr<Requestable> service) : service_(std::move(service)) {}

APIPublisher<CardCreatedSession> CardRepository::createCardSession(const CreateCardSessionRequest& request) {
  return requestEndpoint<CardSessionDTO>(*service_, EndpointURL(apiBaseURL()).path("/v1/card-onboarding-sessions"),
                                         HTTPMethod::POST, defaultHeaders(), encodeRequestBody(request))
      .flatMap([](CardSessionDTO session) {
        if (!session.id) return APIPublisher<CardCreatedSession>::fail(APIFailure::genericAPIError());
        // shouldShowCVVDisclaimer is the inverse of cvv2Required, so a session with cvv2Required
        // false yields true.
        return APIPublisher<CardCreatedSession>::just(
            CardCreatedSession{std::move(*session.id), !session.cvv2Required});
      });
}

APIPublisher<CardStatus> CardRepository::fetchCardSessionStatus(std::string_view sessionId) {
  // The session id goes in as a checked segment, so an id holding a character such as '/' makes
  // the URL's build() give nothing.
  return requestEndpoint<CardStatus>(
      *service_, EndpointURL(apiBaseURL()).path("/v1/card-onboarding-sessions/").segment(sessionId),
      HTTPMethod::GET, defaultHeaders());
}

}  // namespace tivaro
