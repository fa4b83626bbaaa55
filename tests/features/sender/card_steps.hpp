#pragma once
// For tests of the card screens (the sender's funding cards, the sender's add-card step and the
// recipient's push-to-card step): the root container's navigation in miniature (the router's path
// with the real funding-card list, add-card and push-to-card screens, and a text for every other
// step, "<case> screen"), and a launch that shows them over scripted platform answers.
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

#include "flow/inject.hpp"
#include "flow/tivaro_flow_state.hpp"
#include "flow/tivaro_router.hpp"
#include "platform/ui/view.hpp"
#include "services/api_error.hpp"
#include "support/container_session.hpp"
#include "support/recording_logger.hpp"

namespace tivaro::testing {

class CardStepsRoot final : public platform::View {
 public:
  explicit CardStepsRoot(std::shared_ptr<TivaroRouter> router);
  platform::Node body() override;

 private:
  std::shared_ptr<TivaroRouter> router_;
};

inline constexpr const char* kCardSessionsPath = "/v1/card-onboarding-sessions";

// Where a card session's status is polled.
std::string cardSessionPath(const std::string& session);

// A failure as the platform reports one (code "E500"), with its request id if any.
APIFailure cardPlatformFailure(const std::string& message, std::optional<std::string> requestId);

// A launch on a container session's virtual time, its card-session poll on the same time; the
// router and flow state are the launch's.
class CardScreens {
 public:
  CardScreens();

  // Shows the card steps' root and pushes `step` over it.
  void show(const StateStep& step);
  void run();
  ScriptedRequestable& requests() { return *session.services.requests; }
  std::size_t sentCount(HTTPMethod method, const std::string& target) const {
    return session.services.requests->sentCount(method, target);
  }
  std::vector<std::string> tracked() const { return session.services.analyticsClient->trackedNames(); }
  std::vector<PostedEvent> posted() const { return session.services.logger->postedEvents(); }

  // Answers the pending session request with a session `id`.
  void answerSession(const std::string& id, bool cvv2Required = true);
  // Answers the pending status request of session `id` with `status` (its id added).
  void answerStatus(const std::string& id, const nlohmann::json& status);

  ContainerSession session;
  std::shared_ptr<TivaroRouter> router;
  std::shared_ptr<TivaroFlowState> flow;
};

}  // namespace tivaro::testing
