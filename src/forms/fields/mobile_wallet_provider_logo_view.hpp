#pragma once
// A mobile-wallet provider's logo in a circle: the module's image named exactly as the provider's
// id, else the generic "MOBILE_WALLET" image, fitted into 28 by 21 points, with a 48-point circle
// outline in `divider` drawn behind it (the view itself stays 28 by 21).
#include "model/options_set.hpp"
#include "platform/ui/node.hpp"

namespace tivaro {

platform::Node MobileWalletProviderLogoView(const OptionsSet& provider);

}  // namespace tivaro
