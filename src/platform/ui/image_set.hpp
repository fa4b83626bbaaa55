#pragma once
// ImageSet: the module's pictures by the names screens use. Three kinds live in the resources,
// all as SVG drawn when a screen or snapshot is rasterised:
//   - module images, `Image("visa_logo")`: resources/images/<name>.svg;
//   - country flags, `Image("MEX")`: images/flags/<ISO3>.svg, from the flag set scripts/setup installs;
//   - system symbols, `SystemImage("chevron.right")`: resources/symbols/<name>.svg, drawn in black
//     and tinted with the foreground colour like a template image.
// A name the set lacks draws nothing; choosing a fallback ("fallback" for flags) is the caller's.
//
//   if (!ImageSet::module().hasImage(code)) code = "fallback";
//   PlatformServices{.images = std::make_shared<BundleImageRegistry>()}
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/geometry.hpp"
#include "platform/ui/platform_services.hpp"

namespace tivaro::platform {

class Bundle;

class ImageSet {
 public:
  // Reads from the given bundle, or from Bundle::module() at each call when null.
  explicit ImageSet(std::shared_ptr<const Bundle> bundle = nullptr);
  // The set of the module's own resources.
  static const ImageSet& module();

  // The SVG of a module image or flag, or nothing.
  std::optional<std::string_view> imageData(std::string_view name) const;
  // The SVG of a system symbol, or nothing.
  std::optional<std::string_view> symbolData(std::string_view symbol) const;
  bool hasImage(std::string_view name) const { return imageData(name).has_value(); }
  bool hasSymbol(std::string_view symbol) const { return symbolData(symbol).has_value(); }
  // Every image (module images and flags) and every symbol, sorted.
  std::vector<std::string> imageNames() const;
  std::vector<std::string> symbolNames() const;

  // The size an image or symbol has unless a frame says otherwise (its SVG's own size, in
  // points); nothing when it is missing or does not parse.
  std::optional<Size> imageSize(std::string_view name) const;
  std::optional<Size> symbolSize(std::string_view symbol) const;

 private:
  std::shared_ptr<const Bundle> bundle() const;
  std::shared_ptr<const Bundle> bundle_;
};

namespace detail {
// SVG rasters drawn into the renderer's cache so far (tests and benchmarks).
std::size_t svgRastersMade();
// The SVG document's own size in points, or nothing when it does not parse. Read from the root
// element's start tag where that says it plainly; the document is parsed otherwise.
std::optional<Size> svgSize(std::string_view svg);
// The same from the whole document, parsed by librsvg.
std::optional<Size> parsedSvgSize(std::string_view svg);
}  // namespace detail

// The platform service answering "does the module have image X" from the module's resources.
class BundleImageRegistry final : public ImageRegistry {
 public:
  bool hasImage(const std::string& name) const override { return ImageSet::module().hasImage(name); }
};

}  // namespace tivaro::platform
