#pragma once
// The scripted walk: the demo host driven as a person would drive it, through the view host's
// driver (find, tap, type), along the module's journeys, each from the host's home screen into
// the module and back. Every screen it reaches (sheets and alerts included) is printed as a text
// dump and saved, in walk order, as "NNN-jJ-<screen>.png" and ".txt" in the output folder.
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

struct WalkOptions {
  std::filesystem::path outputDirectory;
  double scale = 2;                 // PNG pixels per point
  double stepTimeoutSeconds = 20;   // the longest wait for one screen (real requests)
  std::vector<int> journeys;        // the journeys to walk, in this order; empty: all of them
  // The fake platform's world when it runs in this process: before each journey the walk seeds it
  // afresh and sets up what the journey needs (a sender without recipients, an identity check
  // the platform asks for). Without it the journeys run on the platform's data as it is.
  std::shared_ptr<tivaro::sandbox::World> world;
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

// Runs the walk on `app` (its home screen shown here), printing to `out`.
WalkReport runWalk(DemoApp& app, const WalkOptions& options, std::ostream& out);

}  // namespace demo
