// The demo host: embeds the module and shows it working against a platform.
//
//   tivaro_demo_host [--interactive] [--journey N]... [--output DIR] [--platform URL] [--sender ID]
//                    [--language L] [--scale N]
//
// By default it walks every journey and saves a PNG and a text dump per screen in DIR
// ("demo-output"); --journey N walks journey N only (repeat it for several);
// --interactive shows the screens in the terminal instead ("shot" saves to DIR). Without
// --platform the demo starts the fake platform in this process on a free loopback port, and
// each journey sets up its world (with --platform the journeys run on that platform's data,
// which may not suit them all). The host's client credentials come from
// TIVARO_DEMO_CLIENT_ID and TIVARO_DEMO_CLIENT_SECRET (default: the fake platform's).
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "demo_app.hpp"
#include "interactive.hpp"
#include "sandbox/fake_platform.hpp"
#include "walk.hpp"

namespace {

int usage(const char* program) {
  std::cerr << "usage: " << program
            << " [--interactive] [--journey N]... [--output DIR] [--platform URL] [--sender ID] [--language en_US|es_MX] [--scale N]\n";
  return 2;
}

std::string environmentOr(const char* name, const char* fallback) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0' ? value : fallback;
}

}  // namespace

int main(int argc, char** argv) {
  bool interactive = false;
  std::filesystem::path output = "demo-output";
  std::optional<std::string> platformURL;
  demo::DemoOptions options;
  double scale = 2;
  std::vector<int> journeys;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const bool hasValue = i + 1 < argc;
    if (arg == "--interactive") {
      interactive = true;
    } else if (arg == "--journey" && hasValue) {
      const int journey = std::atoi(argv[++i]);
      if (demo::journeyTitle(journey).empty()) {
        std::cerr << "demo: there is no journey " << argv[i] << "; the journeys are";
        for (int n : demo::journeyNumbers()) std::cerr << " " << n;
        std::cerr << "\n";
        return 2;
      }
      journeys.push_back(journey);
    } else if (arg == "--output" && hasValue) {
      output = argv[++i];
    } else if (arg == "--platform" && hasValue) {
      platformURL = argv[++i];
    } else if (arg == "--sender" && hasValue) {
      options.senderId = argv[++i];
    } else if (arg == "--language" && hasValue) {
      options.language = argv[++i];
    } else if (arg == "--scale" && hasValue) {
      scale = std::atof(argv[++i]);
    } else {
      return usage(argv[0]);
    }
  }
  options.credentials = {environmentOr("TIVARO_DEMO_CLIENT_ID", tivaro::sandbox::kSandboxClientId),
                         environmentOr("TIVARO_DEMO_CLIENT_SECRET", tivaro::sandbox::kSandboxClientSecret)};

  try {
    std::unique_ptr<tivaro::sandbox::FakePlatform> fake;
    if (!platformURL) {
      fake = std::make_unique<tivaro::sandbox::FakePlatform>();
      // A little latency, so the module's loading states can be seen.
      tivaro::sandbox::Switches switches;
      switches.latency = std::chrono::milliseconds(250);
      fake->server.setSwitches(switches);
      // The sender still has to accept the terms, so the walk shows the terms sheet.
      fake->world->access([](tivaro::sandbox::SeedData& data) { data.termsAccepted = false; });
      platformURL = fake->server.baseUrl();
      std::cout << "demo: the fake platform listens on " << *platformURL << "\n";
    }
    options.platformURL = *platformURL;

    demo::DemoApp app(options, [](const std::string& note) { std::cout << note << "\n"; });
    if (interactive) {
      demo::runInteractive(app, std::cin, std::cout, output);
      return 0;
    }
    const auto report = demo::runWalk(
        app, {.outputDirectory = output, .scale = scale, .journeys = journeys, .world = fake ? fake->world : nullptr},
        std::cout);
    if (!report.completed) {
      std::cerr << "demo: the walk stopped: " << report.failure << "\n";
      return 1;
    }
    std::cout << "demo: " << report.screens.size() << " screens (a PNG and a text dump each) in "
              << std::filesystem::absolute(output).lexically_normal().string() << "\n";
    return 0;
  } catch (const std::exception& e) {
    std::cerr << "demo: " << e.what() << "\n";
    return 1;
  }
}
