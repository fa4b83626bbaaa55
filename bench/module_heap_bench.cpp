// The heap the module keeps, counted by the C++ allocator (operator new): after the first screen
// shows, after a walk from the start-transfer screen through the quotes and the saved recipients to
// the review, and after close; and what 100 launches and closes leave behind. The platform answers
// at once in this process; the main queue and background pool are the real ones. The malloc heap
// of the whole process (C libraries too: fontconfig, Pango, ICU, Cairo) is reported beside it.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "bench_targets.hpp"
#include "embedded_module.hpp"
#include "heap_counter.hpp"
#include "platform/ui/node_data.hpp"
#include "support/run_until.hpp"

namespace {

using namespace tivaro;
using namespace tivaro::bench;
using platform::byId;
using platform::byKind;
using platform::byText;
using platform::NodeKind;

constexpr int kCycles = 100;

// Signed: the process may free, between two readings, more than it allocated.
long long heapBytes() { return static_cast<long long>(liveBytes.load()); }
long long mallocBytes() {
  const auto info = mallinfo2();
  return static_cast<long long>(info.uordblks + info.hblkhd);
}
double kilobytes(long long bytes) { return static_cast<double>(bytes) / 1024.0; }

class HeapFixture {
 public:
  EmbeddedModule module;

  platform::ViewHost& host() { return *module.host; }

  bool waitFor(const std::function<bool()>& done, double seconds = 10) {
    return testing::runUntil(platform::mainQueue(), done, platform::Duration(seconds));
  }
  // Lets work still under way end (event posts, analytics, the last renders).
  void settle() { testing::runUntil(platform::mainQueue(), [] { return false; }, platform::Duration(0.1)); }

  bool launch() {
    module.launch();
    return waitFor([this] { return module.showsRootScreen(); }) && settledHome();
  }

  bool close() {
    const int dismissed = module.dismissals;
    module.close();
    const bool closed = waitFor([&] { return module.dismissals > dismissed && !module.isOpen(); });
    settle();
    return closed;
  }

  // From the home screen to the review of a transfer to Mexico by bank account, to the saved
  // recipient with such an account, paid with a saved card. False (with `failedAt`) when a screen
  // does not show or refuses the action.
  bool walkToReview() {
    const std::vector<WalkStep> steps = {
        {"home", [&] { return shows("startATransferButton"); }, [&] { return tap("startATransferButton"); }},
        {"start transfer", [&] { return startTransferReady(); }, [&] { return tap("recipientCountryDropdown"); }},
        {"countries", [&] { return presenting() && host().exists(byText("Mexico")); },
         [&] { return host().tap(byText("Mexico")); }},
        {"quote for Mexico", [&] { return startTransferReady() && shows("deliveryMethodDropdown"); },
         [&] { return enterAmount("300"); }},
        {"quote for the amount",
         [&] { return startTransferReady() && host().find(byId("sendAmountTextField")).text() == "300.00"; },
         [&] { return tap("deliveryMethodDropdown"); }},
        {"quotes per method", [&] { return presenting() && shows("quoteRowBANK_ACCOUNT"); },
         [&] { return tap("quoteRowBANK_ACCOUNT"); }},
        {"method chosen", [&] { return startTransferReady() && !shows("quoteRowBANK_ACCOUNT"); },
         [&] { return tap("continueButton"); }},
        {"saved recipients", [&] { return shows("recipientRow-rcp-1001") && !presenting() && !busy(); },
         [&] { return tap("recipientRow-rcp-1001"); }},
        {"recipient's accounts", [&] { return shows("recipientProfileAccount-acc-1101") && !presenting() && !busy(); },
         [&] { return tap("recipientProfileAccount-acc-1101"); }},
        {"account's sheet", [&] { return presenting() && shows("deliveryMethodContinueButton"); },
         [&] { return tap("deliveryMethodContinueButton"); }},
        {"recipient's missing details", [&] { return shows("recipientMissingView") && shows("ADDRESS_CITY") && !busy(); },
         [&] { return tap("recipientMissingButtonContinue"); }, true},
        {"funding cards", [&] { return shows("senderAccountsScreen") && host().exists(byText("* 4242")) && !presenting(); },
         [&] { return host().tap(byText("* 4242")); }, true},
        {"additional information", [&] { return shows("additionalInformationScreen") && !presenting(); },
         [&] { return tap("SOURCE_OF_FUNDS"); }},
        {"sources of funds", [&] { return presenting() && host().exists(byText("Salary")); },
         [&] { return host().tap(byText("Salary")); }},
        {"source of funds chosen", [&] { return !presenting() && host().exists(byText("Salary")); },
         [&] { return tap("REMITTANCE_PURPOSE"); }},
        {"purposes", [&] { return presenting() && host().exists(byText("Family support")); },
         [&] { return host().tap(byText("Family support")); }},
        {"purpose chosen", [&] { return !presenting() && host().exists(byText("Family support")); },
         [&] { return tap("continueButton"); }},
        {"funding cards after the information",
         [&] { return shows("senderAccountsScreen") && host().exists(byText("* 4242")) && !presenting(); },
         [&] { return host().tap(byText("* 4242")); }, true},
        {"review", [&] { return shows("transferReviewScreen") && shows("sendTransferButton") && !busy(); },
         [] { return true; }},
    };
    for (std::size_t i = 0; i < steps.size(); ++i) {
      const WalkStep& step = steps[i];
      if (step.optional) {
        // Passed by when the next step that must show shows first.
        std::size_t next = i + 1;
        while (next < steps.size() && steps[next].optional) ++next;
        if (!waitFor([&] { return step.shown() || (next < steps.size() && steps[next].shown()); })) {
          return failed(step.screen);
        }
        if (!step.shown()) continue;
      } else if (!waitFor(step.shown)) {
        return failed(step.screen);
      }
      if (!waitFor(step.act)) return failed(step.screen);
    }
    return true;
  }

  std::string failedAt;

 private:
  bool shows(const std::string& id) { return host().exists(byId(id)); }
  bool tap(const std::string& id) {
    auto node = host().find(byId(id));
    return node.exists() && node.tap();
  }
  bool presenting() { return host().topPresentation().has_value(); }
  bool busy() {
    if (host().exists(byKind(NodeKind::progress))) return true;
    for (const auto& image : host().findAll(byKind(NodeKind::image))) {
      const auto* props = image.data().propsAs<platform::detail::ImageProps>();
      if (props && !props->systemSymbol && props->name == "spinner") return true;
    }
    return false;
  }
  bool startTransferReady() { return shows("startTransferScreen") && !shows("quoteLoadingRow") && !presenting(); }
  bool settledHome() {
    return waitFor([&] { return shows("startATransferButton") && shows("transferHistoryButton") && !busy(); });
  }
  bool enterAmount(const std::string& amount) {
    auto field = host().find(byId("sendAmountTextField"));
    if (!field.exists() || !field.hittable()) return false;
    field.deleteBackward(field.text().size());
    return field.type(amount) && host().pressKeyboardDone();
  }

  // One screen of the walk and what the sender does there (tried again until it takes).
  struct WalkStep {
    const char* screen;
    std::function<bool()> shown;
    std::function<bool()> act;
    bool optional = false;
  };

  bool failed(const char* screen) {
    failedAt = screen;
    return false;
  }
};

HeapFixture& fixture() {
  static auto* made = new HeapFixture();  // never destroyed, as the module's process-wide state
  return *made;
}

struct Reading {
  long long heap = 0;
  long long malloced = 0;
};
Reading reading() { return {heapBytes(), mallocBytes()}; }

void BM_ModuleHeap(benchmark::State& state) {
  auto& f = fixture();
  f.settle();
  for (auto _ : state) {
    const Reading beforeFirst = reading();
    if (!f.launch()) {
      state.SkipWithError("the first launch did not show the home screen");
      return;
    }
    const Reading firstScreen = reading();
    if (!f.walkToReview()) {
      state.SkipWithError(("the walk stopped at " + f.failedAt).c_str());
      return;
    }
    const Reading firstWalk = reading();
    if (!f.close()) {
      state.SkipWithError("the module did not close");
      return;
    }
    const Reading firstClose = reading();

    // A later launch: what one session keeps and what it leaves behind.
    if (!f.launch() || !f.walkToReview()) {
      state.SkipWithError("the second walk did not reach the review");
      return;
    }
    const Reading laterWalk = reading();
    if (!f.close()) {
      state.SkipWithError("the module did not close");
      return;
    }
    const Reading laterClose = reading();

    state.counters["first_screen_KB"] = kilobytes(firstScreen.heap - beforeFirst.heap);
    state.counters["after_walk_KB"] = kilobytes(firstWalk.heap - beforeFirst.heap);
    state.counters["kept_by_first_KB"] = kilobytes(firstClose.heap - beforeFirst.heap);
    state.counters["later_walk_KB"] = kilobytes(laterWalk.heap - firstClose.heap);
    state.counters["after_close_KB"] = kilobytes(laterClose.heap - firstClose.heap);
    std::printf(
        "C++ heap (malloc heap of the process incl. C libraries), from before the first launch:\n"
        "  first screen shown   %8.0f KB (%8.0f KB)\n"
        "  walk to the review   %8.0f KB (%8.0f KB)\n"
        "  after close          %8.0f KB (%8.0f KB)  kept for the process: fonts, resources, caches\n"
        "a later session, from before its launch:\n"
        "  walk to the review   %8.0f KB (%8.0f KB)\n"
        "  after close          %8.0f KB (%8.0f KB)\n",
        kilobytes(firstScreen.heap - beforeFirst.heap), kilobytes(firstScreen.malloced - beforeFirst.malloced),
        kilobytes(firstWalk.heap - beforeFirst.heap), kilobytes(firstWalk.malloced - beforeFirst.malloced),
        kilobytes(firstClose.heap - beforeFirst.heap), kilobytes(firstClose.malloced - beforeFirst.malloced),
        kilobytes(laterWalk.heap - firstClose.heap), kilobytes(laterWalk.malloced - firstClose.malloced),
        kilobytes(laterClose.heap - firstClose.heap), kilobytes(laterClose.malloced - firstClose.malloced));
  }
}
BENCHMARK(BM_ModuleHeap)->Iterations(1)->Unit(benchmark::kMillisecond);
TIVARO_BENCH_COUNTER_TARGET(BM_ModuleHeap, first_screen_KB, "heap after the first screen of a process", 4096, "KB");
TIVARO_BENCH_COUNTER_TARGET(BM_ModuleHeap, after_close_KB, "heap after a session's close, over before its launch", 256,
                            "KB");

void BM_LaunchCloseCycles(benchmark::State& state) {
  auto& f = fixture();
  // The process's first launch makes what every later one reuses; it is not counted here.
  if (!f.launch() || !f.close()) {
    state.SkipWithError("the module did not launch and close");
    return;
  }
  for (auto _ : state) {
    const Reading before = reading();
    for (int i = 0; i < kCycles; ++i) {
      if (!f.launch() || !f.close()) {
        state.SkipWithError("the module did not launch and close");
        return;
      }
    }
    const Reading after = reading();
    state.counters["growth_KB"] = kilobytes(after.heap - before.heap);
    std::printf("%d launches and closes: C++ heap %+.1f KB (malloc heap %+.1f KB)\n", kCycles,
                kilobytes(after.heap - before.heap), kilobytes(after.malloced - before.malloced));
  }
}
BENCHMARK(BM_LaunchCloseCycles)->Iterations(1)->Unit(benchmark::kMillisecond);
TIVARO_BENCH_COUNTER_TARGET(BM_LaunchCloseCycles, growth_KB, "heap growth over 100 launch/close cycles", 64, "KB");

}  // namespace

TIVARO_BENCH_MAIN();
