#include "ui/image_assets.hpp"

#include <string>

namespace tivaro {

platform::Node ImageAsset::image() const { return platform::Image(std::string(name)); }

}  // namespace tivaro
