#include "walk.hpp"

#include <cstdio>
#include <functional>
#include <regex>
#include <system_error>

namespace demo {
namespace {

using namespace tivaro::platform;

// One screen of the walk: how to know it is shown, and what the person does there.
struct Step {
  std::string screen;      // names its PNG: "NN-<screen>.png"
  std::string waitingFor;  // said when it never shows
  std::function<bool(DemoApp&)> shown;
  std::function<bool(DemoApp&)> act;  // false: the screen refused the action
};

std::vector<Step> steps() {
  return {
      {"host-home", "the host's home screen", [](DemoApp& app) { return app.host().exists(byId(kSendMoneyButton)); },
       [](DemoApp& app) { return app.host().tap(byId(kSendMoneyButton)); }},
      {"module-root", "the module's root view", [](DemoApp& app) { return app.host().exists(byId("containerView")); },
       [](DemoApp& app) {
         app.closeModule();
         return true;
       }},
  };
}

std::string numbered(std::size_t index, const std::string& name) {
  char prefix[8];
  std::snprintf(prefix, sizeof(prefix), "%02zu-", index);
  return prefix + name + ".png";
}

// Earlier walks' pictures, so the folder holds exactly this walk's.
void removeOldPictures(const std::filesystem::path& directory) {
  static const std::regex picture(R"(\d\d-[A-Za-z0-9-]+\.png)");
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(directory, error)) {
    if (entry.is_regular_file() && std::regex_match(entry.path().filename().string(), picture)) {
      std::filesystem::remove(entry.path(), error);
    }
  }
}

}  // namespace

WalkReport runWalk(DemoApp& app, const WalkOptions& options, std::ostream& out) {
  WalkReport report;
  std::error_code error;
  std::filesystem::create_directories(options.outputDirectory, error);
  if (error) {
    report.failure = "cannot create " + options.outputDirectory.string() + ": " + error.message();
    return report;
  }
  removeOldPictures(options.outputDirectory);

  app.start();
  for (const auto& step : steps()) {
    if (!app.runUntil([&] { return step.shown(app); }, options.stepTimeoutSeconds)) {
      report.failure = step.waitingFor + " did not show";
      out << "walk: " << report.failure << "; the screen shows:\n" << app.host().dump();
      return report;
    }
    const auto png = options.outputDirectory / numbered(report.screens.size() + 1, step.screen);
    out << "=== " << report.screens.size() + 1 << ". " << step.screen << " ===\n" << app.host().dump();
    if (!app.host().saveSnapshot(png, options.scale)) {
      report.failure = "cannot write " + png.string();
      return report;
    }
    out << "saved " << png.string() << "\n\n";
    report.screens.push_back({step.screen, png});
    if (!step.act(app)) {
      report.failure = "the " + step.screen + " screen refused the next action";
      return report;
    }
  }

  // Back on the host's screen once the module has closed.
  if (!app.runUntil([&] { return !app.isModuleOpen() && app.host().exists(byId(kSendMoneyButton)); },
                    options.stepTimeoutSeconds)) {
    report.failure = "the module did not close";
    return report;
  }
  out << "walk: done, " << report.screens.size() << " screens in " << options.outputDirectory.string() << "\n";
  report.completed = true;
  return report;
}

}  // namespace demo
