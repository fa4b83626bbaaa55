// The libcurl transport against a TLS server it has no reason to trust.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/async/immediate_scheduler.hpp"
#include "platform/net/curl_transport.hpp"

namespace tivaro::platform {
namespace {

using namespace std::chrono_literals;

constexpr int kWaitMs = 10'000;  // bound on every wait here, server and client side

// Deleter that calls the OpenSSL free function given as the template argument, so each unique_ptr
// alias below releases its object with the matching call and carries no state.
template <auto release>
struct Release {
  template <class T>
  void operator()(T* p) const { release(p); }
};
using KeyPtr = std::unique_ptr<EVP_PKEY, Release<EVP_PKEY_free>>;
using CertPtr = std::unique_ptr<X509, Release<X509_free>>;
using ContextPtr = std::unique_ptr<SSL_CTX, Release<SSL_CTX_free>>;
using SslPtr = std::unique_ptr<SSL, Release<SSL_free>>;

// Owns one file descriptor and closes it on destruction. The value -1 means nothing is held, which
// is also what a failed socket() or accept() returns, so a failed call needs no extra cleanup.
// Copying is deleted so a descriptor is closed only once.
struct Socket {
  int fd = -1;
  explicit Socket(int f) : fd(f) {}
  Socket(const Socket&) = delete;
  Socket& operator=(const Socket&) = delete;
  ~Socket() {
    if (fd >= 0) ::close(fd);
  }
};

// Throws with the caller's label followed by the text of the oldest error in this thread's OpenSSL
// error queue, which ERR_get_error also removes from the queue.
[[noreturn]] void fail(const char* what) {
  char detail[256] = "";
  ERR_error_string_n(ERR_get_error(), detail, sizeof detail);
  throw std::runtime_error(std::string(what) + ": " + detail);
}

// A throwaway EC key and a self-signed certificate for 127.0.0.1 (subject and IP alternative name),
// so the host name matches and the only thing wrong is that nobody vouches for it.
std::pair<KeyPtr, CertPtr> selfSignedForLoopback() {
  KeyPtr key(EVP_EC_gen("P-256"));
  if (!key) fail("key generation");
  CertPtr cert(X509_new());
  if (!cert) fail("X509_new");
  auto* name = X509_get_subject_name(cert.get());
  const auto* cn = reinterpret_cast<const unsigned char*>("127.0.0.1");
  X509V3_CTX v3;
  X509V3_set_ctx_nodb(&v3);
  X509V3_set_ctx(&v3, cert.get(), cert.get(), nullptr, nullptr, 0);
  X509_EXTENSION* san = nullptr;
  // Each step runs only if the previous one succeeded. Version value 2 means X509 v3, which
  // extensions need. The validity runs from an hour before now to an hour after, so expiry is
  // never the reason for rejection. Setting the issuer to the subject makes the certificate
  // self-signed, and signing comes last so it covers every field set before it.
  const bool ok = X509_set_version(cert.get(), 2) == 1 &&
                  ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), 1) == 1 &&
                  X509_gmtime_adj(X509_getm_notBefore(cert.get()), -3600) != nullptr &&
                  X509_gmtime_adj(X509_getm_notAfter(cert.get()), 3600) != nullptr &&
                  X509_set_pubkey(cert.get(), key.get()) == 1 &&
                  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, cn, -1, -1, 0) == 1 &&
                  X509_set_issuer_name(cert.get(), name) == 1 &&
                  (san = X509V3_EXT_conf_nid(nullptr, &v3, NID_subject_alt_name, "IP:127.0.0.1")) != nullptr &&
                  X509_add_ext(cert.get(), san, -1) == 1 && X509_sign(cert.get(), key.get(), EVP_sha256()) > 0;
  // X509_add_ext stores its own copy, so the local extension is freed here. This happens whether
  // the chain added it, stopped after creating it, or stopped before, in which case the pointer is
  // still null.
  X509_EXTENSION_free(san);
  if (!ok) fail("certificate");
  return {std::move(key), std::move(cert)};
}

// Listens on an ephemeral loopback port, takes one connection on its own thread, tries the TLS
// handshake and, only if that completes, reads what the client sends.
class UntrustedTlsServer {
 public:
  struct Outcome {
    bool accepted = false;
    bool handshakeCompleted = false;
    std::size_t requestBytes = 0;  // application data read after a completed handshake
  };

  // context_ and listener_ are already built by their member initializers, which are declared
  // earlier, so the body only checks them. Everything that can throw happens before thread_
  // starts, so a failure never leaves a running thread behind.
  UntrustedTlsServer() {
    auto [key, cert] = selfSignedForLoopback();
    if (!context_) fail("SSL_CTX_new");
    if (SSL_CTX_use_certificate(context_.get(), cert.get()) != 1) fail("use certificate");
    if (SSL_CTX_use_PrivateKey(context_.get(), key.get()) != 1) fail("use key");

    if (listener_.fd < 0) throw std::runtime_error("socket");
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel pick a free port. getsockname then reads the chosen one back into
    // address, which is why length is passed in and out.
    address.sin_port = 0;
    socklen_t length = sizeof address;
    if (::bind(listener_.fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listener_.fd, 1) != 0 ||
        ::getsockname(listener_.fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
      throw std::runtime_error("listen on loopback");
    }
    port_ = ntohs(address.sin_port);
    // Started last: serve() uses context_, listener_ and outcome_, and all of them are ready by
    // now.
    thread_ = std::thread([this] { serve(); });
  }

  // Joins only if finish() has not already done so. Because the join happens in the body, the
  // server thread has stopped before the members it uses are destroyed.
  ~UntrustedTlsServer() {
    if (thread_.joinable()) thread_.join();
  }

  int port() const { return port_; }

  // Waits for the connection to be done with (bounded by the server's own time limits).
  Outcome finish() {
    // Call at most once: a second join on the finished thread would throw.
    thread_.join();
    return outcome_;
  }

 private:
  void serve() {
    pollfd ready{listener_.fd, POLLIN, 0};
    // With no connection within kWaitMs the thread ends and outcome_ stays all false.
    if (::poll(&ready, 1, kWaitMs) != 1) return;
    const Socket connection(::accept(listener_.fd, nullptr, nullptr));
    if (connection.fd < 0) return;
    outcome_.accepted = true;
    // These timeouts bound the blocking SSL_accept and SSL_read, so the thread, and with it
    // finish(), ends even if the client stalls.
    const timeval limit{kWaitMs / 1000, 0};
    ::setsockopt(connection.fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    ::setsockopt(connection.fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
    const SslPtr ssl(SSL_new(context_.get()));
    // SSL_accept returns 1 only for a completed handshake. A client that rejects the certificate
    // makes it fail, leaving handshakeCompleted and requestBytes at their defaults.
    if (ssl && SSL_set_fd(ssl.get(), connection.fd) == 1 && SSL_accept(ssl.get()) == 1) {
      outcome_.handshakeCompleted = true;
      char buffer[4096];
      // A single read of up to 4096 bytes, enough to show whether any request bytes arrived at
      // all.
      const int read = SSL_read(ssl.get(), buffer, sizeof buffer);
      if (read > 0) outcome_.requestBytes = static_cast<std::size_t>(read);
      SSL_shutdown(ssl.get());
    }
    // The OpenSSL error queue is per thread, so this empties the server thread's queue of whatever
    // the failed handshake left.
    ERR_clear_error();
  }

  ContextPtr context_{SSL_CTX_new(TLS_server_method())};
  Socket listener_{::socket(AF_INET, SOCK_STREAM, 0)};
  int port_ = 0;
  Outcome outcome_;  // written by the server thread, read after it has been joined
  std::thread thread_;
};

// Completions run on the transport's I/O thread; the test waits for them with a bound.
class Results {
 public:
  // Pushes under the lock and notifies after releasing it, so a woken waiter can take the lock at
  // once.
  void add(HttpResult result) {
    {
      std::lock_guard lock(mutex_);
      results_.push_back(std::move(result));
    }
    arrived_.notify_all();
  }
  bool waitForOne() {
    std::unique_lock lock(mutex_);
    // The predicate also covers a result that arrived before the wait began. Returns false if none
    // arrived within kWaitMs.
    return arrived_.wait_for(lock, std::chrono::milliseconds(kWaitMs), [&] { return !results_.empty(); });
  }
  // Returns a copy taken under the lock, so the caller reads it without holding the mutex while
  // the I/O thread may still call add().
  std::vector<HttpResult> all() const {
    std::lock_guard lock(mutex_);
    return results_;
  }

 private:
  mutable std::mutex mutex_;
  std::condition_variable arrived_;
  std::vector<HttpResult> results_;
};

// Sends a POST with credentials and a body to a server whose certificate is self-signed, then
// checks both ends. The client must report one certificate error, and the server must have seen a
// connection whose handshake never completed, so no request bytes reached it.
TEST(CurlTransportTls, AnUntrustedCertificateEndsTheRequestBeforeAnythingIsSent) {
  UntrustedTlsServer server;
  Results results;
  CurlTransport transport;

  HttpRequest request;
  request.method = "POST";
  request.url = "https://127.0.0.1:" + std::to_string(server.port()) + "/v1/transfers";
  request.headers = {{"Authorization", "Bearer token-1"}, {"Content-Type", "application/json"}};
  request.body = R"({"amount":"10.00"})";
  // The client's timeout equals the server's socket limits: kWaitMs / 1000 = 10 seconds.
  request.timeout = Duration(kWaitMs / 1000.0);
  auto handle = transport.send(request, immediateScheduler(), [&](HttpResult r) { results.add(std::move(r)); });

  // Waiting for the result first bounds the client side. finish() then waits for the server
  // thread, which is itself bounded by kWaitMs.
  ASSERT_TRUE(results.waitForOne()) << "no answer in time";
  const auto outcome = server.finish();
  const auto delivered = results.all();

  ASSERT_EQ(delivered.size(), 1u);
  const auto* error = std::get_if<HttpError>(&delivered.front());
  // On failure, reports the status of the response that was delivered instead of an error.
  ASSERT_NE(error, nullptr) << "a response was delivered, status " << std::get<HttpResponse>(delivered.front()).status;
  EXPECT_EQ(error->kind, HttpErrorKind::other) << error->message;
  // The message must mention the certificate, so a different failure that is also of kind other
  // does not pass.
  EXPECT_NE(error->message.find("certificate"), std::string::npos) << error->message;

  // accepted shows the failure happened during TLS, after the TCP connection was made.
  EXPECT_TRUE(outcome.accepted) << "the transport never reached the server";
  EXPECT_FALSE(outcome.handshakeCompleted);
  EXPECT_EQ(outcome.requestBytes, 0u);
}

}  // namespace
}  // namespace tivaro::platform
