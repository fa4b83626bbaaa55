// Loading the module: the time dlopen of the stripped shared library takes in a fresh process
// (median of 20), and the shared libraries it brings into the process. Reported, no target.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

extern char** environ;

namespace {

constexpr int kLoads = 20;

struct Load {
  double seconds = 0;
  int before = 0;  // shared objects of the fresh process before the load (the program included)
  int after = 0;
};

// Runs `argv` and waits; true when it exited with 0.
bool run(std::vector<std::string> args) {
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return false;
  int status = 0;
  return waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The shared library as a host ships it: stripped of what the loader does not need. Falls back
// to the library as built when `strip` is missing.
std::string strippedLibrary() {
  const std::string copy = "/tmp/tivaro-load-bench-" + std::to_string(getpid()) + ".so";
  return run({"strip", "--strip-unneeded", "-o", copy, TIVARO_SHARED_LIBRARY}) ? copy : TIVARO_SHARED_LIBRARY;
}

std::optional<Load> loadInFreshProcess(const std::string& library) {
  const std::string command = std::string("'") + TIVARO_DLOPEN_PROBE + "' '" + library + "'";
  FILE* probe = popen(command.c_str(), "r");
  if (probe == nullptr) return std::nullopt;
  Load load;
  const bool read = std::fscanf(probe, "%lf %d %d", &load.seconds, &load.before, &load.after) == 3;
  if (pclose(probe) != 0 || !read) return std::nullopt;
  return load;
}

void BM_LoadStrippedLibrary(benchmark::State& state) {
  const std::string library = strippedLibrary();
  struct stat info {};
  const double megabytes = stat(library.c_str(), &info) == 0 ? static_cast<double>(info.st_size) / 1e6 : 0;
  std::vector<double> ms;
  Load last;
  for (auto _ : state) {
    for (int i = 0; i < kLoads; ++i) {
      const auto load = loadInFreshProcess(library);
      if (!load) {
        state.SkipWithError("the library did not load");
        break;
      }
      ms.push_back(load->seconds * 1e3);
      last = *load;
    }
  }
  if (library != TIVARO_SHARED_LIBRARY) std::remove(library.c_str());
  if (ms.size() != static_cast<std::size_t>(kLoads)) return;
  std::sort(ms.begin(), ms.end());
  const double median = ms[ms.size() / 2];
  // The probe starts with itself, the C++ runtime, libc, the loader and the vDSO, all but itself
  // needed by the library too; ldd lists what the library needs, without the library itself.
  const int loaded = last.after - last.before;
  const int needed = last.after - 2;
  state.counters["dlopen_ms"] = median;
  state.counters["objects_loaded"] = loaded;
  state.counters["libraries_needed"] = needed;
  std::printf(
      "dlopen of %s libtivaro.so (%.2f MB) in a fresh process: median %.2f ms of %d (%.2f to %.2f ms); "
      "it maps %d shared objects (itself and %d libraries a C++ program does not have yet) and needs %d "
      "libraries in all, as ldd lists them (the C++ runtime, libc, the loader and the vDSO included)\n",
      library == TIVARO_SHARED_LIBRARY ? "the unstripped" : "the stripped", megabytes, median, kLoads, ms.front(),
      ms.back(), loaded, loaded - 1, needed);
}
BENCHMARK(BM_LoadStrippedLibrary)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
