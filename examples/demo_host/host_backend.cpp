/*
 * Sends JSON POST requests to the platform one at a time on a worker thread started by the
 * constructor. post queues a task under the mutex and wakes the worker. work takes tasks in order
 * and runs each outside the lock, so every callback runs on the worker thread with the Answer that
 * send built. stop sets the stopping flag, drops queued tasks and joins the worker.
 */
#include "host_backend.hpp"

#include <curl/curl.h>

#include <memory>
#include <utility>

namespace demo {
namespace {

// This is libcurl's write callback. It appends each chunk to the std::string given as WRITEDATA
// and returns the full byte count; returning less would make curl end the transfer with an error.
std::size_t collect(char* data, std::size_t size, std::size_t count, void* into) {
  static_cast<std::string*>(into)->append(data, size * count);
  return size * count;
}

}  // namespace

// thread_ is declared last, so the worker starts only after the mutex, queue and flag it uses have
// been constructed.
HostBackend::HostBackend(std::string platformURL, HostCredentials credentials)
    : platformURL_(std::move(platformURL)), credentials_(std::move(credentials)), thread_([this] { work(); }) {}

HostBackend::~HostBackend() { stop(); }

void HostBackend::stop() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    // Queued tasks are discarded here, so their done callbacks are never called. Only a task that
    // is already running finishes.
    tasks_.clear();
  }
  wake_.notify_all();
  // After the first join the thread is no longer joinable, so a repeated call only sets the flag
  // again.
  if (thread_.joinable()) thread_.join();
}

void HostBackend::post(std::string path, nlohmann::json body, Callback done) {
  {
    std::lock_guard lock(mutex_);
    // Once stopping, a request is dropped without calling done.
    if (stopping_) return;
    tasks_.push_back([this, path = std::move(path), body = std::move(body), done = std::move(done)] {
      done(send(path, body));
    });
  }
  wake_.notify_all();
}

void HostBackend::work() {
  for (;;) {
    std::function<void()> task;
    {
      std::unique_lock lock(mutex_);
      // The predicate is re-checked after every wake-up, and stopping takes precedence over queued
      // work.
      wake_.wait(lock, [this] { return stopping_ || !tasks_.empty(); });
      if (stopping_) return;
      task = std::move(tasks_.front());
      tasks_.pop_front();
    }
    // The task runs outside the lock, so post can queue more requests while one is in flight.
    task();
  }
}

HostBackend::Answer HostBackend::send(const std::string& path, const nlohmann::json& body) const {
  Answer answer;
  std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), curl_easy_cleanup);
  if (!curl) {
    answer.transportError = "cannot start an HTTP request";
    return answer;
  }
  const std::string url = platformURL_ + path;
  const std::string payload = body.dump();
  std::string received;
  curl_slist* headers = nullptr;
  headers = curl_slist_append(headers, "Content-Type: application/json");
  headers = curl_slist_append(headers, ("X-Client-Id: " + credentials_.clientId).c_str());
  headers = curl_slist_append(headers, ("X-Client-Secret: " + credentials_.clientSecret).c_str());
  curl_easy_setopt(curl.get(), CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl.get(), CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl.get(), CURLOPT_HTTPHEADER, headers);
  curl_easy_setopt(curl.get(), CURLOPT_POSTFIELDS, payload.c_str());
  curl_easy_setopt(curl.get(), CURLOPT_POSTFIELDSIZE, static_cast<long>(payload.size()));
  curl_easy_setopt(curl.get(), CURLOPT_WRITEFUNCTION, collect);
  curl_easy_setopt(curl.get(), CURLOPT_WRITEDATA, &received);
  // A request lasting over 30 seconds fails with a curl error, which becomes a transportError with
  // status 0.
  curl_easy_setopt(curl.get(), CURLOPT_TIMEOUT, 30L);
  // This stops curl from using signals, which it needs when running on a thread other than the
  // main one.
  curl_easy_setopt(curl.get(), CURLOPT_NOSIGNAL, 1L);
  const CURLcode code = curl_easy_perform(curl.get());
  curl_slist_free_all(headers);
  // Only transport failures give status 0. An HTTP error such as 404 still sets status and keeps
  // any JSON body.
  if (code != CURLE_OK) {
    answer.transportError = curl_easy_strerror(code);
    return answer;
  }
  long status = 0;
  curl_easy_getinfo(curl.get(), CURLINFO_RESPONSE_CODE, &status);
  answer.status = static_cast<int>(status);
  auto parsed = nlohmann::json::parse(received, nullptr, false);
  // A body that is not JSON leaves body null instead of failing the answer.
  if (!parsed.is_discarded()) answer.body = std::move(parsed);
  return answer;
}

}  // namespace demo
