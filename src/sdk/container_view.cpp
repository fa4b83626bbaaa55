#include "sdk/container_view.hpp"
#include "ui/module_view_environment.hpp"

#include <cstdint>
#include <utility>

#include "core/localization.hpp"
#include "features/home/home_view.hpp"
#include "features/home/details_of_transfer_view.hpp"
#include "features/recipients/recipient_list_view.hpp"
#include "features/start_transfer/start_transfer_view.hpp"
#include "flow/tivaro_flow_state.hpp"
#include "flow/tivaro_router.hpp"
#include "platform/async/main_queue.hpp"
#include "platform/async/notification_center.hpp"
#include "platform/ui/application.hpp"
#include "platform/ui/node.hpp"
#include "features/sender/terms/terms_and_conditions_bottom_sheet.hpp"
#include "sdk/container_view_model.hpp"
#include "sdk/interaction_observers.hpp"
#include "sdk/tivaro_view_factory.hpp"
#include "services/analytics.hpp"
#include "services/flag_manager.hpp"
#include "ui/back_button.hpp"
#include "ui/color_role.hpp"
#include "ui/custom_alert.hpp"
#include "ui/error_banner.hpp"
#include "ui/font_registration.hpp"
#include "ui/loading_views.hpp"
#include "ui/session_timeout_alert.hpp"
#include "ui/text_styles.hpp"

namespace tivaro {

using namespace platform;

namespace {

// Containers made so far (main thread).
std::uint64_t instanceCount = 0;

// Builds a step's screen with the services of the launch that made this container: the host may
// render it again after the module closed (and cleared the process-wide resolver), and screens
// resolve their services as they are made.
Node makeStepView(const StateStep& step, const std::shared_ptr<TivaroRouter>& router,
                  const std::shared_ptr<Resolver>& resolver) {
  const bool borrowed = !InjectSettings::resolver() && resolver;
  if (borrowed) InjectSettings::setResolver(resolver);
  Node view = std::make_shared<TivaroViewFactory>()->makeView(step, router);
  if (borrowed) InjectSettings::setResolver(nullptr);
  return view;
}

}  // namespace

ContainerView::ContainerView(Options options)
    : instance_(++instanceCount),
      options_(std::move(options)),
      scheduler_(options_.mainScheduler ? options_.mainScheduler : &platform::mainScheduler()),
      timerManager_(std::make_shared<TimerManager>(*scheduler_)),
      resolver_(InjectSettings::resolver()),
      router_(std::nullopt, resolver_),
      analytics_(std::nullopt, resolver_),
      flagManager_(std::nullopt, resolver_),
      flowState_(std::nullopt, resolver_) {
  registerModuleColorRoles();
  // The analytics client is configured for this launch on the next main-queue turn.
  scheduler_->schedule([tracker = analytics()->tracker()] { tracker->setUp(); });
  watch(router()->navPath, router()->forceClose, router()->flowIdentifier, timerManager_->showTimeoutAlert,
        timerManager_->showExpiredAlert);
}

ContainerView::~ContainerView() = default;

bool ContainerView::forceClose() const { return router()->forceClose.get(); }

void ContainerView::requestClose() { router()->forceClose = true; }

void ContainerView::startSessionTimer(std::function<void()> onExpireDo) {
  timerManager_->onExpired = std::move(onExpireDo);
  restartSessionTimer();
}

void ContainerView::restartSessionTimer() {
  if (const auto length = options_.sessionLength ? options_.sessionLength() : std::nullopt) {
    timerManager_->start(*length);
  }
}

const std::shared_ptr<ContainerViewModel>& ContainerView::viewModel() {
  if (!viewModel_) viewModel_ = Inject<ContainerViewModel>(std::nullopt, resolver_).wrappedValue();
  return viewModel_;
}

void ContainerView::configureNavigationBarAppearance(Application& application) {
  NavigationBarAppearance appearance;
  appearance.transparentBackground = true;
  appearance.backgroundColor = ViewColor(ColorRole::foreground);
  appearance.shadowColor = ViewColor::clear();
  // Without the module's bold font the system's bold font of the same size stands in.
  const Font titleFont = moduleFont("SFProText-Bold", 18);
  appearance.titleColor = ViewColor(ColorRole::text);
  appearance.titleFont = titleFont;
  appearance.largeTitleColor = ViewColor(ColorRole::text);
  appearance.largeTitleFont = titleFont;
  application.setNavigationBarAppearance(std::move(appearance));
  application.setExclusiveTouch(true);
}

ContainerView::RootScreen ContainerView::firstScreen() {
  const auto& vm = viewModel();
  if (vm->isEmptyRecipientList.get() && !TivaroConfiguration::shared().senderId().empty()) {
    return RootScreen::startTransfer;
  }
  // Home unless a running flag client turned the new home screen off.
  if (!flagManager()->value(FlagReads::containerHomeScreen)) return RootScreen::recipientList;
  return RootScreen::home;
}

void ContainerView::appeared() {
  if (appeared_) return;
  appeared_ = true;
  if (Application* app = environment().application) configureNavigationBarAppearance(*app);
  viewModel()->loadFirstView();
}

void ContainerView::close() {
  if (closed_) return;
  closed_ = true;
  if (options_.onDismiss) options_.onDismiss();
  analytics()->tracker()->flushAndReset();
  if (const auto& dismiss = environment().dismiss) dismiss();
}

Node ContainerView::body() {
  if (!idleTimerSet_) {
    // The device may lock itself while the module is shown.
    if (Application* app = environment().application) {
      app->setIdleTimerDisabled(false);
      idleTimerSet_ = true;
    }
  }
  const auto& vm = viewModel();
  watch(vm->isLoadingFirstView, vm->isEmptyRecipientList, vm->isTermsPending, vm->firstLoadFailure);

  Node content;
  if (options_.transferId) {
    content = detailsContent();
  } else if (vm->isLoadingFirstView.get()) {
    content = loadingContent();
  } else {
    content = mainContent();
  }
  // Each container is a new identity, also when a host shows it where the previous one was.
  return ZStack({std::move(content)})
      .identity(instance_)
      .onAppear([this] { appeared(); })
      .accessibilityIdentifier("containerView");
}

Node ContainerView::detailsContent() {
  const auto router = this->router();
  // Made once per container: the screen fetches its transfer when it is built.
  if (!detailsRoot_) {
    auto details = std::make_shared<DetailsOfTransferView>(std::make_shared<DetailsOfTransferViewModel>(), router,
                                                           analytics());
    // The root of this launch has nothing to pop: its Back closes the module.
    details->closeAction = [this] { close(); };
    detailsRoot_ = DetailsOfTransferViewConfigurator::configure(std::move(details), *options_.transferId, nullptr,
                                                                std::nullopt);
  }
  // A stack of its own, so that the receipt pushed from the details shows and pops back.
  Node stack = NavigationStack(bind(router->navPath), withFirstLoadBanner(Node(detailsRoot_)))
                   .navigationDestination<StateStep>([router, resolver = resolver_](const StateStep& step) {
                     return makeStepView(step, router, resolver);
                   });
  return std::move(stack).identity("details");
}

Node ContainerView::loadingContent() {
  return LoadingStateView()
      .navigationBarHidden()
      .background(ColorRole::background, {.ignoresSafeAreaEdges = Edge::all})
      .identity("loading");
}

Node ContainerView::rootScreen() {
  const RootScreen root = firstScreen();
  std::string name;
  std::function<void()> recordStep;
  std::string viewed;
  std::string backTapped;
  switch (root) {
    case RootScreen::startTransfer:
      name = "startTransfer";
      recordStep = [flow = flowState()] { flow->lastStep = StateStep::startTransfer(); };
      viewed = "StartTransfer - Viewed";
      backTapped = "StartTransfer - Back Tapped";
      break;
    case RootScreen::recipientList:
      name = "recipientList";
      recordStep = [flow = flowState()] { flow->lastStep = StateStep::recipientList(false); };
      viewed = "RecipientList - Viewed";
      backTapped = "RecipientList - Back Tapped";
      break;
    case RootScreen::home:
      name = "home";
      viewed = "Home - Viewed";
      backTapped = "Home - Back Tapped";
      break;
  }

  const auto tracker = analytics()->tracker();
  auto back = [tracker, backTapped, router = router()] {
    tracker->track(backTapped);
    router->forceClose = true;
  };
  const std::optional<RootScreen> previous = std::exchange(lastRoot_, root);
  Node content;
  if (root == RootScreen::home) {
    content = Node(homeScene(previous.value_or(root)));
  } else if (root == RootScreen::recipientList) {
    content = Node(rootRecipientList()).onAppear(recordStep);
  } else {
    // Its view model carries over between renders with the screen's place in the stack.
    content = Node(std::make_shared<StartTransferView>()).onAppear(recordStep);
  }
  Node screen = withFirstLoadBanner(std::move(content))
                    .identity(name)
                    .navigationBarTitleDisplayMode(TitleDisplayMode::inlineTitle)
                    .toolbarItem(ToolbarPlacement::leading,
                                 BackButton(currentConnection(), std::move(back), Binding<bool>::constant(false))
                                     .body()
                                     .accessibilityIdentifier("rootBackButton"))
                    .task([tracker, viewed] { tracker->track(viewed); });
  if (root == RootScreen::home) screen = std::move(screen).navigationTitle("");
  return screen;
}

std::shared_ptr<HomeView> ContainerView::homeScene(RootScreen previous) {
  const Uuid flow = router()->flowIdentifier.get();
  if (!home_ || homeFlow_ != flow || previous != RootScreen::home) {
    home_ = HomeViewConfigurator::configure(
        std::make_shared<HomeView>(router(), std::make_shared<HomeViewModel>(), analytics()));
    homeFlow_ = flow;
  }
  return home_;
}

std::shared_ptr<RecipientListView> ContainerView::rootRecipientList() {
  // Kept across renders (a new one would load again); a new flow gets a new list.
  const Uuid& flow = router()->flowIdentifier.get();
  if (!rootRecipientList_ || rootRecipientListFlow_ != flow) {
    rootRecipientList_ = std::make_shared<RecipientListView>(router(), nullptr, /*isHomeScreen=*/true);
    rootRecipientList_->configure(false);
    rootRecipientListFlow_ = flow;
  }
  return rootRecipientList_;
}

Node ContainerView::mainContent() {
  const auto& vm = viewModel();
  const auto router = this->router();

  Node stack = NavigationStack(bind(router->navPath), rootScreen())
                   .navigationDestination<StateStep>([router, resolver = resolver_](const StateStep& step) {
                     return makeStepView(step, router, resolver);
                   })
                   .identity(router->flowIdentifier.get().text());

  Node reacting = stackWithReactions(std::move(stack));

  std::vector<Node> layers{std::move(reacting)};
  if (vm->isTermsPending.get()) {
    Node sheet = Embed<TermsAndConditionsBottomSheet>([vm] { vm->acceptTerms(); });
    layers.push_back(ZStack({.alignment = Alignment::bottom},
                            {
                                ColorView(Color::black()).opacity(0.2).ignoresSafeArea(),
                                std::move(sheet).frame({.maxWidth = infinity}),
                            })
                         .identity("termsOverlay"));
  }
  return ZStack({.alignment = Alignment::top}, std::move(layers)).identity("main");
}

Node ContainerView::stackWithReactions(Node stack) {
  const auto& vm = viewModel();
  const auto router = this->router();
  Application* app = environment().application;

  Node reacting = ZStack({std::move(stack)});
  if (app) {
    reacting = std::move(reacting).onReceive(app->didBecomeActive(), [app] {
      if (Window* window = activeKeyWindow(*app)) {
        window->setOverrideUserInterfaceStyle(app->interfaceStyle() == InterfaceStyle::dark ? InterfaceStyle::dark
                                                                                            : InterfaceStyle::light);
      }
    });
  }
  reacting = std::move(reacting)
                 .onChange(router->forceClose.get(),
                           [this](bool raised) {
                             if (raised) close();
                           })
                 .onChange(router->flowIdentifier.get(), [vm](const Uuid&) { vm->loadFirstView(); })
                 .onAppear([this, app] {
                   // A close asked for while the stack was not shown (during a load) takes effect now.
                   if (forceClose()) close();
                   // Each time the stack shows again; installs accumulate.
                   if (app) addInteractionObservers(*app);
                 })
                 .onReceive(NotificationCenter::defaultCenter(), std::string(kInteractionNotification),
                            [this] { restartSessionTimer(); });

  const auto timer = timerManager_;
  Scheduler* scheduler = scheduler_;
  // Out of time: the countdown gives way to the expiry alert on the next main-queue turn.
  auto expire = [timer, scheduler] {
    scheduler->schedule([timer] {
      timer->showTimeoutAlert = false;
      timer->showExpiredAlert = true;
    });
  };
  // An alert lowers itself half a second after its button is tapped, when the module may already
  // have closed: its binding keeps the timer manager, which owns the flag, alive until then.
  auto timerFlag = [timer](Published<bool> TimerManager::*flag) {
    return Binding<bool>([timer, flag] { return ((*timer).*flag).get(); },
                         [timer, flag](const bool& shown) { ((*timer).*flag).set(shown); });
  };
  reacting = timerAlert(
      std::move(reacting), timerFlag(&TimerManager::showTimeoutAlert), localizedString("tvk_session_timeout"),
      localizedString("tvk_continue_session"), [this] { restartSessionTimer(); }, std::move(expire));
  return customAlert(
      std::move(reacting), timerFlag(&TimerManager::showExpiredAlert), localizedString("tvk_session_expired"),
      ColorRole::text,
      [] { return BodyText(localizedString("tvk_session_expired_message")); },
      std::vector<CustomAlertAction>{
          {localizedString("tvk_session_expired_refresh"), [this] { requestClose(); }, ColorRole::buttonColor}});
}

Node ContainerView::withFirstLoadBanner(Node rootContent) {
  // Over the root screen's own content, below its navigation bar: the back button stays
  // reachable while the failure shows.
  return std::move(rootContent).overlay(firstLoadBanner(), Alignment::top);
}

Node ContainerView::firstLoadBanner() {
  const auto& vm = viewModel();
  return Embed<ErrorBanner>(
             bind(vm->firstLoadFailure), false, [vm] { vm->loadFirstView(); }, true, ViewColor(ColorRole::danger),
             Edge::top, currentConnection())
      .identity("firstLoadBanner")
      .accessibilityIdentifier("firstLoadErrorBanner");
}

}  // namespace tivaro
