#pragma once
// Card onboarding: opens a session for the hosted card-entry page and reads a session's status
// while the page is open.
#include <memory>
#include <string>
#include <string_view>

#include "model/card_session_dto.hpp"
#include "model/create_card_session_request.hpp"
#include "services/base_repository.hpp"

namespace tivaro {

// An opened card-onboarding session.
struct CardCreatedSession {
  std::string operation;                 // the session id
  bool shouldShowCVVDisclaimer = false;  // the session does not ask for the card's security code

  friend bool operator==(const CardCreatedSession&, const CardCreatedSession&) = default;
};

class CardRepository final : public BaseRepository {
 public:
  explicit CardRepository(std::shared_ptr<Requestable> service);

  std::shared_ptr<Requestable> service() const override { return service_; }

  // POST /v1/card-onboarding-sessions. The session's id becomes `operation`; a session without an
  // id cannot be used and ends as the generic API error.
  APIPublisher<CardCreatedSession> createCardSession(const CreateCardSessionRequest& request);
  // GET /v1/card-onboarding-sessions/{sessionId}
  APIPublisher<CardStatus> fetchCardSessionStatus(std::string_view sessionId);

 private:
  const std::shared_ptr<Requestable> service_;
};

constexpr std::string_view injectionName(const CardRepository*) { return "CardRepository"; }

}  // namespace tivaro
