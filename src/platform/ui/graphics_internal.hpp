#pragma once
// Internal to the platform's drawing code: include only from .cpp files (it brings in Cairo).
// Shared by the text layer, the image set and the renderer.
#include <cairo.h>

#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/ui/color.hpp"
#include "platform/ui/geometry.hpp"
#include "platform/ui/image_set.hpp"
#include "platform/ui/text_layout.hpp"

namespace tivaro::platform::detail {

// Draws the SVG stretched into the rectangle (x, y, width, height). False when it does not parse.
// Screens draw from rasters cached by document, pixel size and sub-pixel offset.
bool drawSvg(cairo_t* cr, std::string_view svg, double x, double y, double width, double height);

// Draws a text laid out as measureText lays it out at `width`, its layout box's top-left corner
// at (x, y), in `color` where no span gives another (span colours go through `resolve`).
void drawText(cairo_t* cr, std::string_view text, const std::vector<TextSpan>& spans, const TextLook& look,
              std::optional<double> width, double x, double y, const Color& color,
              const std::function<Color(const ViewColor&)>& resolve);

}  // namespace tivaro::platform::detail
