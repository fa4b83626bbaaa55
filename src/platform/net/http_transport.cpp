/*
 * Validates outgoing HTTP requests and stores header fields as an ordered list matched by name
 * without regard to ASCII case. HttpDelivery hands a result to its completion at most once.
 * deliver moves it from pending to handedOver and schedules a task, and that task moves it to done
 * before running the completion. cancel from pending or handedOver moves it to cancelled, so a
 * task scheduled earlier returns without calling anything.
 */
#include "platform/net/http_transport.hpp"

#include <algorithm>

#include "platform/net/url.hpp"

namespace tivaro::platform {
namespace {

// Folds only ASCII A to Z; every other byte compares as it is.
char lowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return lowerAscii(x) == lowerAscii(y); });
}

bool isAlpha(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// HTTP token characters (method and header names).
bool isTokenChar(char c) {
  return isAlpha(c) || isDigit(c) || std::string_view("!#$%&'*+-.^_`|~").find(c) != std::string_view::npos;
}

bool isToken(std::string_view s) { return !s.empty() && std::all_of(s.begin(), s.end(), isTokenChar); }

}  // namespace

// Appends without looking for an existing field, so repeated names are kept in order.
void HttpHeaders::add(std::string name, std::string value) { fields_.emplace_back(std::move(name), std::move(value)); }

// Keeps the position of the first field with this name, gives it the new spelling and value, and
// removes later matches. For example, Accept: a, X: 1, accept: b followed by set("ACCEPT", "c")
// leaves ACCEPT: c, X: 1.
void HttpHeaders::set(std::string name, std::string value) {
  auto first = std::find_if(fields_.begin(), fields_.end(), [&](const Field& f) { return equalsIgnoringCase(f.first, name); });
  if (first == fields_.end()) {
    add(std::move(name), std::move(value));
    return;
  }
  *first = {std::move(name), std::move(value)};
  const auto& kept = first->first;
  // remove_if only shifts elements after first, so the kept reference stays valid while the
  // predicate reads it.
  fields_.erase(std::remove_if(std::next(first), fields_.end(),
                               [&](const Field& f) { return equalsIgnoringCase(f.first, kept); }),
                fields_.end());
}

void HttpHeaders::remove(std::string_view name) {
  std::erase_if(fields_, [&](const Field& f) { return equalsIgnoringCase(f.first, name); });
}

// When a name repeats, the first field's value is returned.
std::optional<std::string> HttpHeaders::value(std::string_view name) const {
  for (const auto& [key, value] : fields_) {
    if (equalsIgnoringCase(key, name)) return value;
  }
  return std::nullopt;
}

bool isValidHttpUrl(std::string_view url) {
  const auto parsed = parseUrl(url);
  // The scheme is compared exactly against lower-case http and https, and a URL with an empty host
  // is refused.
  return parsed && (parsed->scheme == "http" || parsed->scheme == "https") && !parsed->host.empty();
}

// Checks the URL, then the method, then each header in turn, and returns the first failure.
std::optional<HttpError> checkHttpRequest(const HttpRequest& request) {
  if (!isValidHttpUrl(request.url)) return HttpError{HttpErrorKind::invalidURL, "Invalid URL"};
  if (!isToken(request.method)) return HttpError{HttpErrorKind::other, "Invalid HTTP method"};
  for (const auto& [name, value] : request.headers) {
    if (!isToken(name)) return HttpError{HttpErrorKind::other, "Invalid header field name"};
    // A line break in a value would start a header (or a request) of the value's choosing.
    if (value.find_first_of(std::string_view("\r\n\0", 3)) != std::string::npos) {
      return HttpError{HttpErrorKind::other, "Invalid value for header field " + name};
    }
  }
  return std::nullopt;
}

void HttpDelivery::deliver(HttpResult result) {
  std::lock_guard lock(mutex_);
  if (state_ != State::pending) return;
  state_ = State::handedOver;
  // The task holds the delivery alive until it runs, even after every other owner lets go.
  scheduler_.schedule([self = shared_from_this(), result = std::move(result)]() mutable {
    HttpCompletion completion;
    {
      std::lock_guard lock(self->mutex_);
      // A cancel between scheduling and running leaves the state cancelled, so the result is
      // dropped.
      if (self->state_ != State::handedOver) return;
      self->state_ = State::done;
      completion = std::move(self->completion_);
    }
    // The completion runs outside the lock, so it may call back into this delivery.
    if (completion) completion(std::move(result));
  });
}

void HttpDelivery::cancel() {
  HttpCompletion dropped;  // destroyed outside the lock: its captures may cancel other requests
  std::lock_guard lock(mutex_);
  // Cancelling twice, or once the scheduled task has taken the completion, does nothing.
  if (state_ == State::done || state_ == State::cancelled) return;
  state_ = State::cancelled;
  dropped = std::move(completion_);
}

bool HttpDelivery::isCancelled() const {
  std::lock_guard lock(mutex_);
  // A delivery that finished normally reports false; only a cancel before the task started reports
  // true.
  return state_ == State::cancelled;
}

}  // namespace tivaro::platform
