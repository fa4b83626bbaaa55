/*
 * Runs each journey in a child process of its own: posix_spawn starts `program` with `--journey`
 * and `--output`, and sends its stdout and stderr to a console file in the journey's folder.
 * runAll keeps at most `atOnce` children running, starting the journeys with the most steps first,
 * and reaps them with waitpid, printing each one's console once it has ended. After that,
 * walkInProcesses joins the journeys' logs, gatherScreens renames the pictures into the output
 * folder in walk order, and the journey folders are removed. The page is written only when every
 * journey passed. Each folder and file is recorded with recordWalkFile before it is created.
 */
#include "walk_processes.hpp"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <sstream>
#include <system_error>

#include "walk_page.hpp"
#include "walk_steps.hpp"

// Passed to posix_spawn, so each child inherits this process's environment.
extern char** environ;

namespace demo {
namespace {

// A journey's process and the folder it saves its screens, its log and what it says in.
struct JourneyProcess {
  int journey = 0;
  std::filesystem::path folder;
  // -1 until the journey has started, and it stays -1 when the start failed.
  pid_t pid = -1;
  // Set only when the process is reaped, and true only on exit status 0.
  bool passed = false;
};

constexpr const char* kConsoleName = "console.txt";

std::filesystem::path journeyFolder(const std::filesystem::path& output, int journey) {
  return output / (kJourneyFolderPrefix + std::to_string(journey));
}

// Reads the whole file as bytes; a file that cannot be opened gives empty text.
std::string fileText(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Starts `program` walking `journey` into its folder, its output going to the folder's console
// file; -1 when it cannot start.
pid_t startJourney(const ProcessWalkOptions& options, const JourneyProcess& run) {
  // `argv` points into these strings, so `arguments` must outlive the posix_spawn call.
  std::vector<std::string> arguments{options.program.string(), "--journey", std::to_string(run.journey), "--output",
                                     run.folder.string()};
  arguments.insert(arguments.end(), options.arguments.begin(), options.arguments.end());
  std::vector<char*> argv;
  for (auto& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);

  const auto console = (run.folder / kConsoleName).string();
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // stdout goes to the console file and stderr is duplicated onto it; stdin is closed, so the
  // child cannot read the terminal.
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, console.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
  posix_spawn_file_actions_addclose(&actions, STDIN_FILENO);
  pid_t pid = -1;
  const int error = posix_spawn(&pid, options.program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // posix_spawn returns an error number rather than setting errno, so any nonzero result becomes
  // -1.
  return error == 0 ? pid : -1;
}

// Says how a journey's process ended: its own lines, or how it ended when it said nothing.
void sayHowItEnded(std::ostream& out, const JourneyProcess& run, int status) {
  // The console is printed whole after the process ends, so the lines of journeys running together
  // do not interleave.
  const auto said = fileText(run.folder / kConsoleName);
  out << said;
  if (!said.empty() && said.back() != '\n') out << "\n";
  // A silent failure is described by its signal number, or by its exit status otherwise.
  if (!run.passed && said.empty()) {
    out << "journey " << run.journey << ": its process ended "
        << (WIFSIGNALED(status) ? "on signal " + std::to_string(WTERMSIG(status))
                                : "with status " + std::to_string(WEXITSTATUS(status)))
        << "\n";
  }
  out.flush();
}

// Runs every journey's process, at most `atOnce` at a time, the longest journeys first; true when
// every one passed.
bool runAll(const ProcessWalkOptions& options, std::vector<JourneyProcess>& runs, std::ostream& out) {
  const auto all = journeys();
  std::vector<JourneyProcess*> waiting;
  for (auto& run : runs) waiting.push_back(&run);
  auto length = [&](const JourneyProcess* run) {
    const Journey* journey = findJourney(all, run->journey);
    return journey != nullptr ? journey->steps.size() : 0;
  };
  // Sorts by step count, longest first; the sort is stable, so ties keep walk order. With 5, 9 and
  // 9 steps the order becomes the first 9, the second 9, then the 5, and an unknown journey counts
  // 0 and goes last.
  std::stable_sort(waiting.begin(), waiting.end(), [&](auto* a, auto* b) { return length(a) > length(b); });

  std::map<pid_t, JourneyProcess*> running;
  bool passed = true;
  auto next = waiting.begin();
  while (next != waiting.end() || !running.empty()) {
    // An `atOnce` of 0 is treated as 1.
    while (next != waiting.end() && running.size() < std::max<std::size_t>(1, options.atOnce)) {
      JourneyProcess& run = **next++;
      run.pid = startJourney(options, run);
      // A failed start marks the walk failed, but the other journeys still run.
      if (run.pid < 0) {
        out << "journey " << run.journey << ": cannot start " << options.program.string() << "\n";
        passed = false;
        continue;
      }
      running[run.pid] = &run;
    }
    // When every start in this round failed, the loop goes back and starts more, and it ends once
    // nothing waits and nothing runs.
    if (running.empty()) continue;
    int status = 0;
    // Reaps any child; a pid this loop did not start is skipped below.
    const pid_t ended = waitpid(-1, &status, 0);
    if (ended < 0) {
      if (errno == EINTR) continue;
      out << "demo: lost track of the journeys' processes: " << std::strerror(errno) << "\n";
      return false;
    }
    const auto it = running.find(ended);
    if (it == running.end()) continue;
    JourneyProcess& run = *it->second;
    running.erase(it);
    // A child stopped by a signal does not pass.
    run.passed = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    passed = passed && run.passed;
    sayHowItEnded(out, run, status);
  }
  return passed;
}

}  // namespace

std::vector<VisitedScreen> gatherScreens(const std::vector<std::filesystem::path>& folders,
                                         const std::filesystem::path& output) {
  // For example, "012-j3-home-screen.png" gives number 12, journey 3 and name "home-screen"; the
  // number needs at least three digits.
  static const std::regex picture(R"((\d{3,})-j(\d+)-([A-Za-z0-9-]+)\.png)");
  std::vector<VisitedScreen> gathered;
  for (const auto& folder : folders) {
    // This folder's screens by their number in it.
    std::map<long, VisitedScreen> screens;
    std::error_code error;
    // With the error_code form, an unreadable folder yields no entries instead of throwing.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
      const auto name = entry.path().filename().string();
      std::smatch parts;
      if (!std::regex_match(name, parts, picture)) continue;
      screens[std::stol(parts[1].str())] = {std::stoi(parts[2].str()), parts[3].str(), entry.path(),
                                           std::filesystem::path(entry.path()).replace_extension(".txt")};
    }
    for (auto& [number, screen] : screens) {
      // The numbering carries on across folders: after 4 gathered screens, the next folder's first
      // screen becomes 5. A skipped screen uses no number.
      const auto index = gathered.size() + 1;
      VisitedScreen moved{screen.journey, screen.name, output / screenFileName(index, screen.journey, screen.name, ".png"),
                          output / screenFileName(index, screen.journey, screen.name, ".txt")};
      // Both names are recorded before anything moves; a screen whose names cannot be recorded
      // stays in its folder.
      if (!recordWalkFile(output, moved.png.filename().string()) ||
          !recordWalkFile(output, moved.text.filename().string())) {
        continue;
      }
      std::filesystem::rename(screen.png, moved.png, error);
      // A screen counts as gathered once its picture has moved, whatever happens to its text.
      if (error) continue;
      std::filesystem::rename(screen.text, moved.text, error);
      gathered.push_back(std::move(moved));
    }
  }
  return gathered;
}

WalkReport walkInProcesses(const ProcessWalkOptions& options, std::ostream& out) {
  WalkReport report;
  // Also the journeys' folders that an interrupted walk left behind go here, as it recorded them.
  if (!options.folderReady) report.failure = prepareWalkFolder(options.outputDirectory);
  if (!report.failure.empty()) return report;

  std::error_code error;
  std::vector<JourneyProcess> runs;
  for (int journey : options.journeys) {
    JourneyProcess run{journey, journeyFolder(options.outputDirectory, journey)};
    // The folder is recorded before it is created.
    if (!recordWalkFile(options.outputDirectory, run.folder.filename().string())) {
      report.failure = "cannot record " + run.folder.string() + " in " + kWalkRecordName;
      return report;
    }
    std::filesystem::create_directories(run.folder, error);
    if (error) {
      report.failure = "cannot create " + run.folder.string() + ": " + error.message();
      return report;
    }
    runs.push_back(std::move(run));
  }
  // Blocks until every journey's process has ended or the waiting fails.
  const bool passed = runAll(options, runs, out);

  // The screens in walk order, also those of a walk that stopped, and the host's notes after them.
  std::vector<std::filesystem::path> folders;
  std::ofstream log;
  // If the log's name cannot be recorded, the stream stays unopened and the writes below go
  // nowhere.
  if (recordWalkFile(options.outputDirectory, kWalkLogName)) {
    log.open(options.outputDirectory / kWalkLogName, std::ios::trunc);
  }
  for (const auto& run : runs) {
    folders.push_back(run.folder);
    // Each journey's log goes under a "##### journey N" header, in walk order.
    log << "##### journey " << run.journey << "\n" << fileText(run.folder / kWalkLogName);
  }
  // The screens are gathered even when a journey failed, so a stopped walk keeps its pictures;
  // errors removing the folders are ignored.
  report.screens = gatherScreens(folders, options.outputDirectory);
  for (const auto& run : runs) std::filesystem::remove_all(run.folder, error);
  // The page is written only when every journey passed.
  if (!passed) {
    report.failure = "a journey stopped";
    return report;
  }
  if (auto written = writeWalkPage(options.outputDirectory, report.screens); !written.empty()) {
    report.failure = std::move(written);
    return report;
  }
  report.completed = true;
  return report;
}

}  // namespace demo
