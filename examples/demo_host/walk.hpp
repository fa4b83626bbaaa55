#pragma once
// The scripted walk: the demo host driven as a person would drive it, through the view host's
// driver (find, tap, type), from the host's home screen into the module and back. Every screen
// it reaches is printed as a text dump and saved as a PNG in the output folder. The walk covers
// what the module can do today; each new screen extends it.
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "demo_app.hpp"

namespace demo {

struct WalkOptions {
  std::filesystem::path outputDirectory;
  double scale = 2;                 // PNG pixels per point
  double stepTimeoutSeconds = 20;   // the longest wait for one screen (real requests)
};

struct VisitedScreen {
  std::string name;
  std::filesystem::path png;
};

struct WalkReport {
  bool completed = false;
  std::string failure;  // why the walk stopped early
  std::vector<VisitedScreen> screens;
};

// Runs the walk on `app` (its home screen shown here), printing to `out`.
WalkReport runWalk(DemoApp& app, const WalkOptions& options, std::ostream& out);

}  // namespace demo
