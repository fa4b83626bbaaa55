#pragma once
// A host's side of the entry class for tests: a delegate that keeps the blocks the module hands
// it (the test then answers as the host would) and a navigation controller that records pushes.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tivaro/tivaro.hpp"

namespace tivaro::testing {

class FakeDelegate final : public TivaroDelegate {
 public:
  struct TokenRequest {
    std::function<void(std::string)> success;
    std::function<void()> failure;
  };
  struct Submission {
    std::shared_ptr<Tivaro::TransferRequest> request;
    std::function<void(std::string)> success;
    std::function<void(std::string, std::string)> failure;
  };

  void onAuthTokenRequestWithSuccess(std::function<void(std::string)> success,
                                     std::function<void()> failure) override {
    if (duringTokenRequest) duringTokenRequest();
    tokenRequests.push_back({std::move(success), std::move(failure)});
  }
  void onSubmitTransferWithTransferRequest(std::shared_ptr<Tivaro::TransferRequest> request,
                                           std::function<void(std::string)> success,
                                           std::function<void(std::string, std::string)> failure) override {
    submissions.push_back({std::move(request), std::move(success), std::move(failure)});
  }

  // Runs inside the token request, before it returns.
  std::function<void()> duringTokenRequest;
  std::vector<TokenRequest> tokenRequests;
  std::vector<Submission> submissions;
};

class FakeNavigation final : public HostNavigation {
 public:
  struct Push {
    AnyView view;
    bool animated;
  };
  void push(AnyView view, bool animated) override { pushes.push_back({std::move(view), animated}); }
  std::vector<Push> pushes;
};

}  // namespace tivaro::testing
