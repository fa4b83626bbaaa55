#pragma once
// The walk with every journey in a process of its own (this program again, with its own fake
// platform), side by side: the journeys mostly wait, on the platform and the module's timers, so
// together they take about as long as the longest one. Each process says its journey's line as it
// ends; the screens are then gathered into one folder in walk order, as a walk in one process
// would have numbered them, and the page written.
#include <cstddef>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "walk.hpp"

namespace demo {

struct ProcessWalkOptions {
  std::filesystem::path program;       // the demo host
  std::vector<std::string> arguments;  // for each process, besides its --journey and --output
  std::vector<int> journeys;           // in walk order
  std::filesystem::path outputDirectory;
  std::size_t atOnce = 1;              // processes running at the same time
  bool folderReady = false;            // the caller has made the folder ready (prepareWalkFolder)
};

WalkReport walkInProcesses(const ProcessWalkOptions& options, std::ostream& out);

// Moves the screens each journey's process left in its folder (`folders`, in walk order, each
// numbered from 1) into `output`, numbered in walk order across them and recorded there as the
// walk's; the screens moved.
std::vector<VisitedScreen> gatherScreens(const std::vector<std::filesystem::path>& folders,
                                         const std::filesystem::path& output);

}  // namespace demo
