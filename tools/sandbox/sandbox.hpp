#pragma once
// The fake remittance platform: an HTTP/1.1 server on 127.0.0.1 that records every request and
// answers from scripted replies first, then from its route table, else 404. It runs inside a test
// process (one per test, on an ephemeral port) or as the small `tivaro_sandbox` executable.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "sandbox/route_table.hpp"

namespace tivaro::sandbox {

// A fault the server injects instead of answering (tests and benchmarks of failure paths).
enum class Fault : std::uint8_t {
  none,
  serverError,     // `faultStatus` with the platform's error record
  malformedBody,   // 200 with a body that is not JSON
  dropConnection,  // the connection closes without an answer
};

// Switches over the requests whose path starts with `pathPrefix`. The requests are still
// recorded; a faulted one reaches no route, so it changes nothing.
struct Switches {
  std::chrono::milliseconds latency{0};  // waited before answering
  Fault fault = Fault::none;
  int faultStatus = 503;
  std::string pathPrefix = "/v1/";  // the module's REST API; "/" for every request
  // Answers go out uncompressed (compressing costs more than loopback saves); with this on, every
  // answer is gzip-encoded for a client that accepts it, whatever the path.
  bool gzip = false;
};

class Sandbox {
 public:
  // Starts listening on 127.0.0.1 at once; port 0 picks a free port. Throws std::runtime_error
  // when the port cannot be bound.
  explicit Sandbox(int port = 0);
  // Stops the server: idle and delayed connections are closed, not waited for.
  ~Sandbox();
  Sandbox(const Sandbox&) = delete;
  Sandbox& operator=(const Sandbox&) = delete;

  int port() const;
  // "http://127.0.0.1:<port>"
  std::string baseUrl() const;
  // baseUrl() followed by `pathAndQuery` ("/v1/quote?amount=10").
  std::string url(std::string_view pathAndQuery) const;

  // The platform's routes; areas add theirs with functions taking this table.
  RouteTable& routes();
  // Scripted replies take precedence over the routes: a test fixes what one endpoint answers.
  void script(std::string method, std::string pattern, Reply reply);
  void script(std::string method, std::string pattern, Handler handler);
  void clearScripts();

  // Latency and injected faults; take effect from the next request.
  void setSwitches(Switches switches);
  Switches switches() const;

  // Every request received so far, in arrival order.
  std::vector<RecordedRequest> requests() const;
  std::size_t requestCount() const;
  void clearRequests();
  // Waits until at least `count` requests have arrived; false when `timeout` passes first.
  bool waitForRequests(std::size_t count, std::chrono::milliseconds timeout) const;

  // Idempotent; the destructor calls it.
  void stop();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace tivaro::sandbox
