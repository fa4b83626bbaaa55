/*
 * Runs the identity vendor's web flow. On the screen's task the camera permission is checked, and
 * then the verification link is loaded into the view model, whose published `kycInfo` replaces the
 * empty page with a web view. The navigation rule ends the flow with success once a visited
 * address contains the redirect address, and the media rule grants access only to the vendor's
 * host. If the camera is refused, an alert offers to open the system settings or to cancel, which
 * dismisses and reports failure. An error banner retries the link, and callbacks hold the model
 * weakly and do nothing once it is gone.
 */
#include "features/sender/kyc/kyc_screen.hpp"

#include <memory>
#include <utility>
#include <vector>

#include "core/deployment_settings.hpp"
#include "core/localization.hpp"
#include "flow/inject.hpp"
#include "platform/ui/platform_services.hpp"
#include "services/requestable.hpp"
#include "ui/color_role.hpp"
#include "ui/embedded_web_view.hpp"
#include "ui/error_banner.hpp"
#include "ui/loading_views.hpp"
#include "ui/pushed_screen_chrome.hpp"

namespace tivaro {

using namespace platform;

namespace {

PermissionDecision mediaPermission(const std::optional<std::string>& host) {
  // Decides from the host alone; a missing host is denied.
  return isIdentityVendorHost(host, deploymentSettings()->identityVendorWord) ? PermissionDecision::grant
                                                                               : PermissionDecision::deny;
}

NavigationPolicy navigation(KycViewModel& model, const std::function<void(bool)>& onFinish, const std::string& url) {
  const auto& info = model.kycInfo.get();
  // Before the link has loaded, every navigation is allowed.
  if (!info) return NavigationPolicy::allow;
  // Anywhere in the address, query included; an empty redirect address never ends the flow.
  if (info->redirectUrl.empty() || url.find(info->redirectUrl) == std::string::npos) return NavigationPolicy::allow;
  model.analytics()->track(KycScreen::finishedEvent);
  if (onFinish) onFinish(true);
  return NavigationPolicy::cancel;
}

void retryLink(KycViewModel& model, const std::string& senderId) {
  model.analytics()->track(KycScreen::retryTappedEvent);
  model.loadVerificationLink(senderId);
}

}  // namespace

bool isIdentityVendorHost(const std::optional<std::string>& host, std::string_view vendorLabel) {
  if (!host || vendorLabel.empty()) return false;
  const std::string_view name = *host;
  const auto lastDot = name.rfind('.');
  // A host with no dot, a leading dot or a trailing dot, e.g. "localhost", ".org" or "org.",
  // leaves no label to compare.
  if (lastDot == std::string_view::npos || lastDot == 0 || lastDot + 1 == name.size()) return false;
  const std::string_view rest = name.substr(0, lastDot);
  const auto labelStart = rest.rfind('.');
  const std::string_view label = labelStart == std::string_view::npos ? rest : rest.substr(labelStart + 1);
  return label == vendorLabel;
}

KycScreen::KycScreen(std::string senderId, std::function<void(bool ok)> onFinish)
    : senderId_(std::move(senderId)),
      onFinish_(std::move(onFinish)),
      viewModel_(this, [] {
        Inject<Requestable> requests;
        return std::make_shared<KycViewModel>(std::make_shared<KycRepositoryImpl>(requests.wrappedValue()), true);
      }) {}

void KycScreen::checkCameraAccess() {
  const auto& model = viewModel_.get();
  // Tracked on every run of the check, which the body's task starts.
  model->analytics()->track(viewedEvent);
  CameraPermission* camera = environment().services ? environment().services->camera.get() : nullptr;
  // Without a camera service, nothing loads and no alert shows.
  if (!camera) return;
  switch (camera->status()) {
    case CameraAuthorization::notDetermined: {
      // The platform may answer on any thread: act on the answer on the main scheduler only.
      Scheduler* main = &model->mainScheduler();
      camera->requestAccess(
          [main, weakModel = std::weak_ptr<KycViewModel>(model), senderId = senderId_](bool granted) {
            // The model is held only weakly, so if the screen is closed before the answer arrives,
            // the answer is ignored.
            main->schedule([weakModel, senderId, granted] {
              const auto m = weakModel.lock();
              if (!m) return;
              if (granted) {
                m->loadVerificationLink(senderId);
              } else {
                m->showCameraPermissionAlert();
              }
            });
          });
      break;
    }
    case CameraAuthorization::restricted:
    case CameraAuthorization::denied: model->showCameraPermissionAlert(); break;
    case CameraAuthorization::authorized: model->loadVerificationLink(senderId_); break;
    // Any other status leaves the page empty.
    default: break;
  }
}

PermissionDecision KycScreen::decideMediaPermission(const std::optional<std::string>& host) const {
  // These public entry points apply the same rules as the web view's callbacks in body.
  return mediaPermission(host);
}

NavigationPolicy KycScreen::decideNavigation(const std::string& url) const {
  return navigation(*viewModel_.get(), onFinish_, url);
}

void KycScreen::retry() { retryLink(*viewModel_.get(), senderId_); }

Node KycScreen::body() {
  const auto& model = viewModel_.get();
  // Re-renders on each of these four publications, e.g. the page becomes a web view once `kycInfo`
  // arrives.
  watch(model->loading, model->kycInfo, model->onCameraPermissionRequested, model->error);
  // Read once per build: while true, the whole screen is disabled and covered by the loading view.
  const bool loading = model->loading.get();
  const std::weak_ptr<KycViewModel> weakModel = model;

  Node page = Spacer();
  if (const auto& info = model->kycInfo.get()) {
    page = WebView(info->url, mediaPermission,
                   [weakModel, onFinish = onFinish_](const std::string& url) {
                     const auto m = weakModel.lock();
                     // Once the model is gone, navigation goes on unchecked.
                     return m ? navigation(*m, onFinish, url) : NavigationPolicy::allow;
                   },
                   /*isScrollable=*/true)
               .accessibilityIdentifier("kycWebView");
  }

  auto retryAction = [weakModel, senderId = senderId_] {
    if (const auto m = weakModel.lock()) retryLink(*m, senderId);
  };
  PlatformServices* services = environment().services;
  auto openSettings = [weakModel, services] {
    const auto m = weakModel.lock();
    if (!m) return;
    m->analytics()->track(alertContinueTappedEvent);
    // Without a URL opener or a settings address, only the event is tracked.
    if (!services || !services->urlOpener) return;
    if (const auto url = services->urlOpener->settingsUrl()) services->urlOpener->open(*url);
  };
  auto cancel = [weakModel, dismiss = environment().dismiss, onFinish = onFinish_] {
    if (const auto m = weakModel.lock()) m->analytics()->track(alertCancelTappedEvent);
    // Both closing callbacks run, and either may be null.
    if (dismiss) dismiss();
    if (onFinish) onFinish(false);
  };

  Node screen = VStack({.alignment = HAlign::center},
                       {
                           Embed<ErrorBanner>(bind(model->error), /*hideOnAction=*/false, std::move(retryAction),
                                              /*showButton=*/true, ColorRole::danger, Edge::top,
                                              *ViewModelEnvironment{}.resolved().connection)
                               .accessibilityIdentifier("errorBanner"),
                           std::move(page),
                       })
                    .frame({.maxWidth = infinity, .maxHeight = infinity});
  // No back of its own: the screen ends with the check or with the camera alert's cancel.
  return pushedScreenChrome(std::move(screen), std::nullopt, {.inlineTitle = false})
      .disabled(loading)
      .overlay(If(loading, LoadingStateView()))
      .alert(localizedString("tvk_camera_access_title"), bind(model->onCameraPermissionRequested),
             {
                 AlertButton{localizedString("tvk_continue_button"), ButtonRole::none, std::move(openSettings)},
                 AlertButton{localizedString("tvk_cancel_button"), ButtonRole::cancel, std::move(cancel)},
             },
             localizedString("tvk_camera_access_message"))
      .task([this] { checkCameraAccess(); })
      .accessibilityIdentifier("kycScreen");
}

}  // namespace tivaro
