#pragma once
// For tests of the sender's card screens: the root container's navigation in miniature (the
// router's path with the real funding-card list, add-card and push-to-card screens, and a text for
// every other step, "<case> screen"), and what the module reported.
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "features/recipient_accounts/push_to_card/recipient_card_view.hpp"
#include "features/sender/add_card/sender_card_view.hpp"
#include "features/sender/funding_cards/sender_accounts_view.hpp"
#include "flow/tivaro_router.hpp"
#include "platform/ui/view.hpp"
#include "support/recording_analytics_client.hpp"
#include "support/recording_logger.hpp"

namespace tivaro::testing {

class CardStepsRoot final : public platform::View {
 public:
  explicit CardStepsRoot(std::shared_ptr<TivaroRouter> router) : router_(std::move(router)) { watch(router_->navPath); }
  platform::Node body() override {
    using platform::Node;
    return platform::NavigationStack(platform::bind(router_->navPath), platform::Text("Cards"))
        .navigationDestination<StateStep>([](const StateStep& step) -> Node {
          switch (step.kind()) {
            case StateStep::Kind::senderAccount: return std::make_shared<SenderCardView>();
            case StateStep::Kind::senderAccountList: return std::make_shared<SenderAccountsView>(step.payloadFlag());
            case StateStep::Kind::card: return std::make_shared<RecipientCardView>();
            default: return platform::Text(std::string(step.caseName()) + " screen");
          }
        });
  }

 private:
  std::shared_ptr<TivaroRouter> router_;
};

// The names of the tracked events, in order (the operation events mirrored there included).
inline std::vector<std::string> trackedNames(const RecordingAnalyticsClient& client) {
  std::vector<std::string> names;
  for (const auto& call : client.tracked()) names.push_back(call.text);
  return names;
}

// The event records posted to the platform: operation, details, request id.
inline std::vector<std::vector<std::string>> postedRecords(const RecordingLogger& logger) {
  std::vector<std::vector<std::string>> out;
  for (const auto& action : logger.actions()) {
    const auto properties = nlohmann::json::parse(action.body)["properties"];
    out.push_back({properties["operation"], properties["details"], properties["requestId"]});
  }
  return out;
}

}  // namespace tivaro::testing
