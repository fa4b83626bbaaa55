/*
 * Runs the HTTP server on loopback. An accept thread polls the listening socket together with an
 * eventfd and starts one thread per connection. Each connection thread wraps its socket in
 * ConnectionStream and hands it to httplib's request processing, which calls handle() for every
 * request. handle() records the raw request, copies the switches under the shared mutex, and
 * answers from scripts, then routes, or with an injected fault. stop() writes to the eventfd and
 * notifies the condition variable. That wakes the accept poll, every socket wait and every delayed
 * answer, and then all threads are joined.
 */
#include "sandbox/sandbox.hpp"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <httplib.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <list>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace tivaro::sandbox {
namespace {

// Reads and writes wait at most this long for the peer; stopping the server wakes them at once.
constexpr int kIoTimeoutMs = 30'000;

bool isContentType(std::string_view name) {
  // The length check comes first, so the comparison stays within the 12-character literal; only
  // `name` is lowered.
  return name.size() == 12 && std::equal(name.begin(), name.end(), "content-type", [](char a, char b) {
           return std::tolower(static_cast<unsigned char>(a)) == b;
         });
}

// Whether a request head announces a body ("Content-Length" or "Transfer-Encoding"). Without
// either, an HTTP/1.1 request has none; httplib would otherwise wait for the peer to close.
bool declaresBody(std::string_view head) {
  // The head is walked line by line. Names are lowered before the comparison, so "CONTENT-LENGTH"
  // also counts.
  while (!head.empty()) {
    auto end = head.find('\n');
    if (end == std::string_view::npos) end = head.size();
    auto line = head.substr(0, end);
    // The std::min keeps remove_prefix in range when the last line has no newline.
    head.remove_prefix(std::min(end + 1, head.size()));
    const auto colon = line.find(':');
    if (colon == std::string_view::npos) continue;
    std::string name(line.substr(0, colon));
    for (auto& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (name == "content-length" || name == "transfer-encoding") return true;
  }
  return false;
}

// The connection side of httplib's request processing: a socket whose waits also end when the
// server stops, so neither an idle keep-alive connection nor a slow client holds up stop().
class ConnectionStream final : public httplib::Stream {
 public:
  // The stream does not own fd; serve() shuts it down and closes it.
  ConnectionStream(int fd, int stopFd) : fd_(fd), stopFd_(stopFd) {}

  // The head (request line and header lines) of the request being read, as sent: httplib drops
  // empty header values and percent-decodes the others, so the recording parses this instead.
  void beginRequest() {
    // This is called before each request on a keep-alive connection. Clearing bodyless_ lets the
    // next request's bytes reach httplib again.
    head_.clear();
    capturingHead_ = true;
    bodyless_ = false;
  }
  const std::string& head() const { return head_; }

  // Bytes already in buffer_ count as readable without polling the socket.
  bool is_readable() const override { return begin_ < end_ || waitFor(POLLIN); }
  bool is_writable() const override { return waitFor(POLLOUT); }

  // At most one recv of up to 4096 bytes fills buffer_, which is then handed out in pieces of at
  // most `size`. The method returns -1 when a wait times out or the server stops, and 0 when the
  // peer closes.
  ssize_t read(char* ptr, size_t size) override {
    // This stays set until the next beginRequest(), so a pipelined next request remains in buffer_
    // untouched.
    if (bodyless_) return 0;  // the end of this request's (empty) body
    if (begin_ == end_) {
      if (!waitFor(POLLIN)) return -1;
      ssize_t n;
      do {
        n = ::recv(fd_, buffer_.data(), buffer_.size(), 0);
      } while (n < 0 && errno == EINTR);
      if (n <= 0) return n;
      begin_ = 0;
      end_ = static_cast<std::size_t>(n);
    }
    const auto n = std::min(size, end_ - begin_);
    std::memcpy(ptr, buffer_.data() + begin_, n);
    begin_ += n;
    if (capturingHead_) {
      // httplib reads the head a byte at a time, so the capture ends exactly where the body starts.
      head_.append(ptr, n);
      // Both CRLF and bare LF line endings end the head.
      if (head_.ends_with("\r\n\r\n") || head_.ends_with("\n\n")) {
        capturingHead_ = false;
        // After a head without a body header, every read reports end of data.
        bodyless_ = !declaresBody(head_);
      }
    }
    return static_cast<ssize_t>(n);
  }

  // A single send is made, which may be partial. MSG_NOSIGNAL turns a write to a closed peer into
  // an error instead of SIGPIPE.
  ssize_t write(const char* ptr, size_t size) override {
    if (!waitFor(POLLOUT)) return -1;
    ssize_t n;
    do {
      n = ::send(fd_, ptr, size, MSG_NOSIGNAL);
    } while (n < 0 && errno == EINTR);
    return n;
  }

  void get_remote_ip_and_port(std::string& ip, int& port) const override { address(::getpeername, ip, port); }
  void get_local_ip_and_port(std::string& ip, int& port) const override { address(::getsockname, ip, port); }
  socket_t socket() const override { return fd_; }

 private:
  // The socket and the stop eventfd are polled together. Nothing ever reads the eventfd, so after
  // stop() it stays readable and every later wait fails at once.
  bool waitFor(short events) const {
    std::array<pollfd, 2> fds{{{fd_, events, 0}, {stopFd_, POLLIN, 0}}};
    int r;
    do {
      r = ::poll(fds.data(), fds.size(), kIoTimeoutMs);
    } while (r < 0 && errno == EINTR);
    // r == 0 is the 30-second timeout. The stop descriptor wins even when the socket is also
    // ready.
    if (r <= 0 || fds[1].revents != 0) return false;
    // POLLHUP or POLLERR also give true, so the following recv or send reports the condition.
    return fds[0].revents != 0;
  }

  template <class F>
  void address(F query, std::string& ip, int& port) const {
    sockaddr_in addr{};
    socklen_t len = sizeof(addr);
    // Only IPv4 peers are filled in; on failure, ip and port are left as the caller had them.
    if (query(fd_, reinterpret_cast<sockaddr*>(&addr), &len) != 0 || addr.sin_family != AF_INET) return;
    std::array<char, INET_ADDRSTRLEN> text{};
    ::inet_ntop(AF_INET, &addr.sin_addr, text.data(), text.size());
    ip = text.data();
    port = ntohs(addr.sin_port);
  }

  int fd_;
  int stopFd_;
  std::array<char, 4096> buffer_{};
  std::size_t begin_ = 0;
  std::size_t end_ = 0;
  std::string head_;
  bool capturingHead_ = false;
  bool bodyless_ = false;
};

// The connection whose request the current thread is handling (one thread per connection).
thread_local const ConnectionStream* currentConnection = nullptr;

// Trailing '\r' is dropped because lines are split on '\n' alone, which leaves the CR of CRLF on
// each line.
std::string_view trimmedBlanks(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

// Header fields of a raw request head, in order, values as sent (surrounding blanks removed).
Headers parseHead(std::string_view head) {
  // Names keep the client's spelling, and duplicates are kept in order.
  Headers out;
  bool requestLine = true;
  while (!head.empty()) {
    auto end = head.find('\n');
    if (end == std::string_view::npos) end = head.size();
    const auto line = head.substr(0, end);
    head.remove_prefix(std::min(end + 1, head.size()));
    if (requestLine) {
      requestLine = false;
      continue;
    }
    const auto colon = line.find(':');
    // The blank line ending the head has no colon, so it is skipped along with any malformed line.
    if (colon == std::string_view::npos || colon == 0) continue;
    out.emplace_back(std::string(line.substr(0, colon)), std::string(trimmedBlanks(line.substr(colon + 1))));
  }
  return out;
}

// httplib parses requests and writes responses; connections are accepted and kept here.
class RequestProcessor final : public httplib::Server {
 public:
  // The class derives from httplib::Server only to run process_request on a stream of its own.
  // serve() loops until this returns false or reports the connection closed.
  bool serve(httplib::Stream& stream, bool& connectionClosed) {
    return process_request(stream, false, connectionClosed, nullptr);
  }
};

}  // namespace

struct Sandbox::Impl {
  // processor, routes and scripts each do their own locking. `mutex` guards recorded, stopping and
  // switches.
  RequestProcessor processor;
  RouteTable routes;
  RouteTable scripts;

  int listenFd = -1;
  int stopFd = -1;
  int port = 0;
  std::thread acceptThread;

  struct Connection {
    std::thread thread;
    std::atomic<bool> done{false};
  };
  // The accept thread alone modifies the list while it runs. stop() touches it only after joining
  // that thread.
  std::list<std::unique_ptr<Connection>> connections;  // the accept thread's, then stop()'s

  mutable std::mutex mutex;
  mutable std::condition_variable changed;  // a request arrived, or the server stops
  std::vector<RecordedRequest> recorded;
  bool stopping = false;
  Switches switches;

  // The accept thread is started last, once every descriptor and handler it uses is ready.
  explicit Impl(int requestedPort) {
    listenFd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listenFd < 0) throw std::runtime_error("sandbox: cannot create a socket");
    const int yes = 1;
    ::setsockopt(listenFd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(static_cast<uint16_t>(requestedPort));
    socklen_t len = sizeof(addr);
    // A throwing constructor never reaches ~Impl, so each failure closes the descriptors opened so
    // far itself. With port 0, getsockname reports the port the kernel chose.
    if (::bind(listenFd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) != 0 || ::listen(listenFd, 128) != 0 ||
        ::getsockname(listenFd, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
      ::close(listenFd);
      throw std::runtime_error("sandbox: cannot listen on 127.0.0.1:" + std::to_string(requestedPort));
    }
    port = ntohs(addr.sin_port);
    stopFd = ::eventfd(0, EFD_CLOEXEC);
    if (stopFd < 0) {
      ::close(listenFd);
      throw std::runtime_error("sandbox: cannot create an event descriptor");
    }

    const httplib::Server::Handler handler = [this](const httplib::Request& req, httplib::Response& res) {
      handle(req, res);
    };
    // The ".*" pattern sends every path of each registered method to handle().
    processor.Get(".*", handler);  // GET and HEAD
    processor.Post(".*", handler);
    processor.Put(".*", handler);
    processor.Patch(".*", handler);
    processor.Delete(".*", handler);
    processor.Options(".*", handler);

    acceptThread = std::thread([this] { acceptLoop(); });
  }

  ~Impl() { stop(); }

  // The stopping flag makes a second call return at once.
  void stop() {
    {
      std::lock_guard lock(mutex);
      if (stopping) return;
      stopping = true;
    }
    // notify_all ends delayed answers early, because their wait predicate checks stopping.
    changed.notify_all();
    const std::uint64_t one = 1;
    // Writing to the eventfd wakes the accept poll and every ConnectionStream wait at once.
    [[maybe_unused]] auto written = ::write(stopFd, &one, sizeof(one));
    // The accept thread is joined first so that no new connection is added while the connection
    // threads are joined. The descriptors are closed last, once no thread polls them.
    acceptThread.join();
    for (auto& c : connections) c->thread.join();
    connections.clear();
    ::close(listenFd);
    ::close(stopFd);
  }

  void acceptLoop() {
    for (;;) {
      std::array<pollfd, 2> fds{{{listenFd, POLLIN, 0}, {stopFd, POLLIN, 0}}};
      const int r = ::poll(fds.data(), fds.size(), -1);
      if (r < 0 && errno == EINTR) continue;
      // The loop ends on stop or on any poll error other than EINTR; a failed accept is skipped.
      if (r < 0 || fds[1].revents != 0) return;
      const int fd = ::accept4(listenFd, nullptr, nullptr, SOCK_CLOEXEC);
      if (fd < 0) continue;
      const int yes = 1;
      ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof(yes));
      // Finished connections are reaped on each accept. done is set as a thread's last action, so
      // join returns promptly. `raw` stays valid because an entry is removed only after done is
      // set and the thread is joined.
      connections.remove_if([](const std::unique_ptr<Connection>& c) {
        if (!c->done) return false;
        c->thread.join();
        return true;
      });
      auto connection = std::make_unique<Connection>();
      auto* raw = connection.get();
      connection->thread = std::thread([this, fd, raw] {
        serve(fd);
        raw->done = true;
      });
      connections.push_back(std::move(connection));
    }
  }

  void serve(int fd) {
    ConnectionStream stream(fd, stopFd);
    // The handler runs on this same thread inside processor.serve(), so it finds this stream's
    // captured head through currentConnection.
    currentConnection = &stream;
    for (;;) {
      bool closed = false;
      stream.beginRequest();
      // The loop ends when a request cannot be read or answered, or when the connection is not to
      // be kept alive.
      if (!processor.serve(stream, closed) || closed) break;
    }
    ::shutdown(fd, SHUT_RDWR);
    ::close(fd);
  }

  // The HTTP library compresses an answer in the best encoding the request accepts (brotli at its
  // default quality is slow); what it may use is decided here, by what the request is taken to
  // accept. The request object is the server's own, not const.
  static void chooseEncoding(const httplib::Request& req, bool gzip) {
    auto& headers = const_cast<httplib::Request&>(req).headers;
    // Any Accept-Encoding value that contains "gzip" counts as accepting it.
    const bool acceptsGzip = req.get_header_value("Accept-Encoding").find("gzip") != std::string::npos;
    // All offered encodings are removed. With the switch off the answer goes out uncompressed, and
    // with it on httplib can choose only gzip.
    headers.erase("Accept-Encoding");
    if (gzip && acceptsGzip) headers.emplace("Accept-Encoding", "gzip");
  }

  void handle(const httplib::Request& req, httplib::Response& res) {
    RecordedRequest request;
    // The path is httplib's decoded one. The query and headers are taken from the raw target and
    // head instead, so encoded query text and empty header values survive.
    request.method = req.method;
    request.path = req.path;
    request.target = req.target;
    if (const auto q = req.target.find('?'); q != std::string::npos) request.query = req.target.substr(q + 1);
    request.queryParams = parseQuery(request.query);
    request.headers = parseHead(currentConnection->head());
    request.body = req.body;
    request.remotePort = req.remote_port;
    // With no matching prefix, `in` keeps its defaults: no fault and no latency.
    Switches in;
    bool gzip = false;
    {
      // The request is recorded before any delay or fault, and the switches are copied once, so a
      // change made mid-request does not affect it.
      std::lock_guard lock(mutex);
      recorded.push_back(request);
      // With the default prefix "/v1/", "/v1/quote" is switched but "/health" is not; "/" matches
      // every request. The gzip switch is read regardless of the path.
      if (request.path.starts_with(switches.pathPrefix)) in = switches;
      gzip = switches.gzip;
    }
    chooseEncoding(req, gzip);
    // The notification comes after the lock is released and wakes waitForRequests().
    changed.notify_all();

    Reply reply;
    switch (in.fault) {
      case Fault::none: {
        const auto scripted = scripts.find(request.method, request.path);
        // Scripted routes win. Only when none matches do the platform routes answer, and those
        // fall back to 404.
        reply = scripted ? scripted->handler(request, scripted->params) : answerFrom(routes, request);
        break;
      }
      case Fault::serverError:
        reply = Reply{in.faultStatus,
                      {{"Content-Type", "application/json"}},
                      R"({"message":"The platform is temporarily unavailable","code":"SERVICE_UNAVAILABLE"})",
                      {}};
        break;
      case Fault::malformedBody:
        // The body stops right after an opening string, so it never parses as JSON.
        reply = Reply{200, {{"Content-Type", "application/json"}}, R"({"transferId":"trf-)", {}};
        break;
      case Fault::dropConnection:
        // The reply stays default; only the delay below and the shutdown apply.
        break;
    }

    // For example, a reply delay of 200 ms plus 50 ms of latency waits 250 ms. Waiting on the
    // condition variable lets stop() cut it short.
    const auto delay = reply.delay + in.latency;
    if (delay.count() > 0) {
      std::unique_lock lock(mutex);
      changed.wait_for(lock, delay, [this] { return stopping; });
    }
    if (in.fault == Fault::dropConnection) {
      // No answer: the client sees the connection close; httplib's write then fails and ends it.
      ::shutdown(currentConnection->socket(), SHUT_RDWR);
      return;
    }

    res.status = reply.status;
    std::string contentType;
    // Content-Type is held back because set_content sets the type itself.
    for (const auto& [name, value] : reply.headers) {
      if (isContentType(name)) {
        contentType = value;
      } else {
        res.set_header(name, value);
      }
    }
    // A non-empty body without a type goes out as application/json. An empty body with no type
    // sets no content at all.
    if (!reply.body.empty() || !contentType.empty()) {
      res.set_content(reply.body, contentType.empty() ? "application/json" : contentType);
    }
  }
};

// The Impl constructor starts listening and accepting before this returns.
Sandbox::Sandbox(int port) : impl_(std::make_unique<Impl>(port)) {}
Sandbox::~Sandbox() = default;

int Sandbox::port() const { return impl_->port; }
std::string Sandbox::baseUrl() const { return "http://127.0.0.1:" + std::to_string(impl_->port); }
// Nothing is inserted between the two parts, so pathAndQuery must begin with "/".
std::string Sandbox::url(std::string_view pathAndQuery) const { return baseUrl() + std::string(pathAndQuery); }

// The table does its own locking, so it can be changed while the server answers.
RouteTable& Sandbox::routes() { return impl_->routes; }

// These go to a separate table that handle() consults before routes(); adding the same method and
// pattern again replaces the earlier entry.
void Sandbox::script(std::string method, std::string pattern, Reply reply) {
  impl_->scripts.add(std::move(method), std::move(pattern), std::move(reply));
}

void Sandbox::script(std::string method, std::string pattern, Handler handler) {
  impl_->scripts.add(std::move(method), std::move(pattern), std::move(handler));
}

void Sandbox::clearScripts() { impl_->scripts.clear(); }

// handle() copies the switches once per request, so this affects requests that arrive afterwards.
void Sandbox::setSwitches(Switches switches) {
  std::lock_guard lock(impl_->mutex);
  impl_->switches = std::move(switches);
}

Switches Sandbox::switches() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->switches;
}

// Returns a copy taken under the lock, so later requests do not change it.
std::vector<RecordedRequest> Sandbox::requests() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->recorded;
}

std::size_t Sandbox::requestCount() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->recorded.size();
}

// After clearing, the counts passed to waitForRequests() start again from zero.
void Sandbox::clearRequests() {
  std::lock_guard lock(impl_->mutex);
  impl_->recorded.clear();
}

bool Sandbox::waitForRequests(std::size_t count, std::chrono::milliseconds timeout) const {
  std::unique_lock lock(impl_->mutex);
  // The predicate is checked before waiting, so an already reached count returns true at once;
  // handle() wakes the wait on each new request.
  return impl_->changed.wait_for(lock, timeout, [&] { return impl_->recorded.size() >= count; });
}

void Sandbox::stop() { impl_->stop(); }

}  // namespace tivaro::sandbox
