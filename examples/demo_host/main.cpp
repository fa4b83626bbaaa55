// The demo host: embeds the module and shows it working against a platform.
//
//   tivaro_demo_host [--interactive] [--journey N]... [--output DIR] [--platform URL] [--sender ID]
//                    [--language L] [--scale N] [--latency-ms N]
//
// By default it walks every journey, saves a PNG and a text dump per screen in DIR ("demo-output")
// and a page showing them all (DIR/index.html), and says one line per journey; --journey N walks
// journey N only (repeat it for several). Without --platform each journey runs in a process of
// its own beside the others, each with its own fake platform on a free loopback port, whose world
// the journey sets up; the walk's platform answers after 30 ms (--latency-ms 250 for a real
// platform's pace). With --platform the journeys run one after another on that platform's data,
// which may not suit them all. --interactive shows the screens in the terminal instead ("shot"
// saves to DIR), against a platform answering after 250 ms. The host's client credentials come from
// TIVARO_DEMO_CLIENT_ID and TIVARO_DEMO_CLIENT_SECRET (default: the fake platform's);
// TIVARO_DEMO_STEP_TIMEOUT sets the longest wait of the walk for one screen (seconds, default 60).
// (--journey-process: the walk runs this program so for each journey; it then says only the
// journey's line, or where it stopped.)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "demo_app.hpp"
#include "interactive.hpp"
#include "platform/data/print.hpp"
#include "sandbox/fake_platform.hpp"
#include "walk.hpp"
#include "walk_processes.hpp"

namespace {

// Interactively the fake platform answers at about a real platform's pace.
constexpr std::chrono::milliseconds kInteractiveLatency{250};

int usage(const char* program) {
  std::cerr << "usage: " << program
            << " [--interactive] [--journey N]... [--output DIR] [--platform URL] [--sender ID]"
               " [--language en_US|es_MX] [--scale N] [--latency-ms N]\n";
  return 2;
}

std::string environmentOr(const char* name, const char* fallback) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0' ? value : fallback;
}

std::string secondsSince(std::chrono::steady_clock::time_point start) {
  char text[32];
  std::snprintf(text, sizeof(text), "%.1f", std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  return text;
}

int finish(const demo::WalkReport& report, const std::filesystem::path& output,
           std::chrono::steady_clock::time_point started) {
  const auto folder = std::filesystem::absolute(output).lexically_normal();
  if (!report.completed) {
    std::cerr << "demo: the walk stopped (" << report.failure << "); the screens so far and the host's notes ("
              << demo::kWalkLogName << ") are in " << folder.string() << "\n";
    return 1;
  }
  std::cout << "demo: " << report.screens.size() << " screens in " << secondsSince(started)
            << " s; open " << (folder / "index.html").string() << " to look at them\n";
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const auto started = std::chrono::steady_clock::now();
  bool interactive = false;
  bool journeyProcess = false;
  std::filesystem::path output = "demo-output";
  std::optional<std::string> platformURL;
  std::optional<std::chrono::milliseconds> latency;
  demo::DemoOptions options;
  double scale = 2;
  std::vector<int> journeys;
  // What a journey's own process is given besides its journey and folder.
  std::vector<std::string> forwarded;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const bool hasValue = i + 1 < argc;
    if (arg == "--interactive") {
      interactive = true;
    } else if (arg == "--journey-process") {
      journeyProcess = true;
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
      forwarded.insert(forwarded.end(), {arg, argv[i]});
    } else if (arg == "--language" && hasValue) {
      options.language = argv[++i];
      forwarded.insert(forwarded.end(), {arg, argv[i]});
    } else if (arg == "--scale" && hasValue) {
      scale = std::atof(argv[++i]);
      forwarded.insert(forwarded.end(), {arg, argv[i]});
    } else if (arg == "--latency-ms" && hasValue) {
      latency = std::chrono::milliseconds(std::max(0, std::atoi(argv[++i])));
      forwarded.insert(forwarded.end(), {arg, argv[i]});
    } else {
      return usage(argv[0]);
    }
  }
  options.credentials = {environmentOr("TIVARO_DEMO_CLIENT_ID", tivaro::sandbox::kSandboxClientId),
                         environmentOr("TIVARO_DEMO_CLIENT_SECRET", tivaro::sandbox::kSandboxClientSecret)};
  if (journeys.empty()) journeys = demo::journeyNumbers();

  try {
    // Before anything is written into it: the walk stops here when the folder holds a file of a
    // name it writes that no earlier walk wrote.
    if (!interactive) {
      if (const auto refused = demo::prepareWalkFolder(output); !refused.empty()) {
        std::cerr << "demo: " << refused << "\n";
        return 1;
      }
    }
    if (!interactive && !platformURL && journeys.size() > 1) {
      std::error_code error;
      const auto program = std::filesystem::read_symlink("/proc/self/exe", error);
      forwarded.push_back("--journey-process");
      const auto report = demo::walkInProcesses({.program = error ? std::filesystem::path(argv[0]) : program,
                                                 .arguments = forwarded,
                                                 .journeys = journeys,
                                                 .outputDirectory = output,
                                                 .atOnce = std::max(1u, std::thread::hardware_concurrency()),
                                                 .folderReady = true},
                                                std::cout);
      return finish(report, output, started);
    }

    // The walk keeps the host's notes, and what the module prints, in its folder; interactively
    // they show in the terminal.
    std::ofstream log;
    std::mutex logged;  // the module prints from any thread
    if (!interactive) {
      if (!demo::recordWalkFile(output, demo::kWalkLogName)) {
        std::cerr << "demo: cannot record " << demo::kWalkLogName << " in " << (output / demo::kWalkRecordName).string()
                  << "\n";
        return 1;
      }
      log.open(output / demo::kWalkLogName, std::ios::trunc);
      tivaro::platform::setPrintSink([&](std::string_view line) {
        std::lock_guard lock(logged);
        log << "module: " << line << "\n";
      });
    }
    // Standard error again before the log closes.
    struct PrintRestored {
      ~PrintRestored() { tivaro::platform::setPrintSink({}); }
    } printRestored;
    std::ostream& notes = interactive ? std::cout : log;

    std::unique_ptr<tivaro::sandbox::FakePlatform> fake;
    if (!platformURL) {
      fake = std::make_unique<tivaro::sandbox::FakePlatform>();
      tivaro::sandbox::Switches switches;
      switches.latency = latency.value_or(interactive ? kInteractiveLatency : demo::kWalkLatency);
      fake->server.setSwitches(switches);
      // The sender still has to accept the terms, so the walk shows the terms sheet.
      fake->world->access([](tivaro::sandbox::SeedData& data) { data.termsAccepted = false; });
      platformURL = fake->server.baseUrl();
      notes << "demo: the fake platform listens on " << *platformURL << std::endl;
    }
    options.platformURL = *platformURL;

    demo::DemoApp app(options, [&](const std::string& note) {
      std::lock_guard lock(logged);
      notes << note << "\n";
    });
    if (interactive) {
      demo::runInteractive(app, std::cin, std::cout, output);
      return 0;
    }
    const auto report = demo::runWalk(
        app,
        {.outputDirectory = output, .scale = scale, .journeys = journeys, .world = fake ? fake->world : nullptr,
         .folderReady = true},
        std::cout);
    if (journeyProcess) return report.completed ? 0 : 1;
    return finish(report, output, started);
  } catch (const std::exception& e) {
    std::cerr << "demo: " << e.what() << "\n";
    return 1;
  }
}
