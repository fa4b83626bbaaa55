#pragma once
// Helpers any view can take: hiding with or without its space, and learning its height.
#include <functional>

#include "platform/ui/binding.hpp"
#include "platform/ui/node.hpp"

namespace tivaro {

// `view` unchanged when not `hidden`; hidden but keeping its space when `remove` is false;
// otherwise nothing (it takes no space).
platform::Node conditionallyHidden(platform::Node view, bool hidden, bool remove = false);

// Calls `perform` on the main thread with the view's height each time the measured height
// changes (a change of width alone calls nothing). The first measurement counts as a change.
platform::Node onHeightChange(platform::Node view, std::function<void(double height)> perform);
// The same, storing each new height into `height`.
platform::Node readHeight(platform::Node view, platform::Binding<double> height);

}  // namespace tivaro
