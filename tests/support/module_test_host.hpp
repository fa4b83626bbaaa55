#pragma once
// A test host with the module's view environment installed: colour roles resolve through the
// configured appearance, as in the module's own host. Screen tests of the module start with it.
#include "platform/ui/test_host.hpp"
#include "ui/module_view_environment.hpp"

namespace tivaro::testing {

class ModuleTestHost : public platform::TestHost {
 public:
  ModuleTestHost() { installModuleViewEnvironment(*this); }
};

}  // namespace tivaro::testing
