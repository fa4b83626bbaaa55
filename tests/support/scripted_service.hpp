#pragma once
// A Requestable without a network for unit tests of what sits on the repositories: it records
// every request when it is subscribed to (that is when the real core sends it) and answers it
// with a JSON body, decoded as the real core decodes, or with a failure. The answer function
// answers a request at once; without one, or when it gives nothing, the request waits until the
// test answers it with respond(index, ...), in any order.
//
//   auto service = std::make_shared<testing::ScriptedService>();
//   service->answer = [](const auto&) { return testing::ScriptedService::Answer(R"({"recipients": []})"); };
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "services/requestable.hpp"

namespace tivaro::testing {

class ScriptedService final : public Requestable {
 public:
  struct Sent {
    std::string url;
    HTTPMethod method;
    std::optional<HeaderMap> headers;
    std::optional<std::string> body;
  };
  // A successful JSON body, or a failure.
  using Answer = std::variant<std::string, APIFailure>;

  std::function<std::optional<Answer>(const Sent&)> answer;
  std::string requestId = "req-scripted";

  APIPublisher<std::any> perform(std::string url, HTTPMethod method, std::optional<HeaderMap> headers,
                                 std::optional<std::string> body, BodyDecoder decode) override {
    Sent sent{std::move(url), method, std::move(headers), std::move(body)};
    return APIPublisher<std::any>([this, sent, decode](platform::Subscriber<std::any, APIFailure> subscriber) {
      std::function<std::optional<Answer>(const Sent&)> now;
      std::size_t index;
      {
        std::lock_guard lock(mutex_);
        index = requests_.size();
        requests_.push_back({sent, decode, subscriber, false});
        now = answer;
      }
      if (now) {
        if (auto reply = now(sent)) respond(index, *reply);
      }
      return platform::Cancellable([this, index] {
        std::lock_guard lock(mutex_);
        requests_[index].cancelled = true;
      });
    });
  }

  // Answers the index-th request (in the order they were sent).
  void respond(std::size_t index, const Answer& reply) {
    std::optional<platform::Subscriber<std::any, APIFailure>> subscriber;
    BodyDecoder decode;
    {
      std::lock_guard lock(mutex_);
      if (index >= requests_.size()) throw std::out_of_range("no such request");
      subscriber = requests_[index].subscriber;
      decode = requests_[index].decode;
    }
    if (const auto* failure = std::get_if<APIFailure>(&reply)) {
      subscriber->fail(*failure);
      return;
    }
    auto decoded = decode(std::get<std::string>(reply), requestId);
    if (!decoded.value.has_value()) throw std::invalid_argument("undecodable scripted body: " + decoded.description);
    subscriber->send(std::move(decoded.value));
  }

  std::vector<Sent> sent() const {
    std::lock_guard lock(mutex_);
    std::vector<Sent> out;
    for (const auto& request : requests_) out.push_back(request.sent);
    return out;
  }
  std::size_t count() const {
    std::lock_guard lock(mutex_);
    return requests_.size();
  }
  // The subscriber gave the request up before an answer.
  bool cancelled(std::size_t index) const {
    std::lock_guard lock(mutex_);
    return requests_.at(index).cancelled;
  }

 private:
  struct Request {
    Sent sent;
    BodyDecoder decode;
    platform::Subscriber<std::any, APIFailure> subscriber;
    bool cancelled;
  };
  mutable std::mutex mutex_;
  std::vector<Request> requests_;
};

}  // namespace tivaro::testing
