#pragma once
// The process-wide source of randomness (error references, identifiers). The system source
// reads the operating system's generator; tests install a seeded one to get fixed draws.
#include <atomic>
#include <cstdint>
#include <memory>

namespace tivaro::platform {

class RandomSource {
 public:
  virtual ~RandomSource() = default;
  // A uniformly distributed 64-bit value. Safe to call from any thread.
  virtual std::uint64_t next() = 0;

  // A uniform integer in [lo, hi] (both included; lo <= hi). Multiplies a 64-bit draw by the
  // range into a 128-bit product and takes the high half, drawing again while the low half is
  // below 2^64 mod range, so there is no modulo bias.
  std::int64_t uniformInt(std::int64_t lo, std::int64_t hi);
};

// The operating system's generator (getrandom).
class SystemRandomSource final : public RandomSource {
 public:
  std::uint64_t next() override;
};

// A deterministic sequence for tests (SplitMix64): the same seed gives the same draws.
class SeededRandomSource final : public RandomSource {
 public:
  explicit SeededRandomSource(std::uint64_t seed) : state_(seed) {}
  std::uint64_t next() override;

 private:
  std::atomic<std::uint64_t> state_;
};

// The current process-wide source; the system source unless one was installed.
std::shared_ptr<RandomSource> randomSource();
// Installs a source for the whole process; nullptr restores the system source.
void setRandomSource(std::shared_ptr<RandomSource> source);

// Installs a seeded source for its lifetime and restores the previous one afterwards.
class ScopedRandomSeed {
 public:
  explicit ScopedRandomSeed(std::uint64_t seed);
  ~ScopedRandomSeed();
  ScopedRandomSeed(const ScopedRandomSeed&) = delete;
  ScopedRandomSeed& operator=(const ScopedRandomSeed&) = delete;

 private:
  std::shared_ptr<RandomSource> previous_;
};

}  // namespace tivaro::platform
