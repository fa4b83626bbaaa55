#pragma once
// The demo host's answers to the module: the sender's token from the platform's host-side
// endpoint, and each confirmed transfer forwarded there, the way a host forwards it to its
// backend. The answers reach the module on the main queue.
#include <functional>
#include <memory>
#include <string>

#include "host_backend.hpp"
#include "tivaro/tivaro.hpp"

namespace demo {

class DemoDelegate final : public tivaro::TivaroDelegate {
 public:
  // `note` receives one line for each thing the host did (shown by the demo; no secrets in it).
  DemoDelegate(std::shared_ptr<HostBackend> backend, std::string senderId,
               std::function<void(const std::string&)> note);

  void onAuthTokenRequestWithSuccess(std::function<void(std::string token)> success,
                                     std::function<void()> failure) override;
  void onSubmitTransferWithTransferRequest(
      std::shared_ptr<tivaro::Tivaro::TransferRequest> request, std::function<void(std::string transferId)> success,
      std::function<void(std::string message, std::string code)> failure) override;

 private:
  std::shared_ptr<HostBackend> backend_;
  std::string senderId_;
  std::function<void(const std::string&)> note_;
};

}  // namespace demo
