#pragma once
// Base of the screen view models: the analytics facade, the one error the screen shows, the
// schedulers its pipelines work and deliver on, and the bag that keeps its subscriptions alive.
// While the device is offline `error` holds the network error; every online report clears it
// (also an error of the platform the screen was showing). Main thread only.
//
//   class GreetingViewModel final : public ViewModel {
//    public:
//     platform::Published<StateStep> nextStep{StateStep::undefined()};
//     void load() {
//       useCase_->execute().subscribeOn(ioScheduler()).receiveOn(mainScheduler())
//           .sink(platform::weakCallback(weakSelf<GreetingViewModel>(), [](GreetingViewModel& m, Greeting g) {...}))
//           .store(cancellable);
//     }
//   };
#include <memory>
#include <optional>

#include "platform/async/cancellable.hpp"
#include "platform/async/published.hpp"
#include "platform/async/scheduler.hpp"
#include "services/analytics.hpp"
#include "services/api_error.hpp"
#include "services/connection_observer.hpp"

namespace tivaro {

// Where a view model's pipelines work and deliver, and whose connection state it follows. An
// entry left null takes the default in force: the one a ScopedViewModelEnvironment installed,
// else the shared background pool, the main queue and ConnectionObserver::shared(). The
// schedulers and the observer must outlive the view model.
struct ViewModelEnvironment {
  platform::Scheduler* ioScheduler = nullptr;
  platform::Scheduler* mainScheduler = nullptr;
  const ConnectionObserver* connection = nullptr;

  // This environment with its null entries filled from the defaults in force.
  ViewModelEnvironment resolved() const;
};

// The connection observer in force, for screens that show the network banner without a view model.
const ConnectionObserver& currentConnection();

// Installs default entries for the view models made while it lives (tests: a TestScheduler for
// both schedulers and a switchable connection observer, so screens that make their own view
// models run on virtual time). Scopes nest; main thread only.
class ScopedViewModelEnvironment {
 public:
  explicit ScopedViewModelEnvironment(ViewModelEnvironment defaults);
  ~ScopedViewModelEnvironment();
  ScopedViewModelEnvironment(const ScopedViewModelEnvironment&) = delete;
  ScopedViewModelEnvironment& operator=(const ScopedViewModelEnvironment&) = delete;

 private:
  ViewModelEnvironment saved_;
};

class ViewModel : public std::enable_shared_from_this<ViewModel> {
 public:
  // Resolves Analytics from the launch's container (fatal when it is not registered), then
  // subscribes to the connection state. Its first value arrives through the main scheduler, so
  // a view model made while offline shows the network error after its first main-queue turn,
  // never during construction.
  explicit ViewModel(ViewModelEnvironment environment = {});
  virtual ~ViewModel();
  ViewModel(const ViewModel&) = delete;
  ViewModel& operator=(const ViewModel&) = delete;

  const std::shared_ptr<Analytics>& analytics() const { return analytics_; }

  // The error the screen shows; written by the subclasses and by the connection state.
  platform::Published<std::optional<APIFailure>> error;

  platform::Scheduler& ioScheduler() const { return *ioScheduler_; }
  platform::Scheduler& mainScheduler() const { return *mainScheduler_; }
  // Pipelines started afterwards use the new scheduler; running ones keep theirs.
  void setIoScheduler(platform::Scheduler& scheduler) { ioScheduler_ = &scheduler; }
  void setMainScheduler(platform::Scheduler& scheduler) { mainScheduler_ = &scheduler; }

 protected:
  // This view model, held weakly, as its own type (empty when it is not owned by a shared_ptr):
  // for handlers that must do nothing once the view model is gone.
  template <class Self>
  std::weak_ptr<Self> weakSelf() {
    return std::static_pointer_cast<Self>(weak_from_this().lock());
  }

  // Every subscription of the view model; cancelled when it goes (before its fields).
  platform::CancellableBag cancellable;

 private:
  std::shared_ptr<Analytics> analytics_;
  platform::Scheduler* ioScheduler_;
  platform::Scheduler* mainScheduler_;
};

}  // namespace tivaro
