/*
 * Each line goes to the sink set by setPrintSink, or to stderr with a newline when none is set.
 * PrintCapture installs a sink that stores lines and clears it when destroyed; fatalStop always
 * writes to stderr and ends the process.
 */
#include "platform/print.hpp"

#include <cstdio>
#include <exception>
#include <mutex>

namespace tivaro::platform {
namespace {
std::mutex& sinkMutex() {
  static std::mutex m;
  return m;
}
PrintSink& currentSink() {
  static PrintSink sink;
  return sink;
}
}  // namespace

void print(std::string_view line) {
  PrintSink sink;
  {
    std::lock_guard lock(sinkMutex());
    // The sink is copied under the lock and called outside it, so a sink may itself call print or
    // setPrintSink without deadlocking.
    sink = currentSink();
  }
  if (sink) {
    sink(line);
    return;
  }
  std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
}

void setPrintSink(PrintSink sink) {
  std::lock_guard lock(sinkMutex());
  currentSink() = std::move(sink);
}

void fatalStop(std::string_view message) {
  std::fprintf(stderr, "%.*s\n", static_cast<int>(message.size()), message.data());
  std::fflush(stderr);
  std::terminate();
}

struct PrintCapture::State {
  mutable std::mutex mutex;
  std::vector<std::string> lines;
};

PrintCapture::PrintCapture() : state_(std::make_shared<State>()) {
  // Capturing the shared state keeps it alive for a print that copied this sink before the capture
  // was destroyed.
  setPrintSink([state = state_](std::string_view line) {
    std::lock_guard lock(state->mutex);
    state->lines.emplace_back(line);
  });
}

// Resets to no sink, which also drops any sink set after this capture.
PrintCapture::~PrintCapture() { setPrintSink({}); }

std::vector<std::string> PrintCapture::lines() const {
  std::lock_guard lock(state_->mutex);
  return state_->lines;
}

}  // namespace tivaro::platform
