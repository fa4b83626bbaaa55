// The fake platform as a standalone server on 127.0.0.1:
//   tivaro_sandbox [--port N] [--latency-ms N] [--fault 5xx|malformed|drop] [--fault-status N]
//                  [--fault-path PREFIX] [--terms-pending] [--kyc-required] [--no-recipients] [--gzip]
//                  [--flag KEY=on|off]...
// Without a port it picks a free one; the first line printed gives the base URL. It answers
// from the default seeded world, whose sender has accepted the terms unless --terms-pending and
// has recipients unless --no-recipients (then the module opens on the start-transfer screen);
// with --kyc-required the sender must verify their identity before a transfer goes on;
// latency and faults hit the paths under PREFIX ("/v1/"). Each --flag sets a feature flag for
// every sender.
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>
#include <utility>
#include <vector>

#include "sandbox/fake_platform.hpp"

namespace {

int usage(const char* program) {
  std::fprintf(stderr,
               "usage: %s [--port N] [--latency-ms N] [--fault 5xx|malformed|drop] [--fault-status N] "
               "[--fault-path PREFIX] [--terms-pending] [--kyc-required] [--no-recipients] [--gzip] "
               "[--flag KEY=on|off]...\n",
               program);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  int port = 0;
  tivaro::sandbox::Switches switches;
  bool termsPending = false;
  bool noRecipients = false;
  bool kycRequired = false;
  std::vector<std::pair<std::string, bool>> flags;
  for (int i = 1; i < argc; ++i) {
    const bool hasValue = i + 1 < argc;
    if (std::strcmp(argv[i], "--port") == 0 && hasValue) {
      port = std::atoi(argv[++i]);
    } else if (std::strcmp(argv[i], "--latency-ms") == 0 && hasValue) {
      switches.latency = std::chrono::milliseconds(std::atoi(argv[++i]));
    } else if (std::strcmp(argv[i], "--fault") == 0 && hasValue) {
      const std::string fault = argv[++i];
      if (fault == "5xx") {
        switches.fault = tivaro::sandbox::Fault::serverError;
      } else if (fault == "malformed") {
        switches.fault = tivaro::sandbox::Fault::malformedBody;
      } else if (fault == "drop") {
        switches.fault = tivaro::sandbox::Fault::dropConnection;
      } else {
        return usage(argv[0]);
      }
    } else if (std::strcmp(argv[i], "--fault-status") == 0 && hasValue) {
      switches.faultStatus = std::atoi(argv[++i]);
    } else if (std::strcmp(argv[i], "--fault-path") == 0 && hasValue) {
      switches.pathPrefix = argv[++i];
    } else if (std::strcmp(argv[i], "--terms-pending") == 0) {
      termsPending = true;
    } else if (std::strcmp(argv[i], "--kyc-required") == 0) {
      kycRequired = true;
    } else if (std::strcmp(argv[i], "--no-recipients") == 0) {
      noRecipients = true;
    } else if (std::strcmp(argv[i], "--gzip") == 0) {
      switches.gzip = true;
    } else if (std::strcmp(argv[i], "--flag") == 0 && hasValue) {
      const std::string setting = argv[++i];
      const auto equals = setting.find('=');
      if (equals == std::string::npos || equals == 0) return usage(argv[0]);
      const std::string value = setting.substr(equals + 1);
      if (value != "on" && value != "off") return usage(argv[0]);
      flags.emplace_back(setting.substr(0, equals), value == "on");
    } else {
      return usage(argv[0]);
    }
  }

  // Block the stop signals before any server thread exists, so only sigwait() below sees them.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

  try {
    tivaro::sandbox::FakePlatform platform(port);
    platform.server.setSwitches(switches);
    for (const auto& [key, on] : flags) platform.flags.set(key, on);
    if (termsPending) platform.world->access([](tivaro::sandbox::SeedData& data) { data.termsAccepted = false; });
    if (kycRequired) {
      platform.world->access([](tivaro::sandbox::SeedData& data) { data.sender["kycStatus"] = "ID_REQUIRED"; });
    }
    if (noRecipients) platform.world->access([](tivaro::sandbox::SeedData& data) { data.recipients.clear(); });
    std::printf("tivaro-sandbox listening on %s\n", platform.server.baseUrl().c_str());
    std::fflush(stdout);
    int signal = 0;
    sigwait(&stopSignals, &signal);
    platform.server.stop();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "tivaro-sandbox: %s\n", e.what());
    return 1;
  }
  return 0;
}
