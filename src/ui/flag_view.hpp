#pragma once
// Country flags. A flag is chosen by ISO 3166-1 alpha-3 code from the fixed list of codes the
// module has flag images for, compared exactly (so "mex" is not "MEX"); an unlisted or absent
// code, or a listed one whose image the module lacks, shows the image "fallback".
//
//   FlagView(FlagImage(country.iso3Code), 24, 32)
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "platform/ui/node.hpp"

namespace tivaro {

namespace platform {
class ImageRegistry;
}

// The 252 codes with a flag image, sorted; EUR, UAE (beside ARE) and XKX are not ISO codes.
const std::array<std::string_view, 252>& flagCodes();

inline constexpr std::string_view fallbackFlagImageName = "fallback";

struct FlagImage {
  // The code itself when it is on the list (and, given `images`, the module has that image),
  // else the fallback image.
  explicit FlagImage(const std::optional<std::string>& countryCode, const platform::ImageRegistry* images = nullptr);

  // The image name as drawn: `image`, or the fallback image when `images` lacks it.
  std::string resolved(const platform::ImageRegistry* images) const;

  std::string image;  // an image name, never empty
};

// The flag filling `width` by `height` points with its own aspect ratio kept, aligned to the
// leading edge (an overflowing image shows its leading part), corners rounded by 2 points. The
// image is checked against the module's images where it is drawn.
platform::Node FlagView(FlagImage flagImage, double height, double width);

}  // namespace tivaro
