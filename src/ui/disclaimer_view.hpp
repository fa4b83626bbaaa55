#pragma once
// A disclaimer paragraph under a form or a summary.
#include <string>

#include "platform/ui/node.hpp"

namespace tivaro {

// `disclaimer` (already localised) as BodySmallText in `textSecondary`, wrapping to its full
// height, padded by `standardPadding` on every side.
platform::Node DisclaimerView(std::string disclaimer);

}  // namespace tivaro
