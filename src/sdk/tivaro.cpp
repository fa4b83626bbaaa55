/*
 * Runs the module's public entry point. Each launch builds a fresh service container and asks the
 * host delegate for an auth token. On success it hops to the main scheduler, builds the root
 * ContainerView and hands it to the host's navigation controller or load callback. The private
 * Impl holds the state every call shares: dependencies, delegate, session length, the latest root
 * view and pending checks. Deferred blocks reach Impl only through a weak pointer, so once the
 * instance is gone they do nothing. Transfer submissions from the repositories are bridged to
 * whichever delegate is current.
 */
#include "tivaro/tivaro.hpp"

#include <cstdint>
#include <map>
#include <utility>
#include <variant>

#include "core/sdk_version.hpp"
#include "core/tivaro_configuration.hpp"
#include "platform/async/cancellable.hpp"
#include "platform/async/main_queue.hpp"
#include "platform/text/number_format.hpp"
#include "platform/ui/node.hpp"
#include "platform/ui/view_host.hpp"
#include "sdk/service_registrations.hpp"
#include "sdk/tivaro_internals.hpp"
#include "sdk/token_success.hpp"
#include "services/transfer_repository.hpp"
#include "ui/module_view_environment.hpp"

namespace tivaro {

namespace {

// Period between delayed-close checks while no root view exists yet.
constexpr platform::Duration kInactivityCheckInterval{2.0};
// close(afterSeconds:onExpireDo:) drops anything below this. For example, 60 is ignored and 61 is
// armed.
constexpr double kMinimumSessionSeconds = 61.0;

// Fills only the dependencies left empty, so a caller can override any subset. A logger, scheduler
// or registration that is given is kept as is.
TivaroDependencies completed(TivaroDependencies dependencies) {
  if (!dependencies.logger) dependencies.logger = makeEventLogger();
  if (dependencies.mainScheduler == nullptr) dependencies.mainScheduler = &platform::mainScheduler();
  if (!dependencies.registerServices) dependencies.registerServices = registerServiceGroups;
  return dependencies;
}

// Where a launch hands its root view: the host's navigation controller or its callback.
using HandOver = std::variant<std::shared_ptr<platform::HostNavigation>, Tivaro::OnLoad>;

// What the token success block of one launch captured.
struct LaunchValues {
  HandOver handOver;
  // Set only by the transfer-details launches; the other launches pass nullopt.
  std::optional<std::string> transferId;
  Tivaro::Action onLaunch;
  Tivaro::Action onDismiss;
  // rsp and singleMethod go to handleTokenSuccess; transfer-details launches leave both empty.
  std::optional<RSP> rsp;
  std::optional<TransferMethod> singleMethod;
};

}  // namespace

// Held by shared_ptr so that the blocks can take weak_from_this(). It is therefore built with
// make_shared at both places that create it.
struct Tivaro::Impl : std::enable_shared_from_this<Tivaro::Impl> {
  explicit Impl(TivaroDependencies d) : dependencies(completed(std::move(d))) {}

  TivaroDependencies dependencies;
  std::shared_ptr<TivaroDelegate> delegate;
  // Set by a delayed-close check and read live by each root view's sessionLength block. It is
  // never cleared here.
  std::optional<double> secsToTimeout;
  // Replaced on each successful token. close and the delayed-close checks act on whichever view is
  // stored when they run.
  std::shared_ptr<ContainerView> reference;
  // Pending delayed-close checks, each until it finds a root view.
  std::map<std::uint64_t, platform::Cancellable> inactivityChecks;
  // Gives each check its own map key, so a finished check removes only its own entry.
  std::uint64_t nextCheckId = 0;

  Logger& logger() const { return *dependencies.logger; }
  platform::Scheduler& scheduler() const { return *dependencies.mainScheduler; }

  void launch(std::shared_ptr<TivaroDelegate> newDelegate, LaunchValues values) {
    // Replaced before the token request. Submissions from now on therefore go to the new delegate,
    // even if authentication later fails.
    delegate = std::move(newDelegate);

    // A fresh session: every shared service of the launch comes from this container.
    auto container = std::make_shared<Container>(ObjectScope::objectGraph);
    dependencies.registerServices(*container);
    // Installed as the process-wide resolver before any view resolves, replacing the previous
    // launch's container.
    InjectSettings::setResolver(container);

    // The blocks hold the instance weakly: the delegate that keeps them is held by the instance.
    std::weak_ptr<Impl> weak = weak_from_this();
    // values is moved into the block. Each call of the block re-runs tokenSucceeded with the same
    // values and builds another root view.
    auto success = [weak, values = std::move(values)](std::string token) {
      if (auto self = weak.lock()) self->tokenSucceeded(token, values);
    };
    auto failure = [weak] {
      if (auto self = weak.lock()) self->logger().logEvent(EventOperation::startAuth, EventOutcome::failureNoDetails());
    };
    // Without a delegate no token is requested, so the launch ends once its container is
    // installed.
    if (delegate) delegate->onAuthTokenRequestWithSuccess(std::move(success), std::move(failure));
  }

  void tokenSucceeded(const std::string& token, const LaunchValues& values) {
    // Runs synchronously on the caller's thread, before the hop to the main scheduler.
    handleTokenSuccess(token, values.rsp, values.singleMethod, logger());
    std::weak_ptr<Impl> weak = weak_from_this();
    // values is copied into the scheduled block, so the success block can run again independently.
    scheduler().schedule([weak, values] {
      auto self = weak.lock();
      if (!self) return;
      self->logger().logEvent(EventOperation::startSDK, EventOutcome::noDetails());
      auto root = std::make_shared<ContainerView>(ContainerView::Options{
          .transferId = values.transferId,
          .onLaunch = values.onLaunch,
          .onDismiss = values.onDismiss,
          .sessionLength =
              [weak]() -> std::optional<double> {
                // Read at each call, so a session length set after this launch still reaches the
                // view. It returns nullopt once the instance is gone.
                auto owner = weak.lock();
                return owner ? owner->secsToTimeout : std::nullopt;
              },
          .mainScheduler = &self->scheduler(),
      });
      // Stored before the handover, so a close queued behind this task already finds this view.
      self->reference = root;
      if (const auto* navigation = std::get_if<std::shared_ptr<platform::HostNavigation>>(&values.handOver)) {
        // A null navigation controller receives nothing, but the view still stays stored as
        // reference.
        if (*navigation) {
          // A view host of ours draws the module's colour roles once it knows the resolver.
          if (auto* host = dynamic_cast<platform::ViewHost*>(navigation->get())) installModuleViewEnvironment(*host);
          (*navigation)->push(platform::AnyView(root), true);
        }
      } else if (const auto& onLoad = std::get<Tivaro::OnLoad>(values.handOver)) {
        // An empty OnLoad likewise leaves the view unhanded; only the stored reference remains.
        onLoad(platform::AnyView(root));
      }
    });
  }

  // Polls at kInactivityCheckInterval until a root view exists, then arms that view's session
  // timer once. Each retry is a new check with a new id. Example: close(120, f) before any launch
  // keeps polling until the first root view is stored. It then logs 120 seconds, sets
  // secsToTimeout to 120 and starts the timer.
  void scheduleInactivityCheck(double seconds, Action onExpireDo) {
    const std::uint64_t id = nextCheckId++;
    std::weak_ptr<Impl> weak = weak_from_this();
    // The map owns the pending handle until the check itself runs.
    inactivityChecks[id] = scheduler().schedule(kInactivityCheckInterval, [weak, id, seconds, onExpireDo] {
      auto self = weak.lock();
      if (!self) return;
      // This check has run: forget its handle without cancelling anything.
      if (auto it = self->inactivityChecks.find(id); it != self->inactivityChecks.end()) {
        it->second.release();
        self->inactivityChecks.erase(it);
      }
      // No launch has produced a view yet, so try again one interval later.
      if (!self->reference) {
        self->scheduleInactivityCheck(seconds, onExpireDo);
        return;
      }
      self->logger().logEvent(EventOperation::sdkCloseInactivity,
                              EventOutcome::info(platform::shortestDecimalText(seconds) + " seconds"));
      // Set before the timer starts, so the view's sessionLength block already reads the new
      // length.
      self->secsToTimeout = seconds;
      self->reference->startSessionTimer(onExpireDo);
    });
  }
};

// The bridge is registered once, inside the static initializer. Every transfer repository
// therefore submits through this instance and its current delegate.
Tivaro& Tivaro::shared() {
  // Never destroyed: late main-queue tasks may still reach it during shutdown.
  static Tivaro* const instance = [] {
    auto* tivaro = new Tivaro();
    // The transfer repository reaches the host's delegate through this bridge.
    registerSharedTransferSubmitter([tivaro](std::shared_ptr<TransferRequest> request,
                                             std::function<void(TransferSubmission)> done) {
      TivaroInternals::submitTransfer(*tivaro, std::move(request), std::move(done));
    });
    return tivaro;
  }();
  return *instance;
}

// Uses empty dependencies, so completed() supplies the event logger, the main-queue scheduler and
// registerServiceGroups.
Tivaro::Tivaro() : Tivaro(std::make_shared<Impl>(TivaroDependencies{})) {}

Tivaro::Tivaro(std::shared_ptr<Impl> impl) : impl_(std::move(impl)) {}

Tivaro::~Tivaro() = default;

TivaroEnvironment Tivaro::environment() const { return TivaroConfiguration::shared().environment(); }

// Converts to the raw value so that both setters share the same check.
void Tivaro::setEnvironment(TivaroEnvironment environment) { setEnvironment(rawValue(environment)); }

void Tivaro::setEnvironment(int raw) {
  // A raw value that environmentFromRawValue does not map leaves the current environment
  // unchanged.
  if (auto environment = environmentFromRawValue(raw)) TivaroConfiguration::shared().setEnvironment(*environment);
}

std::shared_ptr<TivaroAppearance> Tivaro::appearance() const { return TivaroConfiguration::shared().appearance(); }

// A null appearance is ignored and the current one stays.
void Tivaro::setAppearance(std::shared_ptr<TivaroAppearance> appearance) {
  // An appearance is always in force.
  if (appearance) TivaroConfiguration::shared().setAppearance(std::move(appearance));
}

void Tivaro::languageSelected(std::string_view locale) { TivaroConfiguration::shared().languageSelected(locale); }

void Tivaro::dateFormatSelected(std::string_view pattern) {
  TivaroConfiguration::shared().dateFormatSelected(pattern);
}

std::string Tivaro::sdkVersion() { return tivaro::sdkVersion(); }

void Tivaro::launch(std::shared_ptr<platform::HostNavigation> navigation, std::shared_ptr<TivaroDelegate> delegate,
                    Action onLaunch, Action onDismiss, std::optional<RSP> rsp,
                    std::optional<TransferMethod> singleMethod) {
  // Plain launches carry no transfer id; rsp and singleMethod pass through to handleTokenSuccess.
  impl_->launch(std::move(delegate), LaunchValues{std::move(navigation), std::nullopt, std::move(onLaunch),
                                                  std::move(onDismiss), rsp, singleMethod});
}

void Tivaro::launch(OnLoad onLoad, std::shared_ptr<TivaroDelegate> delegate, Action onLaunch, Action onDismiss,
                    std::optional<RSP> rsp, std::optional<TransferMethod> singleMethod) {
  impl_->launch(std::move(delegate), LaunchValues{std::move(onLoad), std::nullopt, std::move(onLaunch),
                                                  std::move(onDismiss), rsp, singleMethod});
}

// Takes raw ints for the rsp and method; their converted optionals go straight to launch.
void Tivaro::launchObjc(std::shared_ptr<platform::HostNavigation> navigation, std::shared_ptr<TivaroDelegate> delegate,
                        Action onLaunch, Action onDismiss, int rsp, int singleMethod) {
  launch(std::move(navigation), std::move(delegate), std::move(onLaunch), std::move(onDismiss),
         rspFromRawValue(rsp), transferMethodFromRawValue(singleMethod));
}

void Tivaro::launchObjc(std::shared_ptr<platform::HostNavigation> navigation, std::shared_ptr<TivaroDelegate> delegate,
                        Action onLaunch, Action onDismiss) {
  // Leaves rsp and singleMethod to the defaults of launch's last two parameters.
  launch(std::move(navigation), std::move(delegate), std::move(onLaunch), std::move(onDismiss));
}

void Tivaro::launchTransferDetails(std::shared_ptr<platform::HostNavigation> navigation,
                                   std::shared_ptr<TivaroDelegate> delegate, std::string transferId,
                                   Action onLaunch, Action onDismiss) {
  // Opens on one transfer: the id goes to the root view, while rsp and singleMethod stay empty.
  impl_->launch(std::move(delegate), LaunchValues{std::move(navigation), std::move(transferId), std::move(onLaunch),
                                                  std::move(onDismiss), std::nullopt, std::nullopt});
}

void Tivaro::launchTransferDetailsObjc(std::shared_ptr<platform::HostNavigation> navigation,
                                       std::shared_ptr<TivaroDelegate> delegate, std::string transferId,
                                       Action onLaunch, Action onDismiss) {
  launchTransferDetails(std::move(navigation), std::move(delegate), std::move(transferId), std::move(onLaunch),
                        std::move(onDismiss));
}

// Logged at once. The close itself waits for the main scheduler, and with no root view stored only
// the log remains.
void Tivaro::close() {
  impl_->logger().logEvent(EventOperation::sdkCloseExternal, EventOutcome::noDetails());
  impl_->scheduler().schedule([weak = std::weak_ptr<Impl>(impl_)] {
    auto self = weak.lock();
    if (self && self->reference) self->reference->requestClose();
  });
}

void Tivaro::close(double afterSeconds, Action onExpireDo) {
  // Shorter sessions (and a NaN, which no timer can run) are ignored.
  if (!(afterSeconds >= kMinimumSessionSeconds)) return;
  impl_->scheduleInactivityCheck(afterSeconds, std::move(onExpireDo));
}

// ---- internals

std::unique_ptr<Tivaro> TivaroInternals::make(TivaroDependencies dependencies) {
  // Builds a separate instance with its own Impl. Only shared() registers the transfer submitter
  // bridge, so this one does not.
  return std::unique_ptr<Tivaro>(new Tivaro(std::make_shared<Tivaro::Impl>(std::move(dependencies))));
}

void TivaroInternals::setDependencies(Tivaro& tivaro, TivaroDependencies dependencies) {
  // Replaces the whole set, so fields left empty go back to their defaults instead of keeping
  // earlier values.
  tivaro.impl_->dependencies = completed(std::move(dependencies));
}

std::shared_ptr<TivaroDelegate> TivaroInternals::delegate(const Tivaro& tivaro) { return tivaro.impl_->delegate; }

std::optional<double> TivaroInternals::secsToTimeout(const Tivaro& tivaro) { return tivaro.impl_->secsToTimeout; }

std::shared_ptr<ContainerView> TivaroInternals::reference(const Tivaro& tivaro) { return tivaro.impl_->reference; }

Logger& TivaroInternals::logger(const Tivaro& tivaro) { return tivaro.impl_->logger(); }

void TivaroInternals::submitTransfer(Tivaro& tivaro, std::shared_ptr<Tivaro::TransferRequest> request,
                                     std::function<void(TransferSubmission)> completion) {
  // Logger and delegate are captured at call time. A later launch with another delegate does not
  // redirect this submission's answers.
  auto logger = tivaro.impl_->dependencies.logger;
  auto delegate = tivaro.impl_->delegate;
  if (!delegate) {
    // Nobody would ever answer: fail now rather than leave the review screen waiting.
    auto failure = APIFailure::genericAPIError();
    logger->logEvent(EventOperation::postTransfers, EventOutcome::failure(failure.error.message));
    if (completion) completion(std::move(failure));
    return;
  }
  auto success = [logger, completion](std::string transferId) {
    logger->logEvent(EventOperation::postTransfers, EventOutcome::success("id: " + transferId));
    if (completion) completion(std::move(transferId));
  };
  auto failure = [logger, completion](std::string message, std::string code) {
    // Logs text such as "code: 42, message: Declined". The APIFailure is built from the same code
    // and message.
    logger->logEvent(EventOperation::postTransfers, EventOutcome::failure("code: " + code + ", message: " + message));
    if (completion) completion(APIFailure::hostRejection(std::move(code), std::move(message)));
  };
  delegate->onSubmitTransferWithTransferRequest(std::move(request), std::move(success), std::move(failure));
}

}  // namespace tivaro
