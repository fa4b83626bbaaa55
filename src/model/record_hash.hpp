#pragma once
// Hashing of records over several fields, in order. An optional field adds a presence marker,
// so an absent value and an empty one hash apart.
#include <cstddef>
#include <functional>
#include <optional>
#include <vector>

namespace tivaro {

class RecordHasher {
 public:
  template <class T>
  RecordHasher& add(const T& value) {
    mix(std::hash<T>{}(value));
    return *this;
  }
  template <class T>
  RecordHasher& add(const std::optional<T>& value) {
    mix(value ? 1u : 0u);
    if (value) add(*value);
    return *this;
  }
  template <class T>
  RecordHasher& add(const std::vector<T>& values) {
    mix(values.size());
    for (const auto& value : values) add(value);
    return *this;
  }
  std::size_t value() const { return seed_; }

 private:
  void mix(std::size_t h) { seed_ ^= h + 0x9e3779b97f4a7c15ULL + (seed_ << 6) + (seed_ >> 2); }
  std::size_t seed_ = 0;
};

}  // namespace tivaro
