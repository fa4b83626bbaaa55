#pragma once
// The rasteriser: draws a laid-out tree into an RGBA image with Cairo and encodes it as PNG.
// It draws backgrounds and fills (rounded, continuous or chosen corners), borders (dashed too),
// clips, opacity, shadows, offsets, text runs (fonts, bold, underline, colours), images and
// symbols from the resources (template images tinted with the foreground), and simple shapes;
// hidden views keep their place and are not drawn. An empty or zero size gives no image.
//
//   host.saveSnapshot("out/review.png");                       // a whole screen (ViewHost)
//   auto image = snapshotView(ReceiptView(vm), SnapshotOptions::from(environment()));
//   if (image) photoAlbum->savePng(image->png());
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <vector>

#include "color.hpp"
#include "layout.hpp"
#include "node.hpp"
#include "view_color.hpp"

namespace tivaro::platform {

struct Environment;

// Pixels, row by row from the top, 4 bytes each (red, green, blue, alpha; not premultiplied).
struct RasterImage {
  int width = 0;   // pixels
  int height = 0;  // pixels
  double scale = 1;  // pixels per point
  std::vector<std::uint8_t> rgba;

  Color pixel(int x, int y) const;
  // PNG bytes; empty when the image is (or holds fewer bytes than its size needs).
  std::vector<std::uint8_t> png() const;
  bool writePng(const std::filesystem::path& path) const;
  static std::optional<RasterImage> decodePng(const std::vector<std::uint8_t>& png);
};

struct RenderOptions {
  double scale = 1;                 // pixels per point
  std::optional<Color> background;  // none: transparent
};

// Draws the item (placed by LayoutTree::layout) and what it holds; `region` (points) becomes the
// image. Nothing when the region has no area.
std::optional<RasterImage> renderImage(const LayoutItem& root, Rect region, const RenderOptions& options = {});

// A whole screen: layers drawn bottom to top (the shown root, then sheets, covers and alerts),
// each over an optional dimming of what is below and on its own background.
struct RenderLayer {
  const LayoutItem* root = nullptr;
  Rect rect;                         // where the layer sits (a sheet: the lower part of the screen)
  std::optional<Color> dimBelow;     // drawn over the whole screen before the layer
  std::optional<Color> background;   // fills `rect` before the content
  double topCornerRadius = 0;        // sheets round their top corners
};
std::optional<RasterImage> renderScene(const std::vector<RenderLayer>& layers, Size screen,
                                       const RenderOptions& options = {});

// An off-screen rendering of a view at its ideal size, vertical size fixed (a long text keeps
// all its lines), on a transparent background; nothing when that size is empty.
struct SnapshotOptions {
  std::optional<double> width;  // proposes a width instead of the ideal one
  double scale = 1;
  ColorScheme colorScheme = ColorScheme::light;
  std::function<std::optional<Color>(const ViewColor& role, ColorScheme)> colorResolver;
  // The colours and scheme of where the view is shown.
  static SnapshotOptions from(const Environment& environment);
};
std::optional<RasterImage> snapshotView(Node view, const SnapshotOptions& options = {});

}  // namespace tivaro::platform
