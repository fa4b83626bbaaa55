#include "platform/data/print.hpp"

#include <cstdio>
#include <exception>
#include <mutex>
#include <string>
#include <utility>

namespace tivaro::platform {
namespace {
std::mutex& sinkMutex() {
  static std::mutex& m = *new std::mutex();  // never destroyed: printing may happen during exit
  return m;
}
PrintSink& currentSink() {
  static PrintSink& sink = *new PrintSink();
  return sink;
}
PrintSink exchangeSink(PrintSink sink) {
  std::lock_guard lock(sinkMutex());
  std::swap(currentSink(), sink);
  return sink;
}
void writeLine(std::string_view line) {
  // One write per line so lines from different threads do not interleave.
  std::string out;
  out.reserve(line.size() + 1);
  out.append(line);
  out.push_back('\n');
  std::fwrite(out.data(), 1, out.size(), stderr);
}
}  // namespace

void print(std::string_view line) {
  PrintSink sink;
  {
    std::lock_guard lock(sinkMutex());
    sink = currentSink();
  }
  if (sink) {
    sink(line);
    return;
  }
  writeLine(line);
}

void setPrintSink(PrintSink sink) { exchangeSink(std::move(sink)); }

void fatalStop(std::string_view message) {
  // Straight to standard error (not the sink): the message must survive whatever a test installed.
  writeLine(message);
  std::fflush(stderr);
  std::terminate();
}

struct PrintCapture::State {
  mutable std::mutex mutex;
  std::vector<std::string> lines;
  PrintSink previous;
};

PrintCapture::PrintCapture() : state_(std::make_shared<State>()) {
  state_->previous = exchangeSink([state = state_](std::string_view line) {
    std::lock_guard lock(state->mutex);
    state->lines.emplace_back(line);
  });
}

// Restores the sink that was there before, so captures nest.
PrintCapture::~PrintCapture() { setPrintSink(std::move(state_->previous)); }

std::vector<std::string> PrintCapture::lines() const {
  std::lock_guard lock(state_->mutex);
  return state_->lines;
}

}  // namespace tivaro::platform
