#pragma once
// A module test host on a phone's main screen (390 by 844 points) with the configuration at its
// defaults, for tests of components and pieces of screens. Derive a fixture from it.
#include "platform/ui/view_host.hpp"
#include "support/configuration_scope.hpp"
#include "support/module_test_host.hpp"
#include "ui/main_screen.hpp"

namespace tivaro::testing {

class PhoneScreenHost {
 public:
  // A full-screen cover (a sheet, a dropdown's list, an alert card) is up.
  bool coverShown() {
    const auto top = host.topPresentation();
    return top && top->kind == platform::PresentationKind::fullScreenCover;
  }

  ConfigurationScope configuration;
  ScopedMainScreenSize screen{platform::Size{390, 844}};
  ModuleTestHost host;
};

}  // namespace tivaro::testing
