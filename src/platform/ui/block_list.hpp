#pragma once
// BlockList: objects that keep their addresses, made in blocks of many. A render makes an element
// and a layout item per node, thousands for a long list; a deque of objects this large makes
// one allocation each, which costs more than filling them in. Emptied blocks wait (a few
// megabytes' worth) for the next list of the same type: a render drops the last
// one's and makes as many again, and giving the memory back to the system each time costs
// more page faults than the rest of the render.
#include <algorithm>
#include <cstddef>
#include <memory>
#include <mutex>
#include <new>
#include <utility>
#include <vector>

namespace tivaro::platform::detail {

template <class T, std::size_t BlockSize = 128>
class BlockList {
 public:
  BlockList() = default;
  BlockList(const BlockList&) = delete;
  BlockList& operator=(const BlockList&) = delete;
  ~BlockList() { clear(); }

  template <class... Args>
  T& emplace_back(Args&&... args) {
    if (blocks_.empty() || used_ == BlockSize) {
      T* block = nullptr;
      {
        Spare& spare = spareBlocks();
        std::lock_guard lock(spare.mutex);
        if (!spare.blocks.empty()) {
          block = spare.blocks.back();
          spare.blocks.pop_back();
        }
      }
      if (!block) block = static_cast<T*>(::operator new(sizeof(T) * BlockSize, std::align_val_t(alignof(T))));
      blocks_.push_back(block);
      used_ = 0;
    }
    T* slot = blocks_.back() + used_;
    ::new (static_cast<void*>(slot)) T(std::forward<Args>(args)...);
    ++used_;
    ++size_;
    return *slot;
  }

  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }

  void clear() {
    for (std::size_t b = 0; b < blocks_.size(); ++b) {
      const std::size_t count = b + 1 == blocks_.size() ? used_ : BlockSize;
      for (std::size_t i = 0; i < count; ++i) blocks_[b][i].~T();
      Spare& spare = spareBlocks();
      std::unique_lock lock(spare.mutex);
      if (spare.blocks.size() < kSpareBlocks) {
        spare.blocks.push_back(blocks_[b]);
      } else {
        lock.unlock();
        ::operator delete(blocks_[b], std::align_val_t(alignof(T)));
      }
    }
    blocks_.clear();
    used_ = 0;
    size_ = 0;
  }

  template <class F>
  void forEach(F&& f) {
    for (std::size_t b = 0; b < blocks_.size(); ++b) {
      const std::size_t count = b + 1 == blocks_.size() ? used_ : BlockSize;
      for (std::size_t i = 0; i < count; ++i) f(blocks_[b][i]);
    }
  }

  // Stops at the first object `f` holds for.
  template <class F>
  bool any(F&& f) const {
    for (std::size_t b = 0; b < blocks_.size(); ++b) {
      const std::size_t count = b + 1 == blocks_.size() ? used_ : BlockSize;
      for (std::size_t i = 0; i < count; ++i) {
        if (f(static_cast<const T&>(blocks_[b][i]))) return true;
      }
    }
    return false;
  }

 private:
  static constexpr std::size_t kSpareBlocks = std::max<std::size_t>(1, (8u << 20) / (sizeof(T) * BlockSize));

  struct Spare {
    std::mutex mutex;
    std::vector<T*> blocks;
  };
  static Spare& spareBlocks() {
    static auto* spare = new Spare;  // never destroyed: lists may be dropped during shutdown
    return *spare;
  }

  std::vector<T*> blocks_;
  std::size_t used_ = 0;  // objects in the last block
  std::size_t size_ = 0;
};

}  // namespace tivaro::platform::detail
