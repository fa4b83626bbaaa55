/*
 * Picks the image for a delivery-method option: the name is the option's method key, except that a
 * wallet option whose key has no image in the registry falls back to the generic wallet name;
 * QuoteMethodImage reads the registry from the environment where it is drawn.
 */
#include "features/start_transfer/quote_method_image.hpp"

#include "platform/ui/platform_services.hpp"
#include "platform/ui/view.hpp"

namespace tivaro {

using namespace platform;

std::string quoteMethodImageName(const QuoteByMethod& option, const ImageRegistry* images) {
  std::string name = option.methodKey();
  // Without a registry nothing is checked and the method key is used as is.
  if (option.method.id == TransferType::TransferId::mobileWallet && images && !images->hasImage(name)) {
    return std::string(rawValue(TransferType::TransferId::mobileWallet));
  }
  return name;
}

Node QuoteMethodImage(const QuoteByMethod& option) {
  return EnvironmentReader([option](const Environment& environment) {
    const ImageRegistry* images = environment.services ? environment.services->images.get() : nullptr;
    return Image(quoteMethodImageName(option, images)).resizable();
  });
}

}  // namespace tivaro
