#pragma once
// The payout currency and the most used delivery method of the destinations the module knows.
// The quote list is ordered with it: the destination's most used method comes first.
#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace tivaro {

// A row: exactly the entries "currency" and "mostUsedMethod".
using DestinationDefault = std::map<std::string, std::string, std::less<>>;

class DestinationDefaults {
 public:
  explicit DestinationDefaults(std::vector<std::pair<std::string, DestinationDefault>> rows);
  // The index views the rows' own strings: the table stays where it was built.
  DestinationDefaults(const DestinationDefaults&) = delete;
  DestinationDefaults& operator=(const DestinationDefaults&) = delete;

  // The row of a destination code (exact and case-sensitive: "mex" finds nothing), or null.
  const DestinationDefault* find(std::string_view iso3Code) const;

  // The rows in their stored order.
  const std::vector<std::pair<std::string, DestinationDefault>>& rows() const { return rows_; }
  std::size_t size() const { return rows_.size(); }

 private:
  std::vector<std::pair<std::string, DestinationDefault>> rows_;
  std::unordered_map<std::string_view, std::size_t> index_;
};

// The fixed table of 39 destinations, built on first use (thread-safe) and never changed.
const DestinationDefaults& destinationDefaults();

}  // namespace tivaro
