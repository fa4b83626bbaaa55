#pragma once
// The demo host application: its own home screen with a "Send money abroad" button that
// launches the module, the delegate that answers the module, and the main queue it drives.
// Built on the module's public headers; only the platform's address is set through the
// module's internal deployment settings, as a host's build would configure it.
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "clock_speed.hpp"
#include "core/deployment_settings.hpp"
#include "demo_delegate.hpp"
#include "flow/view_model.hpp"
#include "host_backend.hpp"
#include "tivaro/host_navigation.hpp"

namespace demo {

// How the host shows the module: its language, date format and light or dark appearance.
struct DemoLook {
  std::string language = "en_US";
  std::string dateFormat = "MM/dd/yyyy";
  bool dark = false;
  friend bool operator==(const DemoLook&, const DemoLook&) = default;
};

struct DemoOptions {
  // Scheme, host and port of the platform: its REST API, host-side, events, analytics and flag
  // endpoints all live there.
  std::string platformURL;
  HostCredentials credentials;
  std::string senderId = "snd-7c41e2";
  std::string language = "en_US";
  // The transfer the home screen lists as the latest one (its details open in the module).
  std::string latestTransferId = "trf-5006";
  // Where the device's photo album keeps saved images; none: the platform's default folder.
  std::filesystem::path photoFolder = {};
  // The entry class the host works with; none: Tivaro::shared(). Only launches through the shared
  // one can submit transfers; another one keeps its session settings to itself.
  tivaro::Tivaro* module = nullptr;
};

class DemoApp {
 public:
  // Points the module's sandbox environment at the platform (until the app ends) and configures
  // the module. `print` receives the host's notes.
  DemoApp(DemoOptions options, std::function<void(const std::string&)> print);
  ~DemoApp();
  DemoApp(const DemoApp&) = delete;
  DemoApp& operator=(const DemoApp&) = delete;

  tivaro::platform::ViewHost& host() { return *host_; }

  // Shows the host's home screen.
  void start();
  // Sets the module's language and date format and the device's appearance (with a new colour
  // scheme, whose roles resolve for it), and shows the host's home screen in it. Between launches.
  void setLook(const DemoLook& look);
  // What the home screen's button does: launches the module onto the host's navigation.
  void launchModule();
  // What the home screen's latest-transfer row does: opens the module on that transfer's details.
  void openTransferDetails();
  // Asks the module to close its screens; a details launch, which ignores that, the host pops
  // itself.
  void closeModule();
  // From a launch until the module calls the host's dismiss action (or the host pops details).
  bool isModuleOpen() const { return moduleOpen_; }

  // The host's idle limit: the module warns a minute before `seconds` without activity pass, then
  // ends the session. Without a value the limit goes back to a day.
  void limitSession(std::optional<double> seconds);
  bool sessionLimited() const { return sessionLimited_; }
  // Makes the screens' time pass `factor` times as fast (1: real time): the view host's, and that
  // of the view models made while the app lives (a progress course, a screen's refreshes).
  void setClockSpeed(double factor) { clock_.setSpeed(factor); }

  // Drives the main queue until `done` holds (checked every 20 ms and after each task burst)
  // or `seconds` pass; true when it held.
  bool runUntil(const std::function<bool()>& done, double seconds);
  // Drives the main queue for `seconds`.
  void runFor(double seconds);

  // Ends the host's backend work; the destructor calls it.
  void stop();

 private:
  tivaro::Tivaro& module() const;

  DemoOptions options_;
  std::function<void(const std::string&)> print_;
  tivaro::ScopedDeploymentSettings settings_;
  std::shared_ptr<HostBackend> backend_;
  std::shared_ptr<DemoDelegate> delegate_;
  FastForwardScheduler& clock_;  // the process's: view models may outlive the app
  tivaro::ScopedViewModelEnvironment viewModelClock_;
  std::shared_ptr<tivaro::platform::ViewHost> host_;
  DemoLook look_;
  bool moduleOpen_ = false;
  bool showingDetails_ = false;
  bool sessionLimited_ = false;
};

// Identifiers of the home screen's launch button and latest-transfer row.
inline constexpr const char* kSendMoneyButton = "hostSendMoneyButton";
inline constexpr const char* kLatestTransferButton = "hostLatestTransferButton";

}  // namespace demo
