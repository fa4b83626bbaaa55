#pragma once
// What screen tests ask of a host beyond finding by text or identifier.
#include "platform/ui/test_host.hpp"
#include "ui/loading_views.hpp"

namespace tivaro::testing {

// A loading spinner shows somewhere on the host.
inline bool spinnerShown(platform::TestHost& host) {
  for (const auto& node : host.findAll(platform::byKind(platform::NodeKind::view))) {
    if (node.viewAs<LoadingSpinnerView>()) return true;
  }
  return false;
}

}  // namespace tivaro::testing
