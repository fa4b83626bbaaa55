#pragma once
// The picture of a delivery-method option, shared by the delivery-method card and the quote
// selection sheet: the module image named after the option's method key ("BANK_ACCOUNT", a wallet
// provider's id...). A wallet provider without an image of its own shows the generic wallet.
#include <string>

#include "platform/ui/node.hpp"
#include "services/quote_use_cases.hpp"

namespace tivaro {

namespace platform {
class ImageRegistry;
}

// The image name drawn for `option`, given the images the module has (none: not checked).
std::string quoteMethodImageName(const QuoteByMethod& option, const platform::ImageRegistry* images);

// The option's image, resizable, checked against the module's images where it is drawn.
platform::Node QuoteMethodImage(const QuoteByMethod& option);

}  // namespace tivaro
