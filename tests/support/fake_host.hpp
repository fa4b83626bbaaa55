#pragma once
// A host's side of the entry class for tests: a delegate that keeps the blocks the module hands
// it (the test then answers as the host would) and a navigation controller that records pushes.
#include <functional>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "platform/ui/node_data.hpp"
#include "tivaro/host_navigation.hpp"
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

class FakeNavigation final : public platform::HostNavigation {
 public:
  struct Push {
    platform::Node view;
    bool animated;
  };
  void push(platform::Node view, bool animated) override { pushes.push_back({std::move(view), animated}); }
  void pop(bool) override { ++pops; }
  std::vector<Push> pushes;
  int pops = 0;
};

// The view object a type-erased view node stands for, when it is a V.
template <class V>
std::shared_ptr<V> viewIn(const platform::Node& node) {
  const auto* props = std::get_if<platform::detail::ViewProps>(&node.data().props);
  return props ? std::dynamic_pointer_cast<V>(props->view) : nullptr;
}

}  // namespace tivaro::testing
