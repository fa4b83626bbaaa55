/*
 * Records each valid request with its HttpDelivery and an answered flag. It then answers at once
 * from a scripted result, or leaves the request for complete and completeNext. The scripts and the
 * record share one mutex, and every delivery is made after releasing it.
 */
#include "platform/net/fake_transport.hpp"

#include <stdexcept>

namespace tivaro::platform {

void FakeTransport::answer(std::string method, std::string url, HttpResult result) {
  std::lock_guard lock(mutex_);
  // An earlier answer for the same method and URL is dropped first, so the newest script replaces
  // it and at most one answer per pair is kept.
  std::erase_if(answers_, [&](const Answer& a) { return a.method == method && a.url == url; });
  answers_.push_back({std::move(method), std::move(url), std::move(result)});
}

void FakeTransport::answerAll(HttpResult result) {
  std::lock_guard lock(mutex_);
  answerAll_ = std::move(result);
}

void FakeTransport::clearAnswers() {
  std::lock_guard lock(mutex_);
  answers_.clear();
  answerAll_.reset();
}

Cancellable FakeTransport::send(HttpRequest request, Scheduler& deliverOn, HttpCompletion completion) {
  auto delivery = std::make_shared<HttpDelivery>(deliverOn, std::move(completion));
  std::optional<HttpResult> immediate;
  if (auto error = checkHttpRequest(request)) {
    immediate = std::move(*error);
  } else {
    std::lock_guard lock(mutex_);
    for (const auto& a : answers_) {
      // A matching script is copied each time, so one answer serves every matching request.
      // answerAll applies only when no script matches.
      if (a.method == request.method && a.url == request.url) immediate = a.result;
    }
    if (!immediate && answerAll_) immediate = *answerAll_;
    // Marked answered when a scripted result is about to be delivered, so such requests never
    // count as pending.
    sent_.push_back({std::move(request), delivery, immediate.has_value()});
  }
  // Outside the lock: a scheduler that runs tasks at once calls the completion from here.
  if (immediate) delivery->deliver(std::move(*immediate));
  return Cancellable([delivery] { delivery->cancel(); });
}

std::vector<HttpRequest> FakeTransport::requests() const {
  std::lock_guard lock(mutex_);
  std::vector<HttpRequest> out;
  out.reserve(sent_.size());
  for (const auto& s : sent_) out.push_back(s.request);
  return out;
}

std::size_t FakeTransport::requestCount() const {
  std::lock_guard lock(mutex_);
  return sent_.size();
}

HttpRequest FakeTransport::request(std::size_t index) const {
  std::lock_guard lock(mutex_);
  // Unlike the other index queries, an index past the end throws out_of_range instead of returning
  // a default.
  if (index >= sent_.size()) throw std::out_of_range("FakeTransport: no request " + std::to_string(index));
  return sent_[index].request;
}

bool FakeTransport::isPending(std::size_t index) const {
  std::lock_guard lock(mutex_);
  return index < sent_.size() && !sent_[index].answered && !sent_[index].delivery->isCancelled();
}

std::size_t FakeTransport::pendingCount() const {
  std::lock_guard lock(mutex_);
  std::size_t n = 0;
  for (const auto& s : sent_) n += (!s.answered && !s.delivery->isCancelled()) ? 1 : 0;
  return n;
}

bool FakeTransport::isCancelled(std::size_t index) const {
  std::lock_guard lock(mutex_);
  return index < sent_.size() && sent_[index].delivery->isCancelled();
}

bool FakeTransport::complete(std::size_t index, HttpResult result) {
  std::shared_ptr<HttpDelivery> delivery;
  {
    std::lock_guard lock(mutex_);
    // Answered and cancelled requests are refused, so each request gets at most one result from
    // here.
    if (index >= sent_.size() || sent_[index].answered || sent_[index].delivery->isCancelled()) return false;
    sent_[index].answered = true;
    delivery = sent_[index].delivery;
  }
  delivery->deliver(std::move(result));
  return true;
}

bool FakeTransport::completeNext(HttpResult result) {
  std::size_t index = 0;
  {
    std::lock_guard lock(mutex_);
    while (index < sent_.size() && (sent_[index].answered || sent_[index].delivery->isCancelled())) ++index;
  }
  // complete checks the entry again under the lock, so a request cancelled in between is not
  // answered.
  return complete(index, std::move(result));
}

}  // namespace tivaro::platform
