#pragma once
// A launch's worth of services for tests of the root container, on a view host's virtual time:
// the module's registrations with the requests under the test's control (ScriptedRequestable),
// a recording flag client and a recording analytics client behind the launch's Analytics, the
// host's TestScheduler as the view models' background and main scheduler, and a switchable
// connection. `services.registerInto` also serves as a launch's registration step
// (TivaroDependencies::registerServices).
//
//   testing::ContainerSession session;
//   auto root = session.makeContainer({});
//   session.host.show(root);
//   session.answerFirstLoad({.accepted = true, .recipients = 2});
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "flow/dependency_container.hpp"
#include "flow/view_model.hpp"
#include "sdk/container_view.hpp"
#include "sdk/container_view_model.hpp"
#include "sdk/service_registrations.hpp"
#include "services/analytics.hpp"
#include "services/flag_manager.hpp"
#include "services/tracker_manager.hpp"
#include "support/configuration_scope.hpp"
#include "support/fake_reachability.hpp"
#include "support/module_test_host.hpp"
#include "support/recording_analytics_client.hpp"
#include "support/recording_feature_flag_client.hpp"
#include "support/recording_logger.hpp"
#include "support/resolver_scope.hpp"
#include "support/scripted_requestable.hpp"

namespace tivaro::testing {

inline constexpr const char* kTermsPath = "/v1/accept-policies";
inline constexpr const char* kRecipientsPath = "/v1/recipients-with-accounts";
inline constexpr const char* kSenderDetailsPath = "/v1/senders/authenticated";

// What the platform answers to the first load.
struct FirstLoadAnswers {
  bool accepted = true;
  int recipients = 1;
  std::string senderId = "S-77";
  // Absent: the sender details carry no customer id, so the flag client is not started.
  std::optional<std::string> customerId = "123";

  std::string termsJson() const { return nlohmann::json{{"hasAcceptedAllPolicies", accepted}}.dump(); }
  std::string recipientsJson() const {
    nlohmann::json list = nlohmann::json::array();
    for (int i = 1; i <= recipients; ++i) list.push_back({{"recipientId", "R" + std::to_string(i)}});
    return nlohmann::json{{"recipients", list}}.dump();
  }
  std::string detailsJson() const {
    nlohmann::json out{{"senderId", senderId},
                       {"senderType", "INDIVIDUAL"},
                       {"fields", nlohmann::json::array()},
                       {"customerName", "Acme Remit"}};
    if (customerId) out["customerId"] = *customerId;
    return out.dump();
  }
};

// The services a launch of a container test registers.
struct ContainerTestServices {
  std::shared_ptr<ScriptedRequestable> requests = std::make_shared<ScriptedRequestable>();
  std::shared_ptr<RecordingFeatureFlagClient> flags = std::make_shared<RecordingFeatureFlagClient>();
  std::shared_ptr<RecordingAnalyticsClient> analyticsClient = std::make_shared<RecordingAnalyticsClient>();
  std::shared_ptr<TrackerManager> tracker = std::make_shared<TrackerManager>(analyticsClient);
  // A container session's event records (instead of the platform's events endpoint).
  std::shared_ptr<RecordingLogger> logger = std::make_shared<RecordingLogger>();

  // The module's registrations, then these in place of the network, event, flag and analytics ones.
  void registerInto(Container& container) const {
    registerServiceGroups(container);
    // Event records stay in the launch (a recording logger of its own) instead of going to the events host.
    container.registerService<Logger>([](Resolver&) { return std::make_shared<RecordingLogger>(); })
        .inObjectScope(ObjectScope::container);
    container.registerService<Requestable>([r = requests](Resolver&) { return r; })
        .inObjectScope(ObjectScope::container);
    container.registerService<FlagManager>([c = flags](Resolver&) { return std::make_shared<FlagManager>(c); })
        .inObjectScope(ObjectScope::container);
    container
        .registerService<Analytics>([t = tracker](Resolver& r) {
          return std::make_shared<Analytics>(r.resolve<PostAppInsightEventUseCase>(), t);
        })
        .inObjectScope(ObjectScope::container);
  }

  // Answers the three pending first-load requests.
  void answerFirstLoad(const FirstLoadAnswers& answers = {}) const {
    requests->answer(HTTPMethod::GET, kTermsPath, answers.termsJson());
    requests->answer(HTTPMethod::GET, kRecipientsPath, answers.recipientsJson());
    requests->answer(HTTPMethod::GET, kSenderDetailsPath, answers.detailsJson());
  }
};

class ContainerSession {
 public:
  ContainerSession() {
    services.registerInto(*container);
    container->registerService<Logger>([l = services.logger](Resolver&) { return l; })
        .inObjectScope(ObjectScope::container);
    InjectSettings::setResolver(container);
  }

  // A container of this session (its dismiss action counts in `dismissed`).
  std::shared_ptr<ContainerView> makeContainer(std::optional<std::string> transferId = std::nullopt) {
    return std::make_shared<ContainerView>(ContainerView::Options{
        .transferId = std::move(transferId),
        .onLaunch = [this] { ++launched; },
        .onDismiss = [this] { ++dismissed; },
        .sessionLength = [this] { return sessionLength; },
        .mainScheduler = &host.scheduler(),
    });
  }

  // Shows a new container with the host's root dismiss counted in `rootDismissals`, and lets its
  // first-load requests go out.
  std::shared_ptr<ContainerView> showContainer(std::optional<std::string> transferId = std::nullopt) {
    auto root = makeContainer(std::move(transferId));
    host.setRootDismissHandler([this] { ++rootDismissals; });
    host.show(root);
    host.advance(platform::Duration::zero());
    return root;
  }

  // Answers the first load and lets the container show the result.
  void answerFirstLoad(const FirstLoadAnswers& answers = {}) {
    services.answerFirstLoad(answers);
    host.advance(platform::Duration::zero());
  }

  ConfigurationScope config;
  FakeConnection connection;
  ModuleTestHost host;
  ContainerTestServices services;
  std::shared_ptr<Container> container = std::make_shared<Container>();
  std::optional<double> sessionLength;
  int launched = 0;
  int dismissed = 0;
  int rootDismissals = 0;

 private:
  ResolverScope resolverScope_;
  ScopedViewModelEnvironment environment_{{&host.scheduler(), &host.scheduler(), &connection.observer}};
};

// A shown container for tests of the screens its steps push: the session, the root, and what such
// tests read. Derive a fixture from it and call show() first.
class ContainerScreens {
 public:
  // Shows a new container and answers its first load.
  void show(const FirstLoadAnswers& answers = {}) {
    root = session.showContainer();
    session.answerFirstLoad(answers);
  }
  // Pushes `step` and lets its screen show.
  void push(const StateStep& step) {
    router().push(step);
    settle();
  }
  // The top screen's view as a V (null when it is not one).
  template <class V>
  V* top() {
    return host().topScreen().viewAs<V>();
  }
  // Pops every step and lets the root show again.
  void popAll() {
    while (!router().stepsStack().empty()) router().pop();
    settle();
  }
  void settle() { session.host.advance(platform::Duration::zero()); }

  TivaroFlowState& flow() { return *root->flowState(); }
  TivaroRouter& router() { return *root->router(); }
  ModuleTestHost& host() { return session.host; }
  ScriptedRequestable& requests() { return *session.services.requests; }
  std::vector<std::string> tracked() const { return session.services.analyticsClient->trackedNames(); }
  long trackedCount(const std::string& event) const { return session.services.analyticsClient->trackedCount(event); }

  ContainerSession session;
  std::shared_ptr<ContainerView> root;
};

}  // namespace tivaro::testing
