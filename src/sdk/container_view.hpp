#pragma once
// The root of everything the module shows; each successful launch makes one and hands it to the
// host (Tivaro keeps the same object as its reference, so both drive one router).
//
// Modes, chosen on every render:
// - transfer details (a transfer id was given): that transfer's details screen as the root of a
//   navigation stack bound to the router (so the receipt it opens shows and pops back); its Back
//   closes the module as the main mode's close reaction does; nothing reacts to the close request;
// - loading, while the root model loads (or accepts the terms);
// - main: a navigation stack bound to the router whose root is the start-transfer, recipient-list
//   or home screen (the first-screen rule, read afresh on every render), with the terms sheet
//   over it while the terms are pending. The stack reacts to the application becoming active
//   (the key window takes the device's style), to the close request (host's dismiss action,
//   analytics flush and reset, dismissal; once) and to a new flow identifier (the first load
//   again).
// When the container is first shown, in any mode, it sets up the navigation-bar look and starts
// the first load; a failed first load shows an error banner whose retry loads again.
//
// The session timer (armed by the host's delayed close): each time the stack is shown the
// user-activity detection is installed, and every "INTERACTION" while the stack shows restarts
// the timer. One minute before the end the countdown alert offers to continue; when its count
// runs out the expiry alert offers only to close. Details mode shows no session alert. Main
// thread.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "flow/inject.hpp"
#include "flow/timer_manager.hpp"
#include "flow/tivaro_flow_state.hpp"
#include "flow/tivaro_router.hpp"
#include "platform/async/scheduler.hpp"
#include "platform/data/uuid.hpp"
#include "platform/ui/view.hpp"
#include "services/analytics.hpp"
#include "services/flag_manager.hpp"

namespace tivaro {

class ContainerViewModel;
class HomeView;
class DetailsOfTransferView;
class RecipientListView;

class ContainerView final : public platform::View {
 public:
  struct Options {
    // Present for a launch into one transfer's details.
    std::optional<std::string> transferId;
    std::function<void()> onLaunch;   // kept, never called
    std::function<void()> onDismiss;  // called once when the container closes
    // The armed session length, read whenever the session timer (re)starts.
    std::function<std::optional<double>()> sessionLength;
    // Runs the analytics-client set-up task and the session timer (default: the main queue's
    // scheduler). Must outlive the container and its pending timer.
    platform::Scheduler* mainScheduler = nullptr;
  };

  // Resolves the router, Analytics, FlagManager and the flow state from the launch's container
  // (fatal when one is missing) and queues the analytics client's set-up on the main scheduler.
  explicit ContainerView(Options options);
  ~ContainerView() override;

  platform::Node body() override;

  // Sets the router's force-close flag; the shown main mode then closes the module.
  void requestClose();

  // Keeps `onExpireDo` with the session timer (never called), then the restart rule: when a
  // session length is armed, the session timer starts with it.
  void startSessionTimer(std::function<void()> onExpireDo);

  // The process-wide navigation-bar look: transparent with the `foreground` colour and no shadow,
  // titles in `text` with the bold module font at 18 points; every view made afterwards takes
  // touches exclusively.
  static void configureNavigationBarAppearance(platform::Application& application);

  const std::optional<std::string>& transferId() const { return options_.transferId; }
  bool forceClose() const;
  const std::shared_ptr<TivaroRouter>& router() const { return router_.wrappedValue(); }
  const std::shared_ptr<TivaroFlowState>& flowState() const { return flowState_.wrappedValue(); }
  const std::shared_ptr<Analytics>& analytics() const { return analytics_.wrappedValue(); }
  const std::shared_ptr<FlagManager>& flagManager() const { return flagManager_.wrappedValue(); }
  // The root model, resolved on first use and kept.
  const std::shared_ptr<ContainerViewModel>& viewModel();
  const std::shared_ptr<TimerManager>& timerManager() const { return timerManager_; }

 private:
  enum class RootScreen { startTransfer, recipientList, home };

  RootScreen firstScreen();
  platform::Node detailsContent();
  platform::Node loadingContent();
  platform::Node mainContent();
  platform::Node rootScreen();
  // The home scene: kept across renders, made anew (with its first load) when the stack first
  // shows it, for a new flow, or when the first screen becomes home.
  std::shared_ptr<HomeView> homeScene(RootScreen previous);
  // The recipient list as the first screen, made once per flow.
  std::shared_ptr<RecipientListView> rootRecipientList();
  platform::Node firstLoadBanner();
  // The root screen's content with the first-load failure banner at its top.
  platform::Node withFirstLoadBanner(platform::Node rootContent);
  // The appearance action: once per container.
  void appeared();
  // The force-close reaction: once per container.
  void close();
  // The restart rule: the session timer starts again when a session length is armed.
  void restartSessionTimer();
  // The stack with its reactions and the two session alerts.
  platform::Node stackWithReactions(platform::Node stack);

  std::uint64_t instance_;
  Options options_;
  platform::Scheduler* scheduler_;
  std::shared_ptr<TimerManager> timerManager_;
  std::shared_ptr<Resolver> resolver_;
  InjectStateObject<TivaroRouter> router_;
  Inject<Analytics> analytics_;
  Inject<FlagManager> flagManager_;
  Inject<TivaroFlowState> flowState_;
  std::shared_ptr<ContainerViewModel> viewModel_;
  std::shared_ptr<HomeView> home_;
  std::optional<platform::Uuid> homeFlow_;
  std::optional<RootScreen> lastRoot_;
  std::shared_ptr<DetailsOfTransferView> detailsRoot_;
  std::shared_ptr<RecipientListView> rootRecipientList_;
  std::optional<platform::Uuid> rootRecipientListFlow_;
  bool appeared_ = false;
  bool closed_ = false;
  bool idleTimerSet_ = false;
};

}  // namespace tivaro
