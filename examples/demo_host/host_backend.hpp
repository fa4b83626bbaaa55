#pragma once
// The demo host's backend client: what a real host's server does for its app, here done from
// the app itself against the fake platform's host-side endpoints. It asks for sender tokens and
// forwards transfer requests with the host's client credentials. Requests run one at a time on
// the backend's own thread; answers come back on that thread.
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>

namespace demo {

struct HostCredentials {
  std::string clientId;
  std::string clientSecret;  // never printed
};

class HostBackend {
 public:
  struct Answer {
    int status = 0;                // 0: no answer (see `transportError`)
    nlohmann::json body;           // null when the body is not JSON
    std::string transportError;
  };
  using Callback = std::function<void(Answer)>;

  // `platformURL`: scheme, host and port of the platform ("http://127.0.0.1:8080").
  HostBackend(std::string platformURL, HostCredentials credentials);
  // Calls stop().
  ~HostBackend();
  HostBackend(const HostBackend&) = delete;
  HostBackend& operator=(const HostBackend&) = delete;

  // POSTs `body` as JSON to `path` under the platform URL with the client credentials.
  void post(std::string path, nlohmann::json body, Callback done);
  // Finishes the request in hand and ends the thread; later and waiting requests are dropped.
  // Idempotent; call it from the thread that made the backend.
  void stop();

 private:
  Answer send(const std::string& path, const nlohmann::json& body) const;
  void work();

  std::string platformURL_;
  HostCredentials credentials_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> tasks_;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace demo
