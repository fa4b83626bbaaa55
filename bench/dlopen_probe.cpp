// Loads one shared library in this fresh process and reports on standard output how long dlopen
// took and how many shared objects the process had before and after: "<seconds> <before> <after>".
// Started by library_load_bench; links nothing but the C++ runtime, as a host program would.
#include <dlfcn.h>
#include <link.h>

#include <chrono>
#include <cstdio>

namespace {

int loadedObjects() {
  int count = 0;
  dl_iterate_phdr([](dl_phdr_info*, std::size_t, void* data) { return ++*static_cast<int*>(data), 0; }, &count);
  return count;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s LIBRARY\n", argv[0]);
    return 2;
  }
  const int before = loadedObjects();
  const auto start = std::chrono::steady_clock::now();
  void* library = dlopen(argv[1], RTLD_LAZY | RTLD_LOCAL);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  if (library == nullptr) {
    std::fprintf(stderr, "%s\n", dlerror());
    return 1;
  }
  std::printf("%.6f %d %d\n", seconds, before, loadedObjects());
  return 0;
}
