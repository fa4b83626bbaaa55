#pragma once
// The identity vendor's hosted flow inside the module. On screen it checks camera access (asking
// the person when nobody has decided yet), then fetches the verification link and shows the page.
// The flow is over for the module when the page is about to open the link's redirect address:
// `onFinish(true)`. Cancelling at the camera-access alert pops the screen, then `onFinish(false)`.
//
//   NavigationStack(...).navigationDestination<Step>([](const Step&) {
//     return std::make_shared<KycScreen>(TivaroConfiguration::shared().senderId(), onFinish);
//   })
//
// Identifiers: "kycScreen", "kycWebView", "errorBanner".
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "features/sender/kyc/kyc_view_model.hpp"
#include "platform/ui/node.hpp"
#include "platform/ui/view.hpp"

namespace tivaro {

// Whether `host` belongs to the identity vendor: its second-level label is exactly `vendorLabel`
// ("<label>.<tld>" or any subdomain of it). A host that merely contains the label elsewhere, or
// no host at all, does not.
bool isIdentityVendorHost(const std::optional<std::string>& host, std::string_view vendorLabel);

class KycScreen final : public platform::View {
 public:
  static constexpr const char* viewedEvent = "KYC - Viewed";
  static constexpr const char* finishedEvent = "KYC - Finished";
  static constexpr const char* retryTappedEvent = "KYC - Retry Tapped";
  static constexpr const char* alertContinueTappedEvent = "KYC - Alert Continue Tapped";
  static constexpr const char* alertCancelTappedEvent = "KYC - Alert Cancel Tapped";
  // The vendor's consent-declined page. No decision reads it: the flow goes on there like on any
  // other page of the vendor.
  static constexpr std::string_view KYC_TERMS_DECLINED_URL = "socure/error/ConsentDeclined";

  KycScreen(std::string senderId, std::function<void(bool ok)> onFinish);

  platform::Node body() override;

  // Made on the first build, with a repository of its own over the launch's HTTP service.
  const std::shared_ptr<KycViewModel>& viewModel() const { return viewModel_.get(); }
  const std::string& senderId() const { return senderId_; }

  // Runs each time the screen comes on screen.
  void checkCameraAccess();
  // The page asks for the camera or the microphone.
  platform::PermissionDecision decideMediaPermission(const std::optional<std::string>& host) const;
  // The page is about to navigate to `url`.
  platform::NavigationPolicy decideNavigation(const std::string& url) const;
  // The error banner's action.
  void retry();

 private:
  std::string senderId_;
  std::function<void(bool)> onFinish_;
  platform::StateObject<KycViewModel> viewModel_;
};

}  // namespace tivaro
