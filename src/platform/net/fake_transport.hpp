#pragma once
// A transport for unit tests: no sockets. It records the requests it is given and answers them
// from scripted results at once, or leaves them pending until the test completes them. Answers go
// through the scheduler each request names (a TestScheduler in tests), as the real one does.
// Requests that checkHttpRequest refuses are not recorded (nothing would have left the device) and
// get their error. Thread-safe.
#include <cstddef>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/net/http_transport.hpp"

namespace tivaro::platform {

class FakeTransport final : public HttpTransport {
 public:
  // Every later request with exactly this method and URL is answered with `result`.
  void answer(std::string method, std::string url, HttpResult result);
  // Every later request without an answer of its own is answered with `result`.
  void answerAll(HttpResult result);
  // Forgets the scripted answers: later requests stay pending.
  void clearAnswers();

  [[nodiscard]] Cancellable send(HttpRequest request, Scheduler& deliverOn, HttpCompletion completion) override;

  // Requests sent so far, in order; `index` below counts from 0 in this list.
  std::vector<HttpRequest> requests() const;
  std::size_t requestCount() const;
  HttpRequest request(std::size_t index) const;
  // Sent and neither answered nor cancelled.
  bool isPending(std::size_t index) const;
  std::size_t pendingCount() const;
  // The caller cancelled it (or dropped its handle) before the answer reached it.
  bool isCancelled(std::size_t index) const;

  // Answers a pending request; false when it is not pending (answered, cancelled, or no such index).
  bool complete(std::size_t index, HttpResult result);
  // Answers the oldest pending request; false when none is pending.
  bool completeNext(HttpResult result);

 private:
  struct Sent {
    HttpRequest request;
    std::shared_ptr<HttpDelivery> delivery;
    bool answered = false;
  };
  struct Answer {
    std::string method;
    std::string url;
    HttpResult result;
  };

  mutable std::mutex mutex_;
  std::vector<Sent> sent_;
  std::vector<Answer> answers_;
  std::optional<HttpResult> answerAll_;
};

}  // namespace tivaro::platform
