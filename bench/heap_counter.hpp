/*
 * Every global operator new form runs through counted(), which adds the block's usable size to
 * liveBytes and raises peakBytes, and every delete form runs through uncounted(), which subtracts
 * that same size before freeing. A freed block therefore returns liveBytes to where it was. The
 * counters use relaxed order because they are totals that order no other data.
 */
#pragma once
// Live and peak bytes of the process's C++ heap: operator new and delete replaced by counting ones
// over malloc (each block counted at its usable size). The replacements are definitions, so
// exactly one file of a benchmark program includes this header.
#include <malloc.h>

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

namespace tivaro::bench {

inline std::atomic<std::size_t> liveBytes{0};
inline std::atomic<std::size_t> peakBytes{0};

namespace heap_detail {

inline void* counted(void* p) {
  // A null malloc result becomes std::bad_alloc, as operator new must report failure.
  if (p == nullptr) throw std::bad_alloc();
  const std::size_t size = malloc_usable_size(p);
  const std::size_t now = liveBytes.fetch_add(size, std::memory_order_relaxed) + size;
  std::size_t peak = peakBytes.load(std::memory_order_relaxed);
  // On failure compare_exchange_weak reloads `peak`, so the loop ends once this store succeeds or
  // another thread has stored a peak of at least `now`: threads at 100 and 120 leave 120.
  while (now > peak && !peakBytes.compare_exchange_weak(peak, now, std::memory_order_relaxed)) {
  }
  return p;
}

inline void uncounted(void* p) {
  if (p == nullptr) return;
  // The same pointer gives the same usable size as at allocation, so this subtraction matches that
  // addition.
  liveBytes.fetch_sub(malloc_usable_size(p), std::memory_order_relaxed);
  std::free(p);
}

inline void* alignedBlock(std::size_t size, std::align_val_t align) {
  const auto a = static_cast<std::size_t>(align);
  // aligned_alloc wants a size that is a multiple of the alignment, so the size is rounded up by
  // mask, which works because alignments are powers of two: size 100 with align 64 gives 163 & ~63
  // = 128.
  return std::aligned_alloc(a, (size + a - 1) & ~(a - 1));
}

}  // namespace heap_detail
}  // namespace tivaro::bench

void* operator new(std::size_t size) { return tivaro::bench::heap_detail::counted(std::malloc(size)); }
void* operator new[](std::size_t size) { return tivaro::bench::heap_detail::counted(std::malloc(size)); }
void* operator new(std::size_t size, std::align_val_t align) {
  return tivaro::bench::heap_detail::counted(tivaro::bench::heap_detail::alignedBlock(size, align));
}
void* operator new[](std::size_t size, std::align_val_t align) {
  return tivaro::bench::heap_detail::counted(tivaro::bench::heap_detail::alignedBlock(size, align));
}
// Each delete form ignores any size or alignment argument, since the usable size is read from the
// block itself.
void operator delete(void* p) noexcept { tivaro::bench::heap_detail::uncounted(p); }
void operator delete[](void* p) noexcept { tivaro::bench::heap_detail::uncounted(p); }
void operator delete(void* p, std::size_t) noexcept { tivaro::bench::heap_detail::uncounted(p); }
void operator delete[](void* p, std::size_t) noexcept { tivaro::bench::heap_detail::uncounted(p); }
void operator delete(void* p, std::align_val_t) noexcept { tivaro::bench::heap_detail::uncounted(p); }
void operator delete[](void* p, std::align_val_t) noexcept { tivaro::bench::heap_detail::uncounted(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { tivaro::bench::heap_detail::uncounted(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { tivaro::bench::heap_detail::uncounted(p); }
