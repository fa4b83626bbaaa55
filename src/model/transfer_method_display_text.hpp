#pragma once
// The display text of a delivery-method id or a wallet-provider code in sentences.
#include <string>
#include <string_view>

namespace tivaro {

// A method id gives its localised label; a wallet-provider code its brand followed by the
// lower-cased localised word for mobile wallet; any other code is returned unchanged.
std::string transferMethodDisplayText(std::string_view code);

}  // namespace tivaro
