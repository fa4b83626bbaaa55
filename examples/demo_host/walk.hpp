#pragma once
// The scripted walk: the demo host driven as a person would drive it, through the view host's
// driver (find, tap, type), along the module's journeys, each from the host's home screen into
// the module and back. Every screen it reaches (sheets and alerts included) is saved, in walk
// order, as "NNN-jJ-<screen>.png" and a text dump "NNN-jJ-<screen>.txt" in the output folder; a
// completed walk adds the page "index.html" that shows them. It says one line per journey.
#include <chrono>
#include <cstddef>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "demo_app.hpp"

namespace tivaro::sandbox {
class World;
}

namespace demo {

// The longest wait for one screen or action: TIVARO_DEMO_STEP_TIMEOUT (seconds) when set, else a
// minute. Every wait ends as soon as its screen shows, so only a stuck walk ever waits this long.
double stepTimeoutSetting();

// How long the fake platform waits before it answers on the walk: just enough for the module's
// loading states to show (a real platform's pace is about 250 ms).
inline constexpr std::chrono::milliseconds kWalkLatency{30};

// The file in the output folder where a walk keeps the host's notes (what it asked the platform,
// what the module did), for when a journey stops.
inline constexpr const char* kWalkLogName = "walk.log";

// The folder in the output folder where the walk in processes has journey J's process walk
// (".journey-J").
inline constexpr const char* kJourneyFolderPrefix = ".journey-";

// The file in the output folder that lists, a name a line, what walks wrote there. A walk records
// each name before it writes the file or folder, so an interrupted walk's are recorded too, and
// removes only what an earlier walk recorded: the output folder may be one of the user's own.
inline constexpr const char* kWalkRecordName = ".tivaro-demo-walk";

struct WalkOptions {
  std::filesystem::path outputDirectory;
  double scale = 2;                                     // PNG pixels per point
  double stepTimeoutSeconds = stepTimeoutSetting();    // the longest wait for one screen
  std::vector<int> journeys;        // the journeys to walk, in this order; empty: all of them
  // The fake platform's world when it runs in this process: before each journey the walk seeds it
  // afresh and sets up what the journey needs (a sender without recipients, an identity check
  // the platform asks for). Without it the journeys run on the platform's data as it is.
  std::shared_ptr<tivaro::sandbox::World> world;
  // The caller has made the folder ready (prepareWalkFolder) and already writes into it.
  bool folderReady = false;
};

struct VisitedScreen {
  int journey = 0;
  std::string name;
  std::filesystem::path png;
  std::filesystem::path text;
};

struct WalkReport {
  bool completed = false;
  std::string failure;  // why the walk stopped early
  std::vector<VisitedScreen> screens;
};

// The journeys' numbers, in walk order, and a journey's title (empty for an unknown number).
std::vector<int> journeyNumbers();
std::string journeyTitle(int journey);

// Runs the walk on `app` (its home screen shown here): a line per journey walked to `out`, and
// where the walk stops, why and the screen it stopped on.
WalkReport runWalk(DemoApp& app, const WalkOptions& options, std::ostream& out);

// "NNN-jJ-<screen><extension>": the name of the walk's `index`-th screen (from 1).
std::string screenFileName(std::size_t index, int journey, const std::string& screen, const char* extension);
// Makes `directory` ready for a walk: created where it is missing, and what earlier walks recorded
// writing there removed (links themselves, never what they lead to), so it will hold this walk's
// files only. When it holds a file or folder of a name the walk writes that no earlier walk
// recorded, nothing is touched: the walk will not overwrite it. Other files stay as they are. The
// empty text, or why it is not ready.
std::string prepareWalkFolder(const std::filesystem::path& directory);
// Records in `directory` that the walk is about to write `name` there (one of the walk's own names:
// a screen's picture or dump, the page, the log, a journey's folder); false when it cannot.
bool recordWalkFile(const std::filesystem::path& directory, const std::string& name);

}  // namespace demo
