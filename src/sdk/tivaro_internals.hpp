#pragma once
// The module's side of the entry class: what it is built with, the state the rest of the module
// reads (delegate, session length, root view) and the submission bridge. Not for hosts.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/logger.hpp"
#include "flow/dependency_container.hpp"
#include "platform/async/result.hpp"
#include "platform/async/scheduler.hpp"
#include "sdk/container_view.hpp"
#include "services/api_error.hpp"
#include "tivaro/host_navigation.hpp"
#include "tivaro/tivaro.hpp"

namespace tivaro {

struct TivaroDependencies {
  // The entry class's own event logger (default: makeEventLogger()).
  std::shared_ptr<Logger> logger = nullptr;
  // Runs the hop after a token, close's task and the delayed-close checks (default: the main
  // queue's scheduler). Must outlive the instance.
  platform::Scheduler* mainScheduler = nullptr;
  // Fills each launch's container (default: registerServiceGroups).
  std::function<void(Container&)> registerServices = nullptr;
};

using TransferSubmission = platform::Result<std::string, APIFailure>;

class TivaroInternals {
 public:
  // An instance built with the given dependencies (missing ones take their defaults).
  static std::unique_ptr<Tivaro> make(TivaroDependencies dependencies);
  // Replaces the dependencies of an existing instance (tests driving Tivaro::shared()).
  static void setDependencies(Tivaro& tivaro, TivaroDependencies dependencies);

  static std::shared_ptr<TivaroDelegate> delegate(const Tivaro& tivaro);
  // The session length armed by close(afterSeconds:onExpireDo:); kept across launches.
  static std::optional<double> secsToTimeout(const Tivaro& tivaro);
  // The root view of the latest successful launch (the very one the host was given).
  static std::shared_ptr<ContainerView> reference(const Tivaro& tivaro);
  static Logger& logger(const Tivaro& tivaro);

  // Hands `request` to the delegate and completes with the host's transfer id or an APIFailure
  // carrying the host's message (with a reference suffix) and code; logs "POST /transfers"
  // either way. Each block call completes again. Without a delegate it completes at once with
  // the generic API failure. Main thread.
  static void submitTransfer(Tivaro& tivaro, std::shared_ptr<Tivaro::TransferRequest> request,
                             std::function<void(TransferSubmission)> completion);
};

}  // namespace tivaro
