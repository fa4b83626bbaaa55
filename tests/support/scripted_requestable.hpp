#pragma once
// A Requestable whose requests wait for the test to answer them: every subscription is recorded
// as pending (method, path and query, body), and the test completes it with a JSON body (read by
// the real decoder of the record the repository asked for) or with a failure, in any order.
// Registered as the container's Requestable, it puts the real repositories and use cases under
// the test's control. One thread (the test's).
#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "services/requestable.hpp"

namespace tivaro::testing {

class ScriptedRequestable final : public Requestable {
 public:
  struct Request {
    HTTPMethod method;
    std::string target;  // path and query, without scheme and host
    std::optional<std::string> body;
  };

  APIPublisher<std::any> perform(std::string url, HTTPMethod method, std::optional<HeaderMap>,
                                 std::optional<std::string> body, BodyDecoder decode) override {
    return APIPublisher<std::any>([state = state_, request = Request{method, targetOf(url), std::move(body)},
                                   decode = std::move(decode)](platform::Subscriber<std::any, APIFailure> s) {
      state->sent.push_back(request);
      state->pending.push_back({request, decode, std::move(s)});
    });
  }

  // Every request subscribed so far, in order.
  const std::vector<Request>& sent() const { return state_->sent; }
  // How many requests with that method and target were subscribed so far.
  std::size_t sentCount(HTTPMethod method, std::string_view target) const {
    std::size_t n = 0;
    for (const auto& r : state_->sent) n += r.method == method && r.target == target ? 1 : 0;
    return n;
  }
  // Subscribed and not yet answered (a cancelled subscriber stays here; answering it does nothing).
  std::size_t pendingCount() const { return state_->pending.size(); }
  std::size_t pendingCount(std::string_view target) const {
    std::size_t n = 0;
    for (const auto& p : state_->pending) n += p.request.target == target ? 1 : 0;
    return n;
  }
  bool isPending(HTTPMethod method, std::string_view target) const { return find(method, target) != nullptr; }

  // Completes the oldest pending request with that method and target with the body's record.
  void answer(HTTPMethod method, std::string_view target, std::string_view json, const std::string& requestId = "rq-1") {
    auto pending = take(method, target);
    if (!pending) return;
    DecodedBody decoded = pending->decode(json, requestId);
    if (!decoded.value.has_value()) {
      ADD_FAILURE() << "the answer for " << target << " does not decode: " << decoded.description;
      return;
    }
    pending->subscriber.send(std::move(decoded.value));
  }
  void fail(HTTPMethod method, std::string_view target, APIFailure failure) {
    if (auto pending = take(method, target)) pending->subscriber.fail(std::move(failure));
  }

 private:
  struct Pending {
    Request request;
    BodyDecoder decode;
    platform::Subscriber<std::any, APIFailure> subscriber;
  };
  struct State {
    std::vector<Request> sent;
    std::vector<Pending> pending;
  };

  static std::string targetOf(const std::string& url) {
    const auto scheme = url.find("://");
    const auto path = url.find('/', scheme == std::string::npos ? 0 : scheme + 3);
    return path == std::string::npos ? "/" : url.substr(path);
  }

  const Pending* find(HTTPMethod method, std::string_view target) const {
    for (const auto& p : state_->pending) {
      if (p.request.method == method && p.request.target == target) return &p;
    }
    return nullptr;
  }

  std::optional<Pending> take(HTTPMethod method, std::string_view target) {
    auto& pending = state_->pending;
    for (auto it = pending.begin(); it != pending.end(); ++it) {
      if (it->request.method == method && it->request.target == target) {
        Pending out = std::move(*it);
        pending.erase(it);
        return out;
      }
    }
    ADD_FAILURE() << "no pending request " << target;
    return std::nullopt;
  }

  std::shared_ptr<State> state_ = std::make_shared<State>();
};

}  // namespace tivaro::testing
