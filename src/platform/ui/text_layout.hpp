#pragma once
// Text measurement and line breaking with real font metrics (Pango over HarfBuzz and FreeType).
// The module's fonts come from its own resources: a font registered with FontRegistry
// ("SFProText-Bold") is drawn from those bytes, never from a copy the host may have installed; a
// font that is not registered, and the system font, fall back to the host's sans-serif face of
// the same size and weight. Sizes are in points and do not depend on the drawing scale.
//
//   TextLook look;
//   look.font = Font::named("SFProText-Regular", 14);
//   look.lineLimit = 2;
//   TextMeasurement m = measureText("A long disclaimer ...", {}, look, 300.0);
//   m.lineCount; m.size.height; m.truncated;
//
// The layout pass measures every Text node this way; screens do not call it.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "geometry.hpp"
#include "node.hpp"
#include "view_color.hpp"

namespace tivaro::platform {

// The look of a text as its modifiers and style leave it (spans may change parts of it).
struct TextLook {
  Font font = Font::system(17);
  bool bold = false;
  bool italic = false;
  bool underline = false;
  std::optional<ViewColor> underlineColor;
  double tracking = 0;     // extra points between characters
  double lineSpacing = 0;  // extra points between lines
  std::optional<double> lineHeight;  // every line exactly this high (then no line spacing)
  std::optional<int> lineLimit;
  TextAlignment alignment = TextAlignment::leading;
  bool operator==(const TextLook&) const = default;
};

struct TextMeasurement {
  Size size;              // points; the width is the widest line's
  int lineCount = 0;
  bool truncated = false;  // cut at the line limit (ends with an ellipsis)
  double firstBaseline = 0;
};

// Lays the text out at `width` (nothing or infinity: lines break only at newlines) and measures it.
TextMeasurement measureText(std::string_view text, const std::vector<TextSpan>& spans, const TextLook& look,
                            std::optional<double> width);

// Which face a font draws with: the font file and whether it is one of the module's resources.
struct ResolvedFace {
  std::string file;
  std::string family;
  bool fromModule = false;
};
ResolvedFace resolveFace(const Font& font, bool bold = false, bool italic = false);

}  // namespace tivaro::platform
