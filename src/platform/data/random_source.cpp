/*
 * Keeps one process-wide source behind a mutex. randomSource hands out the installed source, or a
 * shared system source when none is installed. setRandomSource and ScopedRandomSeed replace the
 * installed one. uniformInt maps whatever next() a subclass provides onto a range, so seeded and
 * system sources share the same bounded draws.
 */
#include "platform/data/random_source.hpp"

#include <sys/random.h>

#include <cerrno>
#include <cstdlib>
#include <mutex>

#include "platform/data/print.hpp"

namespace tivaro::platform {
namespace {

std::mutex& sourceMutex() {
  static std::mutex& m = *new std::mutex();  // never destroyed: error references are drawn at exit too
  return m;
}

std::shared_ptr<RandomSource>& installedSource() {
  // Empty until setRandomSource installs a source, and empty makes randomSource fall back to the
  // system source. It is allocated and never freed, like the mutex.
  static auto& source = *new std::shared_ptr<RandomSource>();
  return source;
}

const std::shared_ptr<RandomSource>& systemSource() {
  static const auto& source = *new std::shared_ptr<RandomSource>(std::make_shared<SystemRandomSource>());
  return source;
}

}  // namespace

std::int64_t RandomSource::uniformInt(std::int64_t lo, std::int64_t hi) {
  // A hi below lo also returns lo instead of failing.
  if (hi <= lo) return lo;
  // The span is computed in unsigned arithmetic so it cannot overflow a signed type. For lo =
  // INT64_MIN and hi = INT64_MAX it wraps to 0.
  const std::uint64_t range = static_cast<std::uint64_t>(hi) - static_cast<std::uint64_t>(lo) + 1;
  if (range == 0) return static_cast<std::int64_t>(next());  // the whole 64-bit range
  unsigned __int128 product = static_cast<unsigned __int128>(next()) * range;
  auto low = static_cast<std::uint64_t>(product);
  // The threshold is always below range, so the modulo is computed only when the low half could be
  // under it.
  if (low < range) {
    // Example: lo = 1 and hi = 6 give range 6 and threshold 4. Draws whose low half is 0 to 3 are
    // drawn again, so each of the six results covers equally many draws.
    const std::uint64_t threshold = (0 - range) % range;  // 2^64 mod range
    while (low < threshold) {
      product = static_cast<unsigned __int128>(next()) * range;
      low = static_cast<std::uint64_t>(product);
    }
  }
  // The high half of the product lies in [0, range). It is added to lo with wrapping unsigned
  // arithmetic, which gives the right result even when lo is negative.
  return static_cast<std::int64_t>(static_cast<std::uint64_t>(lo) + static_cast<std::uint64_t>(product >> 64));
}

std::uint64_t SystemRandomSource::next() {
  std::uint64_t value = 0;
  auto* bytes = reinterpret_cast<unsigned char*>(&value);
  std::size_t filled = 0;
  while (filled < sizeof value) {
    // Short reads add to filled and the loop asks for the rest. EINTR and a zero return simply
    // retry.
    const ssize_t n = getrandom(bytes + filled, sizeof value - filled, 0);
    if (n > 0) {
      filled += static_cast<std::size_t>(n);
    } else if (n < 0 && errno != EINTR) {
      // No kernel generator: nothing random can be promised, so stop rather than hand out
      // predictable identifiers.
      fatalStop("The system random source is unavailable.");
    }
  }
  return value;
}

std::uint64_t SeededRandomSource::next() {
  std::uint64_t z = state_.fetch_add(0x9E3779B97F4A7C15ull, std::memory_order_relaxed) + 0x9E3779B97F4A7C15ull;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

std::shared_ptr<RandomSource> randomSource() {
  // Returns a copy taken under the lock, so a caller keeps its source alive even if another thread
  // installs a new one meanwhile.
  std::lock_guard lock(sourceMutex());
  const auto& installed = installedSource();
  return installed ? installed : systemSource();
}

void setRandomSource(std::shared_ptr<RandomSource> source) {
  std::lock_guard lock(sourceMutex());
  installedSource() = std::move(source);
}

ScopedRandomSeed::ScopedRandomSeed(std::uint64_t seed) {
  {
    std::lock_guard lock(sourceMutex());
    // The saved source may be empty, and restoring empty brings back the system source. Nested
    // scopes must end in reverse order for each one to restore the right source.
    previous_ = installedSource();
  }
  setRandomSource(std::make_shared<SeededRandomSource>(seed));
}

ScopedRandomSeed::~ScopedRandomSeed() { setRandomSource(std::move(previous_)); }

}  // namespace tivaro::platform
