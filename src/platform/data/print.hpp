#pragma once
// The module "only prints" many failures (event logging, resources, telemetry). They all go
// through print(), which writes a line to standard error unless a test or host installs a sink.
// fatalStop() is for the few errors the module treats as programming faults: print, then terminate.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tivaro::platform {

using PrintSink = std::function<void(std::string_view line)>;

void print(std::string_view line);

// Installs a sink for print(); an empty function restores standard error. Thread-safe.
void setPrintSink(PrintSink sink);

[[noreturn]] void fatalStop(std::string_view message);

// Captures printed lines for the lifetime of the object (tests assert the exact lines); the sink
// in place before is restored on destruction.
class PrintCapture {
 public:
  PrintCapture();
  ~PrintCapture();
  PrintCapture(const PrintCapture&) = delete;
  PrintCapture& operator=(const PrintCapture&) = delete;
  std::vector<std::string> lines() const;

 private:
  struct State;
  std::shared_ptr<State> state_;
};

}  // namespace tivaro::platform
