#include "demo_app.hpp"

#include <utility>

#include "platform/ui/interface_style.hpp"
#include "tivaro/tivaro.hpp"

namespace demo {
namespace {

using namespace tivaro::platform;

tivaro::DeploymentSettings settingsFor(const std::string& platformURL) {
  tivaro::DeploymentSettings settings = *tivaro::deploymentSettings();
  settings.sandboxBaseURL = platformURL;
  settings.sandboxCardPageBaseURL = platformURL;
  settings.analyticsEndpointURL = platformURL + "/analytics/batch";
  settings.flagEndpointURL = platformURL + "/flags/evaluate";
  return settings;
}

// The host's own screen: the account the sender is looking at and the way into the module.
class HostHomeView final : public View {
 public:
  HostHomeView(std::function<void()> sendMoney, std::function<void()> openLatest)
      : sendMoney_(std::move(sendMoney)), openLatest_(std::move(openLatest)) {}

  Node body() override {
    const bool dark = currentInterfaceStyle() == InterfaceStyle::dark;
    const Color ink = dark ? Color::rgba8(232, 236, 244) : Color::rgba8(24, 33, 56);
    const Color brand = dark ? Color::rgba8(94, 184, 209) : Color::rgba8(21, 94, 117);
    const Color card = dark ? Color::rgba8(36, 41, 52) : Color::white();
    const Color page = dark ? Color::rgba8(16, 18, 24) : Color::rgba8(244, 246, 250);
    const Color onBrand = dark ? Color::rgba8(16, 18, 24) : Color::rgba8(255, 255, 255);
    return VStack({.alignment = HAlign::leading, .spacing = 12},
                  {
                      Text("Northwind Credit Union").font(Font::system(24, FontWeight::bold)).foreground(brand),
                      Text("Hello, Alex").font(Font::system(17)).foreground(ink),
                      Text("Everyday checking ••4821").font(Font::system(15)).foreground(ink),
                      Text("$2,340.18 available").font(Font::system(28, FontWeight::semibold)).foreground(ink),
                      Button(openLatest_, HStack({
                                              Text("Latest transfer abroad").font(Font::system(15)).foreground(ink),
                                              Spacer(),
                                              Text("Details").font(Font::system(15, FontWeight::semibold)).foreground(brand),
                                          })
                                              .padding(16)
                                              .background(card)
                                              .cornerRadius(12))
                          .accessibilityIdentifier(kLatestTransferButton),
                      Spacer(),
                      Button(sendMoney_, Text("Send money abroad")
                                             .font(Font::system(17, FontWeight::semibold))
                                             .foreground(onBrand)
                                             .frame({.maxWidth = infinity, .minHeight = 50})
                                             .background(brand)
                                             .cornerRadius(12))
                          .accessibilityIdentifier(kSendMoneyButton),
                  })
        .padding(24)
        .frame({.maxWidth = infinity, .maxHeight = infinity, .alignment = Alignment::topLeading})
        .background(page)
        .accessibilityIdentifier("hostHomeScreen");
  }

 private:
  std::function<void()> sendMoney_;
  std::function<void()> openLatest_;
};

// The device as the demo host sets it up: the sender allows the camera when the module asks (the
// identity check takes photos of a document).
// Saved receipts go to `photoFolder` (none: the platform's default album).
ViewHost::Options hostOptions(const std::function<void(const std::string&)>& print,
                              const std::filesystem::path& photoFolder) {
  ViewHost::Options options;
  if (!photoFolder.empty()) options.services.photoAlbum = std::make_shared<FolderPhotoAlbumSaver>(photoFolder);
  options.services.camera = std::make_shared<HostCameraPermission>([print](std::function<void(bool)> answer) {
    print("host: the sender allows the camera");
    answer(true);
  });
  return options;
}

// The screens' clock of every app in the process. View models keep the scheduler they were made
// with, and one may go on a little after its app has ended.
FastForwardScheduler& screensClock() {
  static auto* clock = new FastForwardScheduler(mainScheduler());
  return *clock;
}

}  // namespace

DemoApp::DemoApp(DemoOptions options, std::function<void(const std::string&)> print)
    : options_(std::move(options)),
      print_(std::move(print)),
      settings_(settingsFor(options_.platformURL)),
      backend_(std::make_shared<HostBackend>(options_.platformURL, options_.credentials)),
      delegate_(std::make_shared<DemoDelegate>(backend_, options_.senderId, print_)),
      clock_(screensClock()),
      viewModelClock_({.mainScheduler = &clock_}),
      host_(std::make_shared<ViewHost>(clock_, hostOptions(print_, options_.photoFolder))) {
  auto& module = this->module();
  module.setEnvironment(tivaro::TivaroEnvironment::sandbox);
  look_.language = options_.language;
  module.languageSelected(look_.language);
  module.dateFormatSelected(look_.dateFormat);
}

DemoApp::~DemoApp() {
  clock_.setSpeed(1);
  stop();
}

tivaro::Tivaro& DemoApp::module() const {
  return options_.module != nullptr ? *options_.module : tivaro::Tivaro::shared();
}

void DemoApp::stop() { backend_->stop(); }

void DemoApp::start() {
  host_->show(std::make_shared<HostHomeView>([this] { launchModule(); }, [this] { openTransferDetails(); }));
}

void DemoApp::setLook(const DemoLook& look) {
  if (look == look_) return;
  look_ = look;
  auto& module = this->module();
  module.languageSelected(look.language);
  module.dateFormatSelected(look.dateFormat);
  setCurrentInterfaceStyle(look.dark ? InterfaceStyle::dark : InterfaceStyle::light);
  // As after a change in the phone's settings: the window follows the device again, not the style
  // an earlier journey's card page fixed on it.
  if (Window* window = host_->application().keyWindow()) window->setOverrideUserInterfaceStyle(InterfaceStyle::unspecified);
  // A scheme keeps the member each role first resolved to: a new one resolves for this look.
  module.setAppearance(std::make_shared<tivaro::TivaroAppearance>());
  start();
}

void DemoApp::launchModule() {
  if (moduleOpen_) return;
  moduleOpen_ = true;
  print_("host: launching the module");
  module().launch(host_, delegate_, {}, [this] {
    moduleOpen_ = false;
    print_("host: the module closed");
  });
}

void DemoApp::openTransferDetails() {
  if (moduleOpen_) return;
  moduleOpen_ = true;
  showingDetails_ = true;
  print_("host: opening transfer " + options_.latestTransferId + " in the module");
  module().launchTransferDetails(host_, delegate_, options_.latestTransferId, {}, [this] {
    moduleOpen_ = false;
    showingDetails_ = false;
    print_("host: the module closed");
  });
}

void DemoApp::closeModule() {
  if (showingDetails_) {
    showingDetails_ = false;
    moduleOpen_ = false;
    host_->pop(true);
    print_("host: closed the transfer details");
    return;
  }
  module().close();
}

void DemoApp::limitSession(std::optional<double> seconds) {
  // The module keeps the last limit it was given, so lifting one means a long one.
  constexpr double kDay = 24 * 60 * 60;
  if (!seconds && !sessionLimited_) return;
  sessionLimited_ = seconds.has_value();
  module().close(seconds.value_or(kDay), [print = print_] { print("host: the session expired"); });
}

bool DemoApp::runUntil(const std::function<bool()>& done, double seconds) {
  auto& queue = mainQueue();
  queue.runUntilIdle();
  if (done()) return true;
  bool reached = false;
  auto check = queue.scheduleRepeating(Duration(0.02), Duration(0.02), [&] {
    if (done()) {
      reached = true;
      queue.stop();
    }
  });
  auto limit = queue.schedule(Duration(seconds), [&] { queue.stop(); });
  queue.run();
  return reached;
}

void DemoApp::runFor(double seconds) {
  runUntil([] { return false; }, seconds);
}

}  // namespace demo
