#pragma once
// The platform types a host touches to show the module: the root view it receives (a type-erased
// platform::Node), its navigation controller as the module sees it (platform::HostNavigation, onto
// which the navigation launches push the root view, animated) and the view host that renders
// both (platform::ViewHost), with the main queue the host drives (platform::mainQueue(), whose
// timers hand back a platform::Cancellable).
//
// Installed, the platform headers sit under tivaro/platform/ beside this file, which the
// includes below reach first; in the source tree they resolve to src/platform/.
#include "platform/async/main_queue.hpp"
#include "platform/ui/node.hpp"
#include "platform/ui/view_host.hpp"
