#include "platform/net/curl_transport.hpp"

#include <curl/curl.h>

#include <array>
#include <atomic>
#include <climits>
#include <cstdlib>
#include <cmath>
#include <cstdint>
#include <mutex>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <vector>

namespace tivaro::platform {
namespace {

constexpr long kMaxRedirects = 16;

std::string_view trimmed(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n')) s.remove_suffix(1);
  return s;
}

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

HttpErrorKind kindOf(CURLcode code) {
  switch (code) {
    case CURLE_OPERATION_TIMEDOUT:
      return HttpErrorKind::timedOut;
    case CURLE_COULDNT_CONNECT:
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
      return HttpErrorKind::cannotConnect;
    case CURLE_URL_MALFORMAT:
    case CURLE_UNSUPPORTED_PROTOCOL:
      return HttpErrorKind::invalidURL;
    default:
      return HttpErrorKind::other;
  }
}

// curl_global_init once, before the first handle. Never cleaned up: handles may live until exit.
void initCurlOnce() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace

class CurlTransport::Engine : public std::enable_shared_from_this<CurlTransport::Engine> {
 public:
  Engine() {
    initCurlOnce();
    multi_ = curl_multi_init();
  }

  ~Engine() {
    // The I/O thread has ended (stop() joined it, or it ran to the end holding this object).
    curl_multi_cleanup(multi_);
  }

  void launch() {
    thread_ = std::thread([self = shared_from_this()] { self->run(); });
  }

  void stop() {
    {
      std::lock_guard lock(mutex_);
      if (stopping_) return;
      stopping_ = true;
    }
    curl_multi_wakeup(multi_);
    if (thread_.get_id() == std::this_thread::get_id()) {
      thread_.detach();  // destroyed from one of its own deliveries: the loop ends after it
    } else {
      thread_.join();
    }
  }

  std::uint64_t start(HttpRequest request, std::shared_ptr<HttpDelivery> delivery) {
    auto transfer = std::make_unique<Transfer>();
    transfer->id = nextId_++;
    transfer->request = std::move(request);
    transfer->delivery = std::move(delivery);
    const auto id = transfer->id;
    {
      std::lock_guard lock(mutex_);
      incoming_.push_back(std::move(transfer));
    }
    curl_multi_wakeup(multi_);
    return id;
  }

  void abort(std::uint64_t id) {
    {
      std::lock_guard lock(mutex_);
      if (stopping_) return;
      aborted_.push_back(id);
    }
    curl_multi_wakeup(multi_);
  }

 private:
  struct Transfer {
    std::uint64_t id = 0;
    HttpRequest request;
    std::shared_ptr<HttpDelivery> delivery;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    HttpHeaders responseHeaders;
    std::string responseBody;
    std::array<char, CURL_ERROR_SIZE> errorText{};

    ~Transfer() {
      if (easy != nullptr) curl_easy_cleanup(easy);
      curl_slist_free_all(headers);
    }
  };

  static std::size_t onBody(char* data, std::size_t size, std::size_t count, void* user) {
    static_cast<Transfer*>(user)->responseBody.append(data, size * count);
    return size * count;
  }

  // Called once per header line of every response, redirects and interim answers included; only
  // the final response's headers are kept.
  static std::size_t onHeader(char* data, std::size_t size, std::size_t count, void* user) {
    auto& headers = static_cast<Transfer*>(user)->responseHeaders;
    const std::string_view raw(data, size * count);
    if (raw.starts_with("HTTP/")) {
      headers = HttpHeaders();
      return raw.size();
    }
    if (!raw.empty() && (raw.front() == ' ' || raw.front() == '\t')) return raw.size();  // obsolete folding
    const auto line = trimmed(raw);
    const auto colon = line.find(':');
    if (colon != std::string_view::npos && colon > 0) {
      headers.add(std::string(line.substr(0, colon)), std::string(trimmed(line.substr(colon + 1))));
    }
    return raw.size();
  }

  // Sets the easy handle up; false when curl refuses an option (out of memory, unsupported).
  bool configure(Transfer& t) {
    t.easy = curl_easy_init();
    if (t.easy == nullptr) return false;
    CURL* e = t.easy;
    const auto& r = t.request;
    bool ok = curl_easy_setopt(e, CURLOPT_URL, r.url.c_str()) == CURLE_OK;
    const auto set = [&](CURLoption option, auto value) { ok = ok && curl_easy_setopt(e, option, value) == CURLE_OK; };
    set(CURLOPT_PRIVATE, &t);
    set(CURLOPT_NOSIGNAL, 1L);
    set(CURLOPT_ERRORBUFFER, t.errorText.data());
    set(CURLOPT_PROTOCOLS_STR, "http,https");
    set(CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    set(CURLOPT_FOLLOWLOCATION, 1L);
    set(CURLOPT_MAXREDIRS, kMaxRedirects);
    set(CURLOPT_UNRESTRICTED_AUTH, 0L);  // credentials stay with the host they were meant for
    set(CURLOPT_SSL_VERIFYPEER, 1L);
    set(CURLOPT_SSL_VERIFYHOST, 2L);
    set(CURLOPT_ACCEPT_ENCODING, "");  // every encoding curl can undo
    set(CURLOPT_WRITEFUNCTION, &Engine::onBody);
    set(CURLOPT_WRITEDATA, &t);
    set(CURLOPT_HEADERFUNCTION, &Engine::onHeader);
    set(CURLOPT_HEADERDATA, &t);

    const double seconds = r.timeout.count();
    if (std::isfinite(seconds) && seconds > 0) {
      const double ms = std::ceil(seconds * 1000.0);
      set(CURLOPT_TIMEOUT_MS, ms >= static_cast<double>(LONG_MAX) ? LONG_MAX : static_cast<long>(ms));
    }

    // Method and body. POST goes the plain way so that curl turns it into a GET on a 301/302/303,
    // as clients do; other methods are sent as given, with the body when there is one.
    if (r.method == "GET" && !r.body) {
      set(CURLOPT_HTTPGET, 1L);
    } else if (r.method == "HEAD" && !r.body) {
      set(CURLOPT_NOBODY, 1L);
    } else {
      if (r.method != "POST") set(CURLOPT_CUSTOMREQUEST, r.method.c_str());
      if (r.body || r.method == "POST") {  // a bare POST sends an empty body
        set(CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(r.body ? r.body->size() : 0));
        set(CURLOPT_POSTFIELDS, r.body ? r.body->data() : "");
      }
    }

    // Header lines: "Name: value"; an empty value needs "Name;" (curl drops "Name:" as a removal).
    bool hasContentType = false;
    bool hasExpect = false;
    for (const auto& [name, value] : r.headers) {
      hasContentType = hasContentType || equalsIgnoringCase(name, "Content-Type");
      hasExpect = hasExpect || equalsIgnoringCase(name, "Expect");
      const auto line = value.empty() ? name + ";" : name + ": " + value;
      auto* grown = curl_slist_append(t.headers, line.c_str());
      if (grown == nullptr) return false;
      t.headers = grown;
    }
    // Send only the caller's fields: no form content type of curl's own, no "100-continue" wait.
    for (const char* suppressed : {hasContentType ? nullptr : "Content-Type:", hasExpect ? nullptr : "Expect:"}) {
      if (suppressed == nullptr) continue;
      auto* grown = curl_slist_append(t.headers, suppressed);
      if (grown == nullptr) return false;
      t.headers = grown;
    }
    set(CURLOPT_HTTPHEADER, t.headers);
    return ok;
  }

  static HttpResult resultOf(Transfer& t, CURLcode code) {
    if (code == CURLE_OK) {
      long status = 0;
      curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
      return HttpResponse{static_cast<int>(status), std::move(t.responseHeaders), std::move(t.responseBody)};
    }
    std::string message = t.errorText[0] != '\0' ? std::string(t.errorText.data()) : curl_easy_strerror(code);
    return HttpError{kindOf(code), std::move(message)};
  }

  void begin(std::unique_ptr<Transfer> t) {
    if (t->delivery->isCancelled()) return;
    if (!configure(*t) || curl_multi_add_handle(multi_, t->easy) != CURLM_OK) {
      t->delivery->deliver(HttpError{HttpErrorKind::other, "The request could not be set up"});
      return;
    }
    active_.emplace(t->id, std::move(t));
  }

  void finish(std::uint64_t id, CURLcode code) {
    auto it = active_.find(id);
    if (it == active_.end()) return;
    auto t = std::move(it->second);
    active_.erase(it);
    curl_multi_remove_handle(multi_, t->easy);
    t->delivery->deliver(resultOf(*t, code));
  }

  void drop(std::uint64_t id) {
    auto it = active_.find(id);
    if (it == active_.end()) return;
    curl_multi_remove_handle(multi_, it->second->easy);
    active_.erase(it);
  }

  void run() {
    for (;;) {
      std::vector<std::unique_ptr<Transfer>> incoming;
      std::vector<std::uint64_t> aborted;
      {
        std::lock_guard lock(mutex_);
        if (stopping_) break;
        incoming.swap(incoming_);
        aborted.swap(aborted_);
      }
      for (auto& t : incoming) begin(std::move(t));
      for (const auto id : aborted) drop(id);

      int running = 0;
      curl_multi_perform(multi_, &running);
      int queued = 0;
      while (CURLMsg* message = curl_multi_info_read(multi_, &queued)) {
        if (message->msg != CURLMSG_DONE) continue;
        Transfer* t = nullptr;
        curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &t);
        const auto code = message->data.result;  // `message` is invalid once its handle is removed
        if (t != nullptr) finish(t->id, code);
      }
      // Sleeps until a socket is ready, curl's next timer, or a wakeup from start/abort/stop.
      curl_multi_poll(multi_, nullptr, 0, 10'000, nullptr);
    }
    while (!active_.empty()) drop(active_.begin()->first);
  }

  CURLM* multi_ = nullptr;
  std::thread thread_;
  std::atomic<std::uint64_t> nextId_{1};

  std::mutex mutex_;
  std::vector<std::unique_ptr<Transfer>> incoming_;
  std::vector<std::uint64_t> aborted_;
  bool stopping_ = false;

  std::unordered_map<std::uint64_t, std::unique_ptr<Transfer>> active_;  // I/O thread only
};

CurlTransport::CurlTransport() : engine_(std::make_shared<Engine>()) { engine_->launch(); }

CurlTransport::~CurlTransport() { engine_->stop(); }

CurlTransport& CurlTransport::shared() {
  // Never destroyed: work on the background threads (event posts) may still send through it while
  // the process exits, and a destroyed transport would crash them. Its I/O thread is stopped by an
  // exit handler registered after curl (and OpenSSL) registered theirs, so it ends before they
  // clean up; sends after that are queued and never run.
  static CurlTransport* transport = [] {
    auto* made = new CurlTransport;
    std::atexit([] { transport->engine_->stop(); });
    return made;
  }();
  return *transport;
}

Cancellable CurlTransport::send(HttpRequest request, Scheduler& deliverOn, HttpCompletion completion) {
  auto delivery = std::make_shared<HttpDelivery>(deliverOn, std::move(completion));
  if (auto error = checkHttpRequest(request)) {
    delivery->deliver(std::move(*error));
    return Cancellable([delivery] { delivery->cancel(); });
  }
  const auto id = engine_->start(std::move(request), delivery);
  return Cancellable([delivery, engine = std::weak_ptr<Engine>(engine_), id] {
    delivery->cancel();
    if (auto e = engine.lock()) e->abort(id);
  });
}

}  // namespace tivaro::platform
