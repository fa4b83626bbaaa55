#pragma once
// One detail row of an account, review or transfer-detail screen.
#include <cstddef>
#include <functional>
#include <string>

#include "model/record_hash.hpp"

namespace tivaro {

struct LabelValuePair {
  std::string label;
  std::string value;

  friend bool operator==(const LabelValuePair&, const LabelValuePair&) = default;
};

}  // namespace tivaro

template <>
struct std::hash<tivaro::LabelValuePair> {
  std::size_t operator()(const tivaro::LabelValuePair& row) const noexcept {
    return tivaro::RecordHasher().add(row.label).add(row.value).value();
  }
};
