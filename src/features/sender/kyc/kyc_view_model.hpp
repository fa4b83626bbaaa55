#pragma once
// Fetches the link into the identity vendor's hosted flow for the identity-verification screen and
// publishes what that screen shows: the loading overlay, the link, the failure (through `error`)
// and the request to show the camera-access alert. One per screen, main thread only.
//
//   auto vm = std::make_shared<KycViewModel>(std::make_shared<KycRepositoryImpl>(requests), true);
//   vm->loadVerificationLink(senderId);   // kycInfo or error follow on the main scheduler
#include <memory>
#include <optional>
#include <string>

#include "flow/view_model.hpp"
#include "platform/async/published.hpp"
#include "services/kyc_repository.hpp"

namespace tivaro {

class KycViewModel final : public ViewModel {
 public:
  KycViewModel(std::shared_ptr<KycRepository> kycRepository, bool loading, ViewModelEnvironment environment = {});

  // Clears `error` (leaves `loading` as it is) and asks for the link; every answer is delivered,
  // earlier requests are not cancelled, and the last one to arrive decides `kycInfo`. A failure
  // keeps the link shown before.
  void loadVerificationLink(const std::string& senderId);
  void showCameraPermissionAlert();

  const std::shared_ptr<KycRepository>& kycRepository() const { return kycRepository_; }

  platform::Published<bool> loading;
  platform::Published<std::optional<KycInfoFlow>> kycInfo{std::nullopt};
  // The camera-access alert shows while this is true; the alert clears it when it closes.
  platform::Published<bool> onCameraPermissionRequested{false};

 private:
  std::shared_ptr<KycRepository> kycRepository_;
};

}  // namespace tivaro
