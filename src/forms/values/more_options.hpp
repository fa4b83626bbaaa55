#pragma once
// A plain named choice of an option list.
#include <string>
#include <string_view>

#include "platform/ui/node.hpp"

namespace tivaro {

struct MoreOptions {
  std::string name;

  // The folded name contains the query.
  bool matches(std::string_view query) const;
  // Identity in lists, and equality: the name.
  const std::string& identity() const { return name; }
  friend bool operator==(const MoreOptions&, const MoreOptions&) = default;
};

// The name in body text, 2 points of padding above and below.
platform::Node rowView(const MoreOptions& option);

}  // namespace tivaro
