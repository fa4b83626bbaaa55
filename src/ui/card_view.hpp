#pragma once
// The card look for grouped content, and the divider line between rows.
#include "platform/ui/node.hpp"

namespace tivaro {

// `content` stretched to the full width, aligned to the leading edge, padded by
// `standardPadding`, on the scheme's `foreground` colour (which extends under the safe area).
platform::Node CardView(platform::Node content);

// A one-point line in the scheme's `divider` colour.
platform::Node CustomDivider();

}  // namespace tivaro
