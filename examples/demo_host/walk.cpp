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
  bool optional = false;  // passed by when a later screen shows first (a platform that answers at once)
  bool picture = true;    // false for a screen the walk has already saved
};

bool shows(DemoApp& app, const std::string& id) { return app.host().exists(byId(id)); }

// The module's loading state: its root view with nothing to read yet.
bool moduleLoading(DemoApp& app) {
  auto root = app.host().find(byId("containerView"));
  return root.exists() && root.findAll(byKind(NodeKind::text)).empty();
}

// A seeded recipient, and the search that finds only her.
constexpr const char* kSeededRecipientRow = "Mar\u00EDa L\u00F3pez Garc\u00EDa";
constexpr const char* kOtherRecipientRow = "Jos\u00E9 P\u00E9rez ";
constexpr const char* kRecipientSearch = "mar";

// The recipient list with the seeded recipients loaded.
bool recipientListLoaded(DemoApp& app) {
  return shows(app, "recipientListView") && app.host().exists(byText(kSeededRecipientRow));
}

// One of the module's first screens, with no terms sheet over it.
bool moduleRoot(DemoApp& app) {
  return !shows(app, "termsAcceptButton") &&
         (shows(app, "homePlaceholder") || recipientListLoaded(app) || shows(app, "startTransferPlaceholder"));
}

bool searchRecipients(DemoApp& app, const std::string& text) {
  auto field = app.host().find(byId("recipientListRecipientSearchTextField")).find(byKind(NodeKind::textField));
  return field.exists() && field.type(text);
}

bool tap(DemoApp& app, const std::string& id) { return app.host().tap(byId(id)); }

std::vector<Step> steps() {
  return {
      {.screen = "host-home",
       .waitingFor = "the host's home screen",
       .shown = [](DemoApp& app) { return shows(app, kSendMoneyButton); },
       .act = [](DemoApp& app) { return tap(app, kSendMoneyButton); }},
      {.screen = "loading",
       .waitingFor = "the module loading the sender",
       .shown = moduleLoading,
       .act = [](DemoApp&) { return true; },
       .optional = true},
      {.screen = "terms",
       .waitingFor = "the terms sheet",
       .shown = [](DemoApp& app) { return shows(app, "termsAcceptButton"); },
       .act = [](DemoApp& app) { return tap(app, "termsAcceptButton"); },
       .optional = true},
      {.screen = "root-screen",
       .waitingFor = "the module's first screen",
       .shown = moduleRoot,
       .act = [](DemoApp& app) { return searchRecipients(app, kRecipientSearch); }},
      {.screen = "recipient-search",
       .waitingFor = "the recipient list filtered by a search",
       .shown = [](DemoApp& app) { return recipientListLoaded(app) && !app.host().exists(byText(kOtherRecipientRow)); },
       .act = [](DemoApp& app) { return tap(app, "rootBackButton"); }},
      {.screen = "host-home",
       .waitingFor = "the host's home screen after the module closed",
       .shown = [](DemoApp& app) { return !app.isModuleOpen() && shows(app, kLatestTransferButton); },
       .act = [](DemoApp& app) { return tap(app, kLatestTransferButton); },
       .picture = false},
      {.screen = "transfer-details",
       .waitingFor = "the transfer's details",
       .shown = [](DemoApp& app) { return shows(app, "transferDetailsPlaceholder"); },
       .act =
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
  const auto walk = steps();
  for (std::size_t i = 0; i < walk.size(); ++i) {
    const auto& step = walk[i];
    // An optional screen waits together with the screens up to the next one that must show.
    auto laterShows = [&] {
      for (std::size_t j = i + 1; j < walk.size() && walk[j - 1].optional; ++j) {
        if (walk[j].shown(app)) return true;
      }
      return false;
    };
    if (!app.runUntil([&] { return step.shown(app) || (step.optional && laterShows()); }, options.stepTimeoutSeconds)) {
      report.failure = step.waitingFor + " did not show";
      out << "walk: " << report.failure << "; the screen shows:\n" << app.host().dump();
      return report;
    }
    if (!step.shown(app)) {
      out << "walk: passed by " << step.waitingFor << "\n";
      continue;
    }
    if (!step.picture) {
      if (!step.act(app)) {
        report.failure = "the " + step.screen + " screen refused the next action";
        return report;
      }
      continue;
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
  if (!app.runUntil([&] { return !app.isModuleOpen() && shows(app, kSendMoneyButton); },
                    options.stepTimeoutSeconds)) {
    report.failure = "the module did not close";
    return report;
  }
  // The module may still be loading what the last screen asked for; let that finish, so nothing
  // is left in flight when the host goes away.
  app.runFor(1.0);
  out << "walk: done, " << report.screens.size() << " screens in " << options.outputDirectory.string() << "\n";
  report.completed = true;
  return report;
}

}  // namespace demo
