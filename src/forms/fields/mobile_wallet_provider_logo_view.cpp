#include "forms/fields/mobile_wallet_provider_logo_view.hpp"

#include <string>

#include "platform/ui/platform_services.hpp"
#include "platform/ui/view.hpp"
#include "ui/color_role.hpp"
#include "ui/image_assets.hpp"

namespace tivaro {

using namespace platform;

Node MobileWalletProviderLogoView(const OptionsSet& provider) {
  return EnvironmentReader([id = provider.id](const Environment& environment) {
    // The id only ever names an image the module ships; anything else shows the generic logo.
    const ImageRegistry* images = environment.services ? environment.services->images.get() : nullptr;
    const bool known = !id.empty() && images != nullptr && images->hasImage(id);
    return Image(known ? id : std::string(images::mobileWallet.name))
        .resizable()
        .scaledToFit()
        .frame(28, 21)
        .background(Circle().stroke(ColorRole::divider, {.width = 1}).frame(48, 48));
  });
}

}  // namespace tivaro
