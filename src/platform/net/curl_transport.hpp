#pragma once
// HTTP over libcurl: one I/O thread drives a curl multi handle, so requests run concurrently and
// share its connection pool (kept-alive connections are reused). TLS peers are always verified.
// Redirects are followed (at most 16); "Authorization" is not carried to another host or port.
#include <memory>

#include "platform/net/http_transport.hpp"

namespace tivaro::platform {

class CurlTransport final : public HttpTransport {
 public:
  CurlTransport();
  // Stops the I/O thread; requests still running are dropped without delivery.
  ~CurlTransport() override;
  CurlTransport(const CurlTransport&) = delete;
  CurlTransport& operator=(const CurlTransport&) = delete;

  // The process-wide transport the module sends through; its I/O stops at exit, sends stay safe.
  static CurlTransport& shared();

  [[nodiscard]] Cancellable send(HttpRequest request, Scheduler& deliverOn, HttpCompletion completion) override;

 private:
  class Engine;
  std::shared_ptr<Engine> engine_;
};

}  // namespace tivaro::platform
