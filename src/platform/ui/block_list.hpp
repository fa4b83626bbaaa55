#pragma once
// RecycledList: objects that keep their addresses, made in blocks of many and filled in again
// by the next use. A render makes an element and a layout item per node, thousands for a long
// list; a deque of objects this large makes one allocation each, which costs more than filling
// them in. Emptied blocks wait (a few megabytes' worth) for the next list of the same type:
// giving the memory back to the system each time costs more page faults than the rest of a
// render.
#include <algorithm>
#include <cstddef>
#include <memory>
#include <mutex>
#include <new>
#include <utility>
#include <vector>

namespace tivaro::platform::detail {

// Emptied blocks of one object type and block size, waiting for the next list (a few megabytes'
// worth; beyond that they are freed).
template <class T, std::size_t BlockSize>
struct SpareBlocks {
  static T* take() {
    {
      Pool& pool = spare();
      std::lock_guard lock(pool.mutex);
      if (!pool.blocks.empty()) {
        T* block = pool.blocks.back();
        pool.blocks.pop_back();
        return block;
      }
    }
    return static_cast<T*>(::operator new(sizeof(T) * BlockSize, std::align_val_t(alignof(T))));
  }

  static void give(T* block) {
    Pool& pool = spare();
    std::unique_lock lock(pool.mutex);
    if (pool.blocks.size() < kSpareBlocks) {
      pool.blocks.push_back(block);
      return;
    }
    lock.unlock();
    ::operator delete(block, std::align_val_t(alignof(T)));
  }

 private:
  static constexpr std::size_t kSpareBlocks = std::max<std::size_t>(1, (8u << 20) / (sizeof(T) * BlockSize));

  struct Pool {
    std::mutex mutex;
    std::vector<T*> blocks;
  };
  static Pool& spare() {
    static auto* pool = new Pool;  // never destroyed: lists may be dropped during shutdown
    return *pool;
  }
};

// RecycledList: objects that keep their addresses and outlive one use. `recycle()` empties the
// list but keeps its objects (each told to `recycle()`: drop what it refers to, keep the capacity
// of its strings and vectors), and `next()` hands them out again. A host renders the same tree
// over and over: filling in last render's objects costs no allocation at all. Blocks come from,
// and go back to, the same spare blocks as BlockList's.
template <class T, std::size_t BlockSize = 128>
class RecycledList {
 public:
  RecycledList() = default;
  RecycledList(const RecycledList&) = delete;
  RecycledList& operator=(const RecycledList&) = delete;
  ~RecycledList() { shrinkTo(0); }

  T& next() {
    if (size_ == constructed_) {
      if (constructed_ == blocks_.size() * BlockSize) blocks_.push_back(Blocks::take());
      ::new (static_cast<void*>(at(constructed_))) T();
      ++constructed_;
    }
    return *at(size_++);
  }

  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }

  // Empties the list. Objects far beyond what was used go, so one long screen does not hold its
  // memory for the rest of the host's life.
  void recycle() {
    forEach([](T& object) { object.recycle(); });
    shrinkTo(std::max(2 * size_, BlockSize));
    size_ = 0;
  }

  template <class F>
  void forEach(F&& f) {
    for (std::size_t i = 0; i < size_; ++i) f(*at(i));
  }

  // Stops at the first object `f` holds for.
  template <class F>
  bool any(F&& f) const {
    for (std::size_t i = 0; i < size_; ++i) {
      if (f(static_cast<const T&>(*at(i)))) return true;
    }
    return false;
  }

 private:
  using Blocks = SpareBlocks<T, BlockSize>;

  T* at(std::size_t i) const { return blocks_[i / BlockSize] + i % BlockSize; }

  void shrinkTo(std::size_t count) {
    while (constructed_ > count) at(--constructed_)->~T();
    while (blocks_.size() * BlockSize >= constructed_ + BlockSize) {
      Blocks::give(blocks_.back());
      blocks_.pop_back();
    }
  }

  std::vector<T*> blocks_;
  std::size_t constructed_ = 0;  // objects made so far (those past `size_` are recycled)
  std::size_t size_ = 0;
};

}  // namespace tivaro::platform::detail
