/*
 * Shows an asset's dark variant only when it has one and the interface style is currently dark.
 */
#include "ui/image_assets.hpp"

#include <string>

#include "platform/ui/interface_style.hpp"

namespace tivaro {

platform::Node ImageAsset::image() const {
  const bool dark = !darkName.empty() && platform::currentInterfaceStyle() == platform::InterfaceStyle::dark;
  return platform::Image(std::string(dark ? darkName : name));
}

}  // namespace tivaro
