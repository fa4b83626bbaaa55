#include "card_steps.hpp"

#include <nlohmann/json.hpp>

#include "features/recipient_accounts/push_to_card/recipient_card_view.hpp"
#include "features/sender/add_card/sender_card_view.hpp"
#include "features/sender/funding_cards/sender_accounts_view.hpp"
#include "services/card_session_poller.hpp"

namespace tivaro::testing {

CardStepsRoot::CardStepsRoot(std::shared_ptr<TivaroRouter> router) : router_(std::move(router)) {
  // Watching the path re-renders the body whenever the router pushes or pops a step.
  watch(router_->navPath);
}

platform::Node CardStepsRoot::body() {
  using platform::Node;
  return platform::NavigationStack(platform::bind(router_->navPath), platform::Text("Cards"))
      .navigationDestination<StateStep>([](const StateStep& step) -> Node {
        switch (step.kind()) {
          case StateStep::Kind::senderAccount: return std::make_shared<SenderCardView>();
          // The list screen is the only destination that takes part of the step's payload.
          case StateStep::Kind::senderAccountList: return std::make_shared<SenderAccountsView>(step.payloadFlag());
          case StateStep::Kind::card: return std::make_shared<RecipientCardView>();
          // Unmapped steps still produce a node, so a test can see which step was reached by its
          // case name.
          default: return platform::Text(std::string(step.caseName()) + " screen");
        }
      });
}

// For session "S1", this gives the sessions path followed by "/S1", the address that answerStatus
// answers.
std::string cardSessionPath(const std::string& session) { return std::string(kCardSessionsPath) + "/" + session; }

APIFailure cardPlatformFailure(const std::string& message, std::optional<std::string> requestId) {
  // Only the message, the code "E500" and the request id are set; the two other error parts stay
  // empty.
  return APIFailure::failure(APIError{message, std::nullopt, std::nullopt, "E500"}, std::move(requestId));
}

CardScreens::CardScreens() {
  // The registered poller ticks on real threads; here it runs on the host's virtual time.
  session.container
      ->registerService<PollCardSessionUseCase>([this](Resolver& r) {
        // Handing the host's scheduler to the poller makes its polling advance only when the test
        // advances virtual time.
        return std::make_shared<PollCardSessionUseCase>(r.resolve<CardRepository>(), session.host.scheduler());
      })
      .inObjectScope(ObjectScope::transient);
  router = Inject<TivaroRouter>().wrappedValue();
  flow = Inject<TivaroFlowState>().wrappedValue();
}

void CardScreens::show(const StateStep& step) {
  session.host.show(std::make_shared<CardStepsRoot>(router));
  // The root is shown before the push, so its watched path already exists when the step lands on
  // it.
  router->push(step);
  run();
}

// A zero duration runs only the work that is already due, without moving the clock forward.
void CardScreens::run() { session.host.advance(platform::Duration::zero()); }

void CardScreens::answerSession(const std::string& id, bool cvv2Required) {
  requests().answer(HTTPMethod::POST, kCardSessionsPath,
                    nlohmann::json{{"id", id}, {"cvv2Required", cvv2Required}}.dump());
  run();
}

void CardScreens::answerStatus(const std::string& id, const nlohmann::json& status) {
  nlohmann::json body = status;
  // The given id overwrites any "id" already present in `status`.
  body["id"] = id;
  requests().answer(HTTPMethod::GET, cardSessionPath(id), body.dump());
  run();
}

}  // namespace tivaro::testing
