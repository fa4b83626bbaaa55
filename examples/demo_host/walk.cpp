#include "walk.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <set>
#include <string_view>
#include <system_error>
#include <utility>

#include "sandbox/world.hpp"
#include "walk_page.hpp"
#include "walk_steps.hpp"

namespace demo {

using namespace tivaro::platform;

bool shows(DemoApp& app, const std::string& id) { return app.host().exists(byId(id)); }

bool showsText(DemoApp& app, const std::string& text) { return app.host().exists(byText(text)); }

bool tap(DemoApp& app, const std::string& id) { return shows(app, id) && app.host().tap(byId(id)); }

bool tapText(DemoApp& app, const std::string& text) { return showsText(app, text) && app.host().tap(byText(text)); }

namespace {

// The text field identified by `id`, or the first one inside it.
std::optional<NodeHandle> textField(DemoApp& app, const std::string& id) {
  auto node = app.host().find(byId(id));
  if (!node.exists()) return std::nullopt;
  constexpr NodeKind kEditable[] = {NodeKind::textField, NodeKind::secureField, NodeKind::platformTextField};
  for (auto kind : kEditable) {
    if (node.kind() == kind) return node;
  }
  for (auto kind : kEditable) {
    auto inner = node.find(byKind(kind));
    if (inner.exists()) return inner;
  }
  return std::nullopt;
}

}  // namespace

bool typeInto(DemoApp& app, const std::string& id, const std::string& text) {
  auto field = textField(app, id);
  return field && field->type(text);
}

bool replaceText(DemoApp& app, const std::string& id, const std::string& text) {
  auto field = textField(app, id);
  if (!field) return false;
  const auto current = field->text();
  if (current == text) return true;
  if (!current.empty() && !field->replace({0, tivaro::platform::utf16Length(current)}, "")) return false;
  return field->type(text);
}

StepOutcome awaitStep(DemoApp& app, const std::vector<Step>& steps, std::size_t i, double seconds) {
  const auto& step = steps[i];
  // An optional screen waits together with the screens up to the next one that must show.
  auto laterShows = [&] {
    for (std::size_t j = i + 1; j < steps.size() && steps[j - 1].optional; ++j) {
      if (steps[j].shown(app)) return true;
    }
    return false;
  };
  // An optional last step is passed by once the module has closed.
  auto passedBy = [&] { return step.optional && (laterShows() || (i + 1 == steps.size() && !app.isModuleOpen())); };
  app.setClockSpeed(step.clockSpeed);
  const bool reached = app.runUntil([&] { return step.shown(app) || passedBy(); }, seconds);
  app.setClockSpeed(1);
  if (!reached) return StepOutcome::missing;
  return step.shown(app) ? StepOutcome::shown : StepOutcome::passedBy;
}

std::size_t actAt(DemoApp& app, const Step& step, double seconds) {
  for (std::size_t a = 0; a < step.act.size(); ++a) {
    if (!app.runUntil([&] { return step.act[a](app); }, seconds)) return a + 1;
  }
  return 0;
}

double stepTimeoutSetting() {
  constexpr double kMinute = 60;
  const char* setting = std::getenv("TIVARO_DEMO_STEP_TIMEOUT");
  if (setting == nullptr || *setting == '\0') return kMinute;
  char* end = nullptr;
  const double seconds = std::strtod(setting, &end);
  return *end == '\0' && std::isfinite(seconds) && seconds > 0 ? seconds : kMinute;
}

std::string screenFileName(std::size_t index, int journey, const std::string& screen, const char* extension) {
  char prefix[32];
  std::snprintf(prefix, sizeof(prefix), "%03zu-j%d-", index, journey);
  return prefix + screen + extension;
}

namespace {

bool isJourneyFolderName(const std::string& name) {
  const std::string_view prefix = kJourneyFolderPrefix;
  return name.size() > prefix.size() && name.starts_with(prefix) &&
         std::all_of(name.begin() + prefix.size(), name.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A name the walk writes in its output folder. Only such plain names are taken from the record, so
// a record that says more can neither reach outside the folder nor name the user's own files.
bool isOwnWalkName(const std::string& name) {
  static const std::regex screenFile(R"(\d{3,}-j\d+-[A-Za-z0-9-]+\.(png|txt))");
  return name == kWalkPageName || name == kWalkLogName || isJourneyFolderName(name) ||
         std::regex_match(name, screenFile);
}

}  // namespace

std::string prepareWalkFolder(const std::filesystem::path& directory) {
  namespace fs = std::filesystem;
  std::error_code error;
  fs::create_directories(directory, error);
  if (error) return "cannot create " + directory.string() + ": " + error.message();

  const auto record = directory / kWalkRecordName;
  std::set<std::string> recorded;
  if (const auto status = fs::symlink_status(record, error); fs::exists(status)) {
    if (!fs::is_regular_file(status)) {
      return record.string() + " is no record of a demo walk; choose another --output folder";
    }
    std::ifstream file(record);
    for (std::string name; std::getline(file, name);) {
      if (isOwnWalkName(name)) recorded.insert(name);
    }
  }
  // Everything is checked before anything is removed. A folder where the walk writes a file is
  // not the walk's, whatever the record says.
  std::vector<fs::path> earlier;
  for (fs::directory_iterator it(directory, error), end; !error && it != end; it.increment(error)) {
    const auto name = it->path().filename().string();
    if (!isOwnWalkName(name)) continue;
    const bool folder = fs::is_directory(it->symlink_status(error));
    if (!recorded.contains(name) || (folder && !isJourneyFolderName(name))) {
      return it->path().string() + " was not written by a demo walk, and the walk will not overwrite it; " +
             "choose another --output folder";
    }
    earlier.push_back(it->path());
  }
  if (error) return "cannot read " + directory.string() + ": " + error.message();
  for (const auto& path : earlier) {
    // A link is removed itself, and remove_all does not follow the links inside a folder.
    if (fs::is_directory(fs::symlink_status(path, error))) {
      fs::remove_all(path, error);
    } else {
      fs::remove(path, error);
    }
    if (error) return "cannot remove " + path.string() + ": " + error.message();
  }
  // Only now, so that what could not be removed stays recorded.
  const int fd = open(record.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0 || close(fd) != 0) return "cannot write " + record.string();
  return {};
}

bool recordWalkFile(const std::filesystem::path& directory, const std::string& name) {
  if (!isOwnWalkName(name)) return false;
  const auto record = directory / kWalkRecordName;
  const int fd = open(record.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  const std::string line = name + "\n";
  const bool written = write(fd, line.data(), line.size()) == static_cast<ssize_t>(line.size());
  return close(fd) == 0 && written;
}

namespace {

class Walker {
 public:
  Walker(DemoApp& app, const WalkOptions& options, std::ostream& out, WalkReport& report)
      : app_(app), options_(options), out_(out), report_(report) {}

  bool walk(int number, const Journey& journey) {
    const auto started = std::chrono::steady_clock::now();
    const auto screensBefore = report_.screens.size();
    journey_ = number;
    if (options_.world) {
      auto seed = tivaro::sandbox::defaultSeed();
      // A card page has the card the moment the walk looks: the walk types none in, and would
      // only wait for the page's polls.
      seed.cardSessionPollsBeforeCard = 0;
      if (journey.world) journey.world(seed);
      options_.world->reseed(std::move(seed));
    }
    app_.setLook(journey.look);
    if (!walkSteps(number, journey.steps)) return false;
    out_ << "journey " << number << ": " << report_.screens.size() - screensBefore << " screens in "
         << secondsSince(started) << " s (" << journey.title << ")" << std::endl;
    return true;
  }

 private:
  bool walkSteps(int number, const std::vector<Step>& steps) {
    for (std::size_t i = 0; i < steps.size(); ++i) {
      const auto& step = steps[i];
      const auto outcome = awaitStep(app_, steps, i, options_.stepTimeoutSeconds);
      if (outcome == StepOutcome::missing) return fail(step.waitingFor + " did not show", true);
      if (outcome == StepOutcome::passedBy) continue;
      if (step.picture && !save(number, step.screen)) return false;
      if (const auto refused = actAt(app_, step, options_.stepTimeoutSeconds)) {
        return fail("the " + step.screen + " screen refused action " + std::to_string(refused), true);
      }
    }
    // Back on the host's screen once the module has closed.
    if (!app_.runUntil([&] { return !app_.isModuleOpen() && shows(app_, kSendMoneyButton); },
                       options_.stepTimeoutSeconds)) {
      return fail("the module did not close", true);
    }
    // The module may still be loading what the last screen asked for; let that finish, so
    // nothing is left in flight when the next journey changes the platform's world.
    app_.runFor(0.5);
    // A journey that limited the session lifts the limit again, and the module takes that in
    // (its check of the host's limit runs two seconds later) before the next journey starts.
    app_.setClockSpeed(1);
    if (app_.sessionLimited()) {
      app_.limitSession(std::nullopt);
      app_.runFor(2.5);
    }
    return true;
  }

  static std::string secondsSince(std::chrono::steady_clock::time_point start) {
    char text[32];
    std::snprintf(text, sizeof(text), "%.1f",
                  std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    return text;
  }

  bool save(int journey, const std::string& screen) {
    const auto index = report_.screens.size() + 1;
    const auto png = options_.outputDirectory / screenFileName(index, journey, screen, ".png");
    const auto text = options_.outputDirectory / screenFileName(index, journey, screen, ".txt");
    for (const auto& file : {png, text}) {
      if (!recordWalkFile(options_.outputDirectory, file.filename().string())) {
        return fail("cannot record " + file.string() + " in " + kWalkRecordName, false);
      }
    }
    if (!app_.host().saveSnapshot(png, options_.scale)) return fail("cannot write " + png.string(), false);
    std::ofstream file(text);
    if (!(file << app_.host().dump())) return fail("cannot write " + text.string(), false);
    report_.screens.push_back({journey, screen, png, text});
    return true;
  }

  bool fail(std::string why, bool showScreen) {
    report_.failure = "journey " + std::to_string(journey_) + ": " + why;
    out_ << report_.failure;
    if (showScreen) out_ << "; the screen shows:\n" << app_.host().dump();
    out_ << std::endl;
    return false;
  }

  DemoApp& app_;
  const WalkOptions& options_;
  std::ostream& out_;
  WalkReport& report_;
  int journey_ = 0;
};

}  // namespace

const Journey* findJourney(const std::vector<Journey>& all, int number) {
  for (const auto& journey : all) {
    if (journey.number == number) return &journey;
  }
  return nullptr;
}

std::vector<int> journeyNumbers() {
  std::vector<int> numbers;
  for (const auto& journey : journeys()) numbers.push_back(journey.number);
  std::sort(numbers.begin(), numbers.end());
  return numbers;
}

std::string journeyTitle(int journey) {
  const auto all = journeys();
  const Journey* found = findJourney(all, journey);
  return found != nullptr ? found->title : std::string();
}

WalkReport runWalk(DemoApp& app, const WalkOptions& options, std::ostream& out) {
  WalkReport report;
  if (!options.folderReady) report.failure = prepareWalkFolder(options.outputDirectory);
  if (!report.failure.empty()) return report;

  const auto all = journeys();
  std::vector<int> chosen = options.journeys;
  if (chosen.empty()) chosen = journeyNumbers();
  app.start();
  Walker walker(app, options, out, report);
  for (int number : chosen) {
    const Journey* journey = findJourney(all, number);
    if (journey == nullptr) {
      report.failure = "there is no journey " + std::to_string(number);
      return report;
    }
    if (!walker.walk(number, *journey)) return report;
  }
  app.setLook({});
  if (const auto written = writeWalkPage(options.outputDirectory, report.screens); !written.empty()) {
    report.failure = written;
    return report;
  }
  report.completed = true;
  return report;
}

}  // namespace demo
