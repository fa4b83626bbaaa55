#include "flow/view_model.hpp"

#include "core/localization.hpp"
#include "flow/inject.hpp"
#include "platform/async/background_scheduler.hpp"
#include "platform/async/main_queue.hpp"

namespace tivaro {

namespace {

// Installed by ScopedViewModelEnvironment; main thread only.
ViewModelEnvironment& installedDefaults() {
  static ViewModelEnvironment defaults;
  return defaults;
}

// The network error as the screens show it: the text as message and as description.
APIFailure offlineFailure() {
  std::string text = localizedString("tvk_network_error");
  return APIFailure::failure(APIError{text, text, std::nullopt, std::nullopt});
}

}  // namespace

ViewModelEnvironment ViewModelEnvironment::resolved() const {
  const ViewModelEnvironment& installed = installedDefaults();
  ViewModelEnvironment out = *this;
  if (!out.ioScheduler) out.ioScheduler = installed.ioScheduler ? installed.ioScheduler : &platform::backgroundScheduler();
  if (!out.mainScheduler) out.mainScheduler = installed.mainScheduler ? installed.mainScheduler : &platform::mainScheduler();
  if (!out.connection) out.connection = installed.connection ? installed.connection : &ConnectionObserver::shared();
  return out;
}

const ConnectionObserver& currentConnection() { return *ViewModelEnvironment{}.resolved().connection; }

ScopedViewModelEnvironment::ScopedViewModelEnvironment(ViewModelEnvironment defaults) : saved_(installedDefaults()) {
  ViewModelEnvironment& installed = installedDefaults();
  if (defaults.ioScheduler) installed.ioScheduler = defaults.ioScheduler;
  if (defaults.mainScheduler) installed.mainScheduler = defaults.mainScheduler;
  if (defaults.connection) installed.connection = defaults.connection;
}

ScopedViewModelEnvironment::~ScopedViewModelEnvironment() { installedDefaults() = saved_; }

ViewModel::ViewModel(ViewModelEnvironment environment) : analytics_(Inject<Analytics>().wrappedValue()) {
  const ViewModelEnvironment env = environment.resolved();
  ioScheduler_ = env.ioScheduler;
  mainScheduler_ = env.mainScheduler;

  // The connection state is a main-thread value, so the subscription is made here on the main
  // thread; its values (the current one first) are delivered through the main scheduler, which
  // keeps the first one out of the constructor. The bag cancels it before `error` goes.
  env.connection->isConnected()
      .publisher()
      .receiveOn(*mainScheduler_)
      .sink([this](bool connected) {
        if (connected) {
          error = std::nullopt;
        } else {
          error = offlineFailure();
        }
      })
      .store(cancellable);
}

ViewModel::~ViewModel() = default;

}  // namespace tivaro
