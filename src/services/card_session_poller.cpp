#include "services/card_session_poller.hpp"

#include <cstdint>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

#include "platform/async/future.hpp"

namespace tivaro {

// The state the timer's ticks, the answers and stop() share. Ticks and answers reach it through
// weak references, so a released use case ends its poll.
struct PollCardSessionUseCase::Core {
  Core(std::shared_ptr<CardRepository> repository, platform::Scheduler& scheduler)
      : repository(std::move(repository)), scheduler(scheduler) {}

  // What an ended run leaves to cancel (on destruction) or to call, outside the lock.
  struct Ended {
    platform::Cancellable timer;
    std::vector<platform::Cancellable> requests;
    Completion completion;
  };

  Ended endRunLocked() {
    active = false;
    Ended ended{std::move(timer), std::move(requests), std::move(completion)};
    requests.clear();
    completion = nullptr;
    return ended;
  }

  void tick(const std::weak_ptr<Core>& weak, std::uint64_t runId) {
    std::string session;
    {
      std::lock_guard lock(mutex);
      if (!active || run != runId) return;
      session = sessionId;
    }
    // Ticks neither wait for nor check earlier requests: answers may overlap and come in any order.
    auto request = repository->fetchCardSessionStatus(session)
                       .subscribeOn(scheduler)
                       .receiveOn(scheduler)
                       .subscribe([weak, runId](platform::Result<CardStatus, APIFailure> result) {
                         if (auto core = weak.lock()) core->answered(runId, std::move(result));
                       });
    std::lock_guard lock(mutex);
    if (active && run == runId) requests.push_back(std::move(request));
    // Otherwise the run ended meanwhile and `request` is cancelled as it goes (a no-op once answered).
  }

  void answered(std::uint64_t runId, platform::Result<CardStatus, APIFailure> result) {
    std::optional<platform::Result<std::string, APIFailure>> outcome;
    Ended ended;
    {
      std::lock_guard lock(mutex);
      if (!active || run != runId) return;
      if (!result.hasValue()) {
        outcome.emplace(std::move(result).error());
      } else {
        const CardStatus& status = result.value();
        if (status.cardId && !status.cardId->empty()) {
          outcome.emplace(*status.cardId);
        } else if (status.status == "EXPIRED") {
          outcome.emplace(APIFailure::expiredCardSession());
        } else {
          return;  // still waiting for the card
        }
      }
      ended = endRunLocked();
    }
    ended.timer.cancel();
    ended.requests.clear();
    if (ended.completion) ended.completion(std::move(*outcome));
  }

  const std::shared_ptr<CardRepository> repository;
  platform::Scheduler& scheduler;

  std::mutex mutex;
  std::uint64_t run = 0;  // the latest run; answers and ticks of another run are dropped
  bool active = false;    // the latest run is still polling
  std::string sessionId;
  Completion completion;
  platform::Cancellable timer;
  std::vector<platform::Cancellable> requests;  // every request of the run, answered ones included
};

PollCardSessionUseCase::PollCardSessionUseCase(std::shared_ptr<CardRepository> repository,
                                               platform::Scheduler& scheduler)
    : repository_(std::move(repository)), core_(std::make_shared<Core>(repository_, scheduler)) {}

PollCardSessionUseCase::~PollCardSessionUseCase() { stop(); }

void PollCardSessionUseCase::start(std::string sessionId, Completion completion) {
  std::uint64_t runId;
  Core::Ended previous;
  {
    std::lock_guard lock(core_->mutex);
    previous = core_->endRunLocked();
    runId = ++core_->run;
    core_->active = true;
    core_->sessionId = std::move(sessionId);
    core_->completion = std::move(completion);
  }
  previous = {};  // the earlier run's timer and requests are cancelled; it yields nothing

  std::weak_ptr<Core> weak = core_;
  auto timer = core_->scheduler.scheduleRepeating(platform::Duration::zero(), pollInterval, [weak, runId] {
    if (auto core = weak.lock()) core->tick(weak, runId);
  });
  std::lock_guard lock(core_->mutex);
  if (core_->active && core_->run == runId) core_->timer = std::move(timer);
  // Otherwise the run already ended (or another began): `timer` is cancelled as it goes.
}

APIPublisher<std::string> PollCardSessionUseCase::execute(std::string operation) {
  return platform::Future<std::string, APIFailure>(
      [this, &operation](platform::Promise<std::string, APIFailure> promise) {
        start(std::move(operation),
              [promise](platform::Result<std::string, APIFailure> outcome) { promise(std::move(outcome)); });
      });
}

void PollCardSessionUseCase::stop() {
  Core::Ended ended;
  {
    std::lock_guard lock(core_->mutex);
    ended = core_->endRunLocked();
  }
}

}  // namespace tivaro
