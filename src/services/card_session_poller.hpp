#pragma once
// PollCardSessionUseCase: learns the card the sender entered on the hosted card page by asking
// the platform for the card-onboarding session's status once a second, until the status names a
// card id, says "EXPIRED", or a status request fails.
//
//   poller->execute(session.operation)                 // polling starts here, not at subscription
//       .subscribeOn(io).receiveOn(main)
//       .sink([](std::string cardId) { ... }, [](const Completion<APIFailure>& c) { ... });
//   poller->stop();                                    // the card screen went away
//
// A run completes at most once. Its timer and every status request run on the injected scheduler;
// the state they share (the run in force, its timer and requests) is changed under one lock, so
// an answer that arrives after a stop, after the run completed, or after a newer run started is
// dropped. Starting a run ends the one before it without an outcome. Releasing the use case stops
// its run: no further tick, no outcome.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/async/background_scheduler.hpp"
#include "platform/async/clock.hpp"
#include "platform/async/result.hpp"
#include "platform/async/scheduler.hpp"
#include "services/card_repository.hpp"

namespace tivaro {

class PollCardSessionUseCase {
 public:
  // The card id, or the failure that ended the poll.
  using Completion = std::function<void(platform::Result<std::string, APIFailure>)>;

  static constexpr platform::Duration pollInterval{1.0};

  // `scheduler` runs the timer, the status requests and the outcome; it must outlive the use case
  // (the background pool in the module, a TestScheduler in tests).
  explicit PollCardSessionUseCase(std::shared_ptr<CardRepository> repository,
                                  platform::Scheduler& scheduler = platform::backgroundScheduler());
  ~PollCardSessionUseCase();
  PollCardSessionUseCase(const PollCardSessionUseCase&) = delete;
  PollCardSessionUseCase& operator=(const PollCardSessionUseCase&) = delete;

  // Starts a run for the session: a status request at once, then one every second. `completion`
  // gets the card id when an answer carries a non-empty one; the "EXPIRED" failure when an answer
  // without one has the status "EXPIRED" (exactly); the request's failure when one fails. Any
  // other answer waits for the next tick. Called once at most, on the scheduler, never after stop().
  void start(std::string sessionId, Completion completion);

  // start() behind an eager publisher: the run starts now and its one outcome is kept for any
  // subscriber, also a late one. A run that is stopped never yields.
  APIPublisher<std::string> execute(std::string operation);

  // Ends the run in force at once: its timer and its requests are cancelled and it yields nothing.
  // Without a run, does nothing. Any thread.
  void stop();

  const std::shared_ptr<CardRepository>& repository() const { return repository_; }

 private:
  struct Core;
  std::shared_ptr<CardRepository> repository_;
  std::shared_ptr<Core> core_;
};

constexpr std::string_view injectionName(const PollCardSessionUseCase*) { return "PollCardSessionUseCase"; }

}  // namespace tivaro
