#pragma once
// The module's view of HTTP: a request goes out, one result comes back through the scheduler the
// caller names. CurlTransport speaks to real servers; FakeTransport scripts answers in unit tests.
#include <cstddef>
#include <functional>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "platform/async/cancellable.hpp"
#include "platform/async/clock.hpp"
#include "platform/async/scheduler.hpp"

namespace tivaro::platform {

// Header fields in the order given. Names compare case-insensitively (ASCII) on lookup.
class HttpHeaders {
 public:
  using Field = std::pair<std::string, std::string>;

  HttpHeaders() = default;
  HttpHeaders(std::initializer_list<Field> fields) : fields_(fields) {}

  // Appends a field, keeping any earlier one of the same name.
  void add(std::string name, std::string value);
  // Replaces every field of that name with one field at the place of the first.
  void set(std::string name, std::string value);
  void remove(std::string_view name);
  // The value of the first field of that name.
  std::optional<std::string> value(std::string_view name) const;
  bool contains(std::string_view name) const { return value(name).has_value(); }

  const std::vector<Field>& fields() const { return fields_; }
  std::size_t size() const { return fields_.size(); }
  bool empty() const { return fields_.empty(); }
  auto begin() const { return fields_.begin(); }
  auto end() const { return fields_.end(); }

  friend bool operator==(const HttpHeaders&, const HttpHeaders&) = default;

 private:
  std::vector<Field> fields_;
};

struct HttpRequest {
  std::string method = "GET";  // sent as given: "GET", "POST", "PUT", "DELETE", ...
  std::string url;             // absolute http or https URL, query included
  HttpHeaders headers;
  std::optional<std::string> body;  // bytes; absent sends no body
  Duration timeout{60.0};           // whole request, connection included; zero or less: none
};

struct HttpResponse {
  int status = 0;
  HttpHeaders headers;  // of the final response, after redirects
  std::string body;     // bytes, content-encoding already undone
};

enum class HttpErrorKind {
  invalidURL,     // refused before sending: empty, malformed, a blank, not http(s); nothing was sent
  timedOut,       // no complete answer within the request's time-out
  cannotConnect,  // host not found, connection refused or unreachable
  cancelled,      // abandoned without an answer by the transport; a caller's cancel() delivers nothing
  other,          // TLS failure, broken connection, too many redirects, an unsendable header ...
};

struct HttpError {
  HttpErrorKind kind = HttpErrorKind::other;
  std::string message;  // readable description of the failure

  friend bool operator==(const HttpError&, const HttpError&) = default;
};

// A response of any status (a 404 is a response, not an error), or a transport error.
using HttpResult = std::variant<HttpResponse, HttpError>;
using HttpCompletion = std::function<void(HttpResult result)>;

// The checks every transport makes before a byte is sent: an http(s) URL with a host that the
// module's address parser accepts (see parseUrl), a method that is an HTTP token, header names
// that are tokens and values without line breaks. Gives the error to deliver, or nothing when the
// request may go out.
std::optional<HttpError> checkHttpRequest(const HttpRequest& request);
// The URL rule of that check.
bool isValidHttpUrl(std::string_view url);

// One request's way back to its caller, shared by a transport and the caller's cancel handle: the
// result is handed to the scheduler at most once, and dropped when the caller cancelled first (also
// when the cancel comes after the hand-over but before the scheduler runs the task). Always held by
// a shared_ptr (the scheduled task keeps it alive).
class HttpDelivery : public std::enable_shared_from_this<HttpDelivery> {
 public:
  HttpDelivery(Scheduler& deliverOn, HttpCompletion completion)
      : scheduler_(deliverOn), completion_(std::move(completion)) {}
  HttpDelivery(const HttpDelivery&) = delete;
  HttpDelivery& operator=(const HttpDelivery&) = delete;

  // From any thread; later calls are ignored.
  void deliver(HttpResult result);
  // From any thread. Once it returns, the completion will not run and the scheduler is not used.
  void cancel();
  bool isCancelled() const;

 private:
  enum class State { pending, handedOver, done, cancelled };
  Scheduler& scheduler_;
  HttpCompletion completion_;
  State state_ = State::pending;
  // Recursive: a scheduler that runs tasks at once calls back into this object from deliver().
  mutable std::recursive_mutex mutex_;
};

class HttpTransport {
 public:
  virtual ~HttpTransport() = default;

  // Sends the request. `completion` runs once, as a task on `deliverOn`, with the result, unless
  // the request is cancelled first: once cancel() (or dropping the handle) has returned, the
  // completion is not called, also when the answer has already been handed to `deliverOn`. A request
  // refused by checkHttpRequest is not sent; its error is delivered the same way. With a scheduler
  // that runs tasks at once, the completion may run before send() returns. `deliverOn` must outlive
  // the request (its delivery or its cancellation). Callable from any thread.
  [[nodiscard]] virtual Cancellable send(HttpRequest request, Scheduler& deliverOn, HttpCompletion completion) = 0;
};

}  // namespace tivaro::platform
