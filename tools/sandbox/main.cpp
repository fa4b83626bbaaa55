// The fake platform as a standalone server on 127.0.0.1: `tivaro_sandbox [--port N]`.
// Without a port it picks a free one; the first line printed gives the base URL. It answers
// from the default seeded world.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>

#include "sandbox/platform.hpp"
#include "sandbox/sandbox.hpp"
#include "sandbox/telemetry_routes.hpp"

int main(int argc, char** argv) {
  int port = 0;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--port") == 0 && i + 1 < argc) {
      port = std::atoi(argv[++i]);
    } else {
      std::fprintf(stderr, "usage: %s [--port N]\n", argv[0]);
      return 2;
    }
  }

  // Block the stop signals before any server thread exists, so only sigwait() below sees them.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

  try {
    tivaro::sandbox::FlagStore flags;  // outlives the server that reads it
    tivaro::sandbox::Sandbox sandbox(port);
    tivaro::sandbox::installPlatform(sandbox);  // the REST routes and "/events"
    tivaro::sandbox::addAnalyticsRoutes(sandbox.routes());
    tivaro::sandbox::addFlagRoutes(sandbox.routes(), flags);
    std::printf("tivaro-sandbox listening on %s\n", sandbox.baseUrl().c_str());
    std::fflush(stdout);
    int signal = 0;
    sigwait(&stopSignals, &signal);
    sandbox.stop();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "tivaro-sandbox: %s\n", e.what());
    return 1;
  }
  return 0;
}
