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

// The module's home screen with the sender's transfers loaded, no terms sheet over it.
bool homeLoaded(DemoApp& app) {
  return !shows(app, "termsAcceptButton") && shows(app, "startATransferButton") &&
         shows(app, "transferHistoryButton") && app.host().find(byId("transferHistoryButton")).hittable();
}

// A seeded recipient, and the search that finds only her.
constexpr const char* kSeededRecipientRow = "Mar\u00EDa L\u00F3pez Garc\u00EDa";
constexpr const char* kOtherRecipientRow = "Jos\u00E9 P\u00E9rez ";
constexpr const char* kRecipientSearch = "mar";

// The recipient list with the seeded recipients loaded.
bool recipientListLoaded(DemoApp& app) {
  return shows(app, "recipientListView") && app.host().exists(byText(kSeededRecipientRow));
}

// The seeded recipient's profile, and her bank account's row.
constexpr const char* kSeededBankAccountRow = "recipientProfileAccount-acc-1101";
bool profileShown(DemoApp& app) { return shows(app, "recipientProfileView") && shows(app, kSeededBankAccountRow); }

bool searchRecipients(DemoApp& app, const std::string& text) {
  auto field = app.host().find(byId("recipientListRecipientSearchTextField")).find(byKind(NodeKind::textField));
  return field.exists() && field.type(text);
}

bool tap(DemoApp& app, const std::string& id) { return app.host().tap(byId(id)); }

// Seeded transfers: the newest pending one and the newest of the history.
constexpr const char* kFirstPendingTransfer = "trf-5006";
constexpr const char* kFirstHistoryTransfer = "trf-5004";

// A transfer list showing the row of `transferId`.
bool transferListShows(DemoApp& app, const std::string& transferId) {
  return shows(app, "transferListView") && shows(app, "transferRow-" + transferId);
}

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
       .act = [](DemoApp& app) { return tap(app, "termsCheckbox") && tap(app, "termsAcceptButton"); },
       .optional = true},
      {.screen = "home",
       .waitingFor = "the module's home screen",
       .shown = homeLoaded,
       .act = [](DemoApp& app) { return tap(app, "pendingTransfersButton"); }},
      {.screen = "pending-transfers",
       .waitingFor = "the pending transfers",
       .shown = [](DemoApp& app) { return transferListShows(app, kFirstPendingTransfer); },
       .act = [](DemoApp& app) { return tap(app, std::string("transferRow-") + kFirstPendingTransfer); }},
      {.screen = "transfer",
       .waitingFor = "the pending transfer's status",
       .shown = [](DemoApp& app) { return shows(app, "transferStatusBadge"); },
       .act = [](DemoApp& app) { return tap(app, "transferStatusBackButton"); }},
      {.screen = "pending-transfers",
       .waitingFor = "the pending transfers again",
       .shown = [](DemoApp& app) { return transferListShows(app, kFirstPendingTransfer); },
       .act = [](DemoApp& app) { return tap(app, "transferListBackButton"); },
       .picture = false},
      {.screen = "home",
       .waitingFor = "the home screen after the pending transfers",
       .shown = homeLoaded,
       .act = [](DemoApp& app) { return tap(app, "transferHistoryButton"); },
       .picture = false},
      {.screen = "transfer-history",
       .waitingFor = "the transfer history",
       .shown = [](DemoApp& app) { return transferListShows(app, kFirstHistoryTransfer); },
       .act = [](DemoApp& app) { return tap(app, "transferListBackButton"); }},
      {.screen = "home",
       .waitingFor = "the home screen after the transfer history",
       .shown = homeLoaded,
       .act = [](DemoApp& app) { return tap(app, "recipientsButton"); },
       .picture = false},
      {.screen = "recipient-list",
       .waitingFor = "the recipient list",
       .shown = recipientListLoaded,
       .act = [](DemoApp& app) { return searchRecipients(app, kRecipientSearch); }},
      {.screen = "recipient-search",
       .waitingFor = "the recipient list filtered by a search",
       .shown = [](DemoApp& app) { return recipientListLoaded(app) && !app.host().exists(byText(kOtherRecipientRow)); },
       .act = [](DemoApp& app) { return app.host().tap(byText(kSeededRecipientRow)); }},
      {.screen = "recipient-profile",
       .waitingFor = "the seeded recipient's profile",
       .shown = [](DemoApp& app) { return profileShown(app) && !shows(app, "deliveryMethodSheet"); },
       .act = [](DemoApp& app) { return tap(app, kSeededBankAccountRow); }},
      {.screen = "delivery-method-sheet",
       .waitingFor = "the bank account's sheet",
       .shown = [](DemoApp& app) { return shows(app, "deliveryMethodSheet"); },
       .act = [](DemoApp& app) { return app.host().swipeDownSheet(); }},
      {.screen = "recipient-profile",
       .waitingFor = "the profile once the sheet is dragged away",
       .shown = [](DemoApp& app) { return profileShown(app) && !shows(app, "deliveryMethodSheet"); },
       .act = [](DemoApp& app) { return tap(app, "recipientProfileButtonBack"); },
       .picture = false},
      {.screen = "recipient-search",
       .waitingFor = "the recipient list after the profile",
       .shown = [](DemoApp& app) { return recipientListLoaded(app) && !shows(app, "recipientProfileView"); },
       .act = [](DemoApp& app) { return tap(app, "recipientListBackButton"); },
       .picture = false},
      {.screen = "home",
       .waitingFor = "the home screen again",
       .shown = homeLoaded,
       .act = [](DemoApp& app) { return tap(app, "rootBackButton"); },
       .picture = false},
      {.screen = "host-home",
       .waitingFor = "the host's home screen after the module closed",
       .shown = [](DemoApp& app) { return !app.isModuleOpen() && shows(app, kLatestTransferButton); },
       .act = [](DemoApp& app) { return tap(app, kLatestTransferButton); },
       .picture = false},
      {.screen = "transfer-details",
       .waitingFor = "the transfer's details",
       .shown = [](DemoApp& app) { return shows(app, "detailsOfTransferViewReceiptButton"); },
       .act = [](DemoApp& app) { return tap(app, "detailsOfTransferViewBackButton"); }},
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
