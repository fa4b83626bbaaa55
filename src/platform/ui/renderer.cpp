/*
 * Rasterizes laid-out LayoutItem trees with cairo into RasterImages that hold straight (not
 * premultiplied) RGBA bytes, and encodes and decodes those images as PNG. renderImage and
 * renderScene size a Surface with pixelSize, scale the context so drawing happens in points, and
 * hand each root to a Drawer. The Drawer walks an item from its outermost modifier level inward to
 * its content, then recurses into children, skipping any item whose cached ink bounds miss the
 * current clip. fromSurface and png() convert between cairo's premultiplied pixels and the image's
 * straight bytes in opposite directions.
 */
#include "platform/ui/renderer.hpp"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/ui/graphics_internal.hpp"
#include "platform/ui/image_set.hpp"
#include "platform/ui/node_data.hpp"
#include "platform/ui/platform_services.hpp"
#include "platform/ui/text_field.hpp"
#include "platform/ui/view.hpp"

namespace tivaro::platform {

using namespace detail;

namespace {

// Items without an environment resolve colors against a default-constructed Environment; it is
// static so the returned reference outlives the call.
const Environment& environmentOf(const LayoutItem& item) {
  static const Environment fallback;
  return item.environment ? *item.environment : fallback;
}

void setColor(cairo_t* cr, const Color& c) { cairo_set_source_rgba(cr, c.red, c.green, c.blue, c.alpha); }

void fillRect(cairo_t* cr, const Color& c, Rect r) {
  setColor(cr, c);
  cairo_rectangle(cr, r.x, r.y, r.width, r.height);
  cairo_fill(cr);
}

// Corner is a bit set; corners not in it get radius 0, so their arc collapses to a square corner.
// The radius is clamped to half the shorter side so arcs never overlap: a 100x40 rect asked for 30
// gets 20, which is a capsule.
void roundedPath(cairo_t* cr, Rect r, double radius, Corner corners) {
  radius = std::clamp(radius, 0.0, std::min(r.width, r.height) / 2);
  auto has = [&](Corner c) { return (static_cast<int>(corners) & static_cast<int>(c)) != 0; };
  const double tl = has(Corner::topLeft) ? radius : 0;
  const double tr = has(Corner::topRight) ? radius : 0;
  const double br = has(Corner::bottomRight) ? radius : 0;
  const double bl = has(Corner::bottomLeft) ? radius : 0;
  cairo_new_sub_path(cr);
  cairo_arc(cr, r.maxX() - tr, r.y + tr, tr, -M_PI / 2, 0);
  cairo_arc(cr, r.maxX() - br, r.maxY() - br, br, 0, M_PI / 2);
  cairo_arc(cr, r.x + bl, r.maxY() - bl, bl, M_PI / 2, M_PI);
  cairo_arc(cr, r.x + tl, r.y + tl, tl, M_PI, 3 * M_PI / 2);
  cairo_close_path(cr);
}

// Only adds a path; callers fill, stroke or clip it. Circles and capsules are sized from the
// shorter side and centered in r.
void shapePath(cairo_t* cr, const ShapeSpec& shape, Rect r) {
  switch (shape.kind) {
    case ShapeKind::rectangle: cairo_rectangle(cr, r.x, r.y, r.width, r.height); break;
    case ShapeKind::roundedRectangle: roundedPath(cr, r, shape.cornerRadius, shape.corners); break;
    case ShapeKind::capsule: roundedPath(cr, r, std::min(r.width, r.height) / 2, Corner::all); break;
    case ShapeKind::circle: {
      const double radius = std::min(r.width, r.height) / 2;
      cairo_new_sub_path(cr);
      cairo_arc(cr, r.x + r.width / 2, r.y + r.height / 2, radius, 0, 2 * M_PI);
      break;
    }
    case ShapeKind::ellipse: {
      // A zero or negative size would scale the matrix to zero, so no path is added. cairo stores
      // paths in device space, so restoring the transform keeps the stretched circle as an
      // ellipse.
      if (r.width <= 0 || r.height <= 0) break;
      cairo_save(cr);
      cairo_translate(cr, r.x + r.width / 2, r.y + r.height / 2);
      cairo_scale(cr, r.width / 2, r.height / 2);
      cairo_new_sub_path(cr);
      cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
      cairo_restore(cr);
      break;
    }
  }
}

// The host (and port) of an address, without any user information: what a picture of a web view
// names the page by. Paths and queries may carry session identifiers, so they are left out.
std::string pageHost(std::string_view url) {
  const auto scheme = url.find("://");
  if (scheme == std::string_view::npos) return {};
  std::string_view rest = url.substr(scheme + 3);
  // find_first_of returns npos when there is no path, so the min keeps the whole remainder.
  rest = rest.substr(0, std::min(rest.find_first_of("/?#"), rest.size()));
  if (const auto at = rest.rfind('@'); at != std::string_view::npos) rest = rest.substr(at + 1);
  return std::string(rest);
}

// Shrinks r by `by` on every side, never below zero size; callers inset by half a stroke width so
// the centered stroke stays inside r.
Rect inset(Rect r, double by) { return {r.x + by, r.y + by, std::max(0.0, r.width - 2 * by), std::max(0.0, r.height - 2 * by)}; }

// Draws LayoutItem trees into one cairo context it does not own; the ink-bounds cache lives as
// long as the Drawer, so each render makes a new one.
class Drawer {
 public:
  explicit Drawer(cairo_t* cr) : cr_(cr) {}

  void draw(const LayoutItem& item) {
    // levels[0] is the content frame and levels[i] the frame of modifier i-1; an item with no
    // levels was never laid out and draws nothing.
    if (item.levels.empty() || !inClip(item)) return;
    drawLevel(item, item.levels.size() - 1);
  }

 private:
  // How far ink may stray outside the rects the layout gave (glyph overhangs, antialiasing).
  static constexpr double kInkMargin = 16;

  // An empty optional acts as the identity, so folding rects starts from the first one.
  static Rect united(const std::optional<Rect>& a, Rect b) {
    if (!a) return b;
    const double x = std::min(a->x, b.x);
    const double y = std::min(a->y, b.y);
    return {x, y, std::max(a->maxX(), b.maxX()) - x, std::max(a->maxY(), b.maxY()) - y};
  }

  // Where an item and everything it holds may draw (points); none when it draws nothing.
  const std::optional<Rect>& bounds(const LayoutItem& item) {
    // Memoized per item address. unordered_map keeps element references stable across inserts, so
    // the reference returned stays valid while children's bounds are added during the recursion.
    if (auto it = bounds_.find(&item); it != bounds_.end()) return it->second;
    std::optional<Rect> u;
    if (!item.levels.empty()) {
      for (const Rect& r : item.levels) u = united(u, r);
      // Text may measure larger than its content frame, so the measured size, anchored at the
      // content origin, is added.
      if (item.node.kind() == NodeKind::text) {
        const Rect c = item.contentFrame();
        u = united(u, {c.x, c.y, std::max(c.width, item.text.size.width), std::max(c.height, item.text.size.height)});
      }
      auto add = [&](const LayoutItem* other) {
        if (const auto& b = bounds(*other)) u = united(u, *b);
      };
      for (const auto* c : item.children) add(c);
      for (const auto& [index, deco] : item.decorations) add(deco);
      if (item.navigationBar) add(item.navigationBar);
      // Each shadow grows the union (children included) by its offset plus its radius on every
      // side; u is already set because levels is not empty.
      item.node.data().each<ShadowMod>([&](const ShadowMod& x) {
        const double spread = std::abs(x.shadow.radius);
        u = united(u, {u->x + x.shadow.x - spread, u->y + x.shadow.y - spread, u->width + 2 * spread,
                       u->height + 2 * spread});
      });
    }
    return bounds_.emplace(&item, u).first->second;
  }

  // Whether any of the item's ink can land inside the current clip: what lies off screen (rows
  // of a long list scrolled away) is not drawn at all.
  bool inClip(const LayoutItem& item) {
    // cairo_clip_extents reports the clip in user space, the same points as the bounds; the margin
    // keeps overhanging glyphs and antialiased edges from being culled.
    const auto& b = bounds(item);
    if (!b) return false;
    double x1 = 0;
    double y1 = 0;
    double x2 = 0;
    double y2 = 0;
    cairo_clip_extents(cr_, &x1, &y1, &x2, &y2);
    return b->x - kInkMargin < x2 && b->maxX() + kInkMargin > x1 && b->y - kInkMargin < y2 &&
           b->maxY() + kInkMargin > y1;
  }

  Color resolve(const LayoutItem& item, const ViewColor& c) const { return environmentOf(item).resolve(c); }
  Color foreground(const LayoutItem& item) const {
    // Items without an explicit foreground use the system label color.
    return resolve(item, item.foreground.value_or(ViewColor(SystemColor::label)));
  }

  void decoration(const LayoutItem& item, std::size_t index) {
    // Decorations are keyed by modifier index, and every decoration with that key is drawn, in
    // stored order.
    for (const auto& [k, deco] : item.decorations) {
      if (k == index) draw(*deco);
    }
  }

  // Recurses from the outermost level inward: level n applies modifiers[n-1] around level n-1, so
  // modifiers[0] sits closest to the content. With modifiers [padding, background, opacity],
  // drawing starts at level 3, where opacity wraps the background fill at levels[2], which wraps
  // padding, which passes through to the content.
  void drawLevel(const LayoutItem& item, std::size_t level) {
    if (level == 0) {
      drawContent(item);
      return;
    }
    const Modifier& m = item.node.data().modifiers[level - 1];
    const Rect r = item.levels[level];
    auto inner = [&] { drawLevel(item, level - 1); };
    std::visit(Overloaded{
                   [&](const HiddenMod& x) {
                     // A hidden item draws nothing, but bounds() still counts its area.
                     if (!x.on) inner();
                   },
                   [&](const OpacityMod& x) {
                     // Drawing into a group and painting it with one alpha fades overlapping
                     // children as a whole instead of each one separately.
                     cairo_push_group(cr_);
                     inner();
                     cairo_pop_group_to_source(cr_);
                     cairo_paint_with_alpha(cr_, std::clamp(x.value, 0.0, 1.0));
                   },
                   [&](const ClipMod& x) {
                     // The clip follows this level's rect; save and restore limit it to the
                     // wrapped content.
                     cairo_save(cr_);
                     shapePath(cr_, x.shape, r);
                     cairo_clip(cr_);
                     inner();
                     cairo_restore(cr_);
                   },
                   [&](const BackgroundMod& x) {
                     // The fill and matching decorations go down before the content so they sit
                     // beneath it; an overlay below draws them after the content.
                     if (x.color) fillRect(cr_, resolve(item, *x.color), r);
                     decoration(item, level - 1);
                     inner();
                   },
                   [&](const OverlayMod& x) {
                     inner();
                     if (x.color) fillRect(cr_, resolve(item, *x.color), r);
                     decoration(item, level - 1);
                   },
                   [&](const BorderMod& x) {
                     inner();
                     // Insetting by half the stroke width keeps the whole line inside r.
                     stroke(resolve(item, x.color), x.shape, inset(r, x.stroke.width / 2), x.stroke);
                   },
                   [&](const ShadowMod& x) {
                     // The content is rendered once into a pattern. Its alpha masks the shadow
                     // color at the shadow offset, and the pattern is then painted unshifted on
                     // top of that shadow.
                     cairo_push_group(cr_);
                     inner();
                     cairo_pattern_t* content = cairo_pop_group(cr_);
                     cairo_save(cr_);
                     setColor(cr_, resolve(item, x.shadow.color));
                     cairo_translate(cr_, x.shadow.x, x.shadow.y);
                     cairo_mask(cr_, content);
                     cairo_restore(cr_);
                     cairo_set_source(cr_, content);
                     cairo_paint(cr_);
                     cairo_pattern_destroy(content);
                   },
                   [&](const auto&) { inner(); },
               },
               m.value);
  }

  // Save and restore keep the line width and dash pattern from leaking into later drawing; the
  // dash always starts at offset 0.
  void stroke(const Color& color, const ShapeSpec& shape, Rect r, const StrokeStyle& style) {
    cairo_save(cr_);
    setColor(cr_, color);
    cairo_set_line_width(cr_, style.width);
    if (!style.dash.empty()) cairo_set_dash(cr_, style.dash.data(), static_cast<int>(style.dash.size()), 0);
    shapePath(cr_, shape, r);
    cairo_stroke(cr_);
    cairo_restore(cr_);
  }

  void children(const LayoutItem& item) {
    std::vector<const LayoutItem*> order(item.children.begin(), item.children.end());
    // Children with higher z draw later, so they end up on top. Missing ZIndexMod counts as 0, and
    // the stable sort keeps layout order for ties: z values {0, 1, 0} for A, B, C draw A, C, B.
    std::stable_sort(order.begin(), order.end(), [](const LayoutItem* a, const LayoutItem* b) {
      const auto* za = a->node.data().first<ZIndexMod>();
      const auto* zb = b->node.data().first<ZIndexMod>();
      return (za ? za->z : 0) < (zb ? zb->z : 0);
    });
    for (const auto* c : order) draw(*c);
  }

  void text(const LayoutItem& item, const std::string& text, Rect r, const Color& color, const TextLook& look) {
    // A single unwrapped run (no width limit) at r's top-left corner.
    drawText(cr_, text, {}, look, std::nullopt, r.x, r.y, color,
             [&](const ViewColor& c) { return resolve(item, c); });
  }

  void drawContent(const LayoutItem& item) {
    const NodeData& d = item.node.data();
    const Rect r = item.contentFrame();
    switch (d.kind) {
      case NodeKind::text: {
        const auto& t = *d.propsAs<TextProps>();
        // Text wraps to the content width.
        drawText(cr_, t.text, t.spans, item.look, r.width, r.x, r.y, foreground(item),
                 [&](const ViewColor& c) { return resolve(item, c); });
        break;
      }
      case NodeKind::image: image(item, *d.propsAs<ImageProps>(), r); break;
      case NodeKind::shape: {
        const auto& s = *d.propsAs<ShapeProps>();
        // A shape with neither fill nor stroke is filled with the foreground; with both, the
        // stroke is drawn over the fill.
        if (s.fill || !s.strokeColor) {
          setColor(cr_, s.fill ? resolve(item, *s.fill) : foreground(item));
          shapePath(cr_, s.shape, r);
          cairo_fill(cr_);
        }
        if (s.strokeColor) stroke(resolve(item, *s.strokeColor), s.shape, inset(r, s.stroke.width / 2), s.stroke);
        break;
      }
      case NodeKind::divider:
        fillRect(cr_, resolve(item, SystemColor::separator), r);
        break;
      case NodeKind::textField:
      case NodeKind::secureField:
      case NodeKind::textEditor:
      case NodeKind::platformTextField: {
        const auto* f = d.propsAs<FieldProps>();
        // Live field text from the item takes precedence over the bound value. The secure mask
        // counts characters rather than bytes.
        std::string shown = item.fieldText ? *item.fieldText : f && f->text ? f->text->get() : std::string();
        if (d.kind == NodeKind::secureField) shown = std::string(characterCount(shown), '*');
        const bool placeholder = shown.empty();
        // An empty field shows its placeholder in the secondary label color.
        if (placeholder) shown = item.fieldText ? item.fieldPlaceholder : f ? f->placeholder : std::string();
        const Color c = placeholder ? resolve(item, SystemColor::secondaryLabel) : foreground(item);
        cairo_save(cr_);
        cairo_rectangle(cr_, r.x, r.y, r.width, r.height);
        cairo_clip(cr_);
        // The height of one line of "Ag" centers the text vertically: a 44-point field with a
        // 20-point line starts its text 12 points down.
        const double h = measureText("Ag", {}, item.look, std::nullopt).size.height;
        text(item, shown, {r.x, r.y + (r.height - h) / 2, r.width, h}, c, item.look);
        cairo_restore(cr_);
        break;
      }
      case NodeKind::picker: {
        const auto& p = *d.propsAs<PickerProps>();
        const int sel = p.selection.get();
        // Only the selected option is drawn; a selection outside the options draws nothing.
        if (sel >= 0 && sel < static_cast<int>(p.options.size())) {
          text(item, p.options[static_cast<std::size_t>(sel)], r, foreground(item), item.look);
        }
        break;
      }
      case NodeKind::toggle: {
        // Children (the label) draw first. The 51x31 track sits at the right edge, centered
        // vertically, and the 27-point knob is inset 2 points: track.x + 2 when off, maxX - 29
        // when on.
        children(item);
        const bool on = d.propsAs<ToggleProps>()->isOn.get();
        const Rect track{r.maxX() - 51, r.y + (r.height - 31) / 2, 51, 31};
        setColor(cr_, on ? Color::rgba8(52, 199, 89) : resolve(item, SystemColor::secondaryBackground));
        shapePath(cr_, ShapeSpec::capsule(), track);
        cairo_fill(cr_);
        setColor(cr_, Color::white());
        shapePath(cr_, ShapeSpec::circle(), {on ? track.maxX() - 29 : track.x + 2, track.y + 2, 27, 27});
        cairo_fill(cr_);
        break;
      }
      case NodeKind::progress: {
        const auto& p = *d.propsAs<ProgressProps>();
        // A known fraction fills a clamped share of the track: 0.25 of a 200-point bar is 50
        // points. Without a fraction, a three-quarter arc is stroked 2 points inside the frame.
        if (p.fraction) {
          setColor(cr_, resolve(item, SystemColor::secondaryBackground));
          shapePath(cr_, ShapeSpec::capsule(), r);
          cairo_fill(cr_);
          setColor(cr_, foreground(item));
          shapePath(cr_, ShapeSpec::capsule(), {r.x, r.y, r.width * std::clamp(*p.fraction, 0.0, 1.0), r.height});
          cairo_fill(cr_);
        } else {
          cairo_save(cr_);
          setColor(cr_, resolve(item, SystemColor::gray));
          cairo_set_line_width(cr_, 2.5);
          cairo_arc(cr_, r.x + r.width / 2, r.y + r.height / 2, std::min(r.width, r.height) / 2 - 2, 0, 1.5 * M_PI);
          cairo_stroke(cr_);
          cairo_restore(cr_);
        }
        break;
      }
      case NodeKind::webView: webPage(item, d.propsAs<WebViewProps>()->options.url, r); break;
      case NodeKind::alert:
        setColor(cr_, resolve(item, SystemColor::secondaryBackground));
        // The alert card is a rounded rect with radius 14 behind its children.
        roundedPath(cr_, r, 14, Corner::all);
        cairo_fill(cr_);
        children(item);
        break;
      case NodeKind::screen:
        children(item);
        // The navigation bar draws after the children so it stays on top.
        if (item.navigationBar) draw(*item.navigationBar);
        break;
      case NodeKind::scrollView:
        // Children of a scroll view are clipped to its frame.
        cairo_save(cr_);
        cairo_rectangle(cr_, r.x, r.y, r.width, r.height);
        cairo_clip(cr_);
        children(item);
        cairo_restore(cr_);
        break;
      default: children(item); break;
    }
  }

  // Pages are not drawn here: a web view with a page to load shows as loading it, named by the
  // page's host; one without (an address that does not parse) stays blank.
  void webPage(const LayoutItem& item, const std::string& url, Rect r) {
    // Frames under one point and addresses that do not parse draw nothing.
    if (r.width < 1 || r.height < 1 || !isWellFormedUrl(url)) return;
    cairo_save(cr_);
    cairo_rectangle(cr_, r.x, r.y, r.width, r.height);
    cairo_clip(cr_);
    const double cx = r.x + r.width / 2;
    // The spinner is centered horizontally and vertically, but never lower than 160 points below
    // the frame's top.
    const double cy = r.y + std::min(r.height / 2, 160.0);
    setColor(cr_, resolve(item, SystemColor::gray));
    cairo_set_line_width(cr_, 2.5);
    cairo_arc(cr_, cx, cy, 12, 0, 1.5 * M_PI);
    cairo_stroke(cr_);
    const std::string host = pageHost(url);
    if (!host.empty()) {
      TextLook look;
      look.font = Font::system(13);
      look.lineLimit = 1;
      // The host label is limited to one line and to the frame width minus 16 points per side,
      // centered 24 points below the spinner.
      const double width = std::min(measureText(host, {}, look, std::nullopt).size.width, std::max(0.0, r.width - 32));
      drawText(cr_, host, {}, look, width, cx - width / 2, cy + 24, resolve(item, SystemColor::secondaryLabel),
               [&](const ViewColor& c) { return resolve(item, c); });
    }
    cairo_restore(cr_);
  }

  void image(const LayoutItem& item, const ImageProps& p, Rect r) {
    // System symbols and named images come from separate lookups in the module's image set; a
    // missing name draws nothing.
    const auto data = p.systemSymbol ? ImageSet::module().symbolData(p.name) : ImageSet::module().imageData(p.name);
    if (!data) return;
    const bool tinted = p.systemSymbol || p.rendering == ImageRendering::asTemplate;
    if (!tinted) {
      drawSvg(cr_, *data, r.x, r.y, r.width, r.height);
      return;
    }
    // For tinted images the SVG is drawn into a group whose alpha masks the foreground color, so
    // only the shape is kept and its own colors are replaced.
    cairo_push_group(cr_);
    drawSvg(cr_, *data, r.x, r.y, r.width, r.height);
    cairo_pattern_t* shape = cairo_pop_group(cr_);
    setColor(cr_, foreground(item));
    cairo_mask(cr_, shape);
    cairo_pattern_destroy(shape);
  }

  cairo_t* cr_;
  // Keyed by address, so the tree must not change while this Drawer is in use.
  std::unordered_map<const LayoutItem*, std::optional<Rect>> bounds_;
};

// Owns a cairo ARGB32 image surface and its context and destroys both; copying is deleted so they
// are never destroyed twice.
struct Surface {
  cairo_surface_t* surface = nullptr;
  cairo_t* cr = nullptr;
  Surface(int w, int h) {
    surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cr = cairo_create(surface);
  }
  ~Surface() {
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
  }
  Surface(const Surface&) = delete;
  Surface& operator=(const Surface&) = delete;
};

// Cairo keeps premultiplied native-endian ARGB; the image keeps straight RGBA bytes.
RasterImage fromSurface(cairo_surface_t* surface, double scale) {
  // Flushing makes pending drawing visible in memory before the raw pixels are read.
  cairo_surface_flush(surface);
  RasterImage image;
  image.width = cairo_image_surface_get_width(surface);
  image.height = cairo_image_surface_get_height(surface);
  image.scale = scale;
  const int stride = cairo_image_surface_get_stride(surface);
  const unsigned char* data = cairo_image_surface_get_data(surface);
  image.rgba.resize(static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4);
  // Plain arithmetic on raw pointers: a whole screen is millions of pixels, and the sanitized debug
  // build calls every helper it is given. An opaque pixel has nothing to undo.
  std::uint8_t* out = image.rgba.data();
  for (int y = 0; y < image.height; ++y) {
    // Rows are stride bytes apart, which may exceed width * 4. Reading whole native-endian words
    // makes the channel shifts work on any byte order.
    const auto* row = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
    for (int x = 0; x < image.width; ++x, out += 4) {
      const std::uint32_t px = row[x];
      const std::uint32_t a = px >> 24;
      std::uint32_t r = (px >> 16) & 0xFF;
      std::uint32_t g = (px >> 8) & 0xFF;
      std::uint32_t b = px & 0xFF;
      if (a == 0) {
        r = g = b = 0;
      } else if (a != 255) {
        // Undoes premultiplication with rounding: a = 128 with stored red 64 gives (16320 + 64) /
        // 128 = 128. Values above 255, from a channel larger than its alpha, are clamped; fully
        // transparent pixels become zero.
        r = (r * 255 + a / 2) / a;
        g = (g * 255 + a / 2) / a;
        b = (b * 255 + a / 2) / a;
        r = r > 255 ? 255 : r;
        g = g > 255 ? 255 : g;
        b = b > 255 ? 255 : b;
      }
      out[0] = static_cast<std::uint8_t>(r);
      out[1] = static_cast<std::uint8_t>(g);
      out[2] = static_cast<std::uint8_t>(b);
      out[3] = static_cast<std::uint8_t>(a);
    }
  }
  return image;
}

std::optional<std::pair<int, int>> pixelSize(Size points, double scale) {
  // The negated comparisons also reject NaN sizes and scales.
  if (!(points.width > 0) || !(points.height > 0) || !(scale > 0) || !std::isfinite(points.width) ||
      !std::isfinite(points.height)) {
    return std::nullopt;
  }
  // Subtracting 1e-6 keeps floating-point noise from adding a pixel: 390 * 3 computed as
  // 1170.0000001 still gives 1170, while 100.4 points at scale 2 gives 201.
  const int w = static_cast<int>(std::ceil(points.width * scale - 1e-6));
  const int h = static_cast<int>(std::ceil(points.height * scale - 1e-6));
  // Cairo's image surfaces stop at 32767 pixels a side.
  if (w <= 0 || h <= 0 || w > 32767 || h > 32767) return std::nullopt;
  return std::make_pair(w, h);
}

// PNG write callback: appends each chunk to the vector passed as closure and always reports
// success.
cairo_status_t appendBytes(void* closure, const unsigned char* data, unsigned int length) {
  auto* out = static_cast<std::vector<std::uint8_t>*>(closure);
  out->insert(out->end(), data, data + length);
  return CAIRO_STATUS_SUCCESS;
}

struct ReadCursor {
  const std::vector<std::uint8_t>* bytes;
  std::size_t at = 0;
};

cairo_status_t readBytes(void* closure, unsigned char* data, unsigned int length) {
  auto* c = static_cast<ReadCursor*>(closure);
  // A short read fails the decode; at never exceeds size, so the subtraction cannot wrap.
  if (c->bytes->size() - c->at < length) return CAIRO_STATUS_READ_ERROR;
  std::memcpy(data, c->bytes->data() + c->at, length);
  c->at += length;
  return CAIRO_STATUS_SUCCESS;
}

}  // namespace

Color RasterImage::pixel(int x, int y) const {
  // Out-of-range coordinates return a clear color. Bytes are straight RGBA in rows of width * 4.
  if (x < 0 || y < 0 || x >= width || y >= height) return Color::clear();
  const std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
  return Color::rgba8(p[0], p[1], p[2], p[3]);
}

std::vector<std::uint8_t> RasterImage::png() const {
  std::vector<std::uint8_t> out;
  // Zero sizes and buffers shorter than width * height * 4 produce an empty result instead of
  // reading past the end.
  if (width <= 0 || height <= 0) return out;
  if (rgba.size() < static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) return out;
  Surface s(width, height);
  cairo_surface_flush(s.surface);
  const int stride = cairo_image_surface_get_stride(s.surface);
  unsigned char* data = cairo_image_surface_get_data(s.surface);
  // As in fromSurface(): raw pointers, and nothing to do for an opaque pixel.
  const std::uint8_t* p = rgba.data();
  for (int y = 0; y < height; ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
    for (int x = 0; x < width; ++x, p += 4) {
      const std::uint32_t a = p[3];
      std::uint32_t r = p[0];
      std::uint32_t g = p[1];
      std::uint32_t b = p[2];
      if (a != 255) {
        // Premultiplies with rounding: red 255 at alpha 128 gives (32640 + 127) / 255 = 128.
        r = (r * a + 127) / 255;
        g = (g * a + 127) / 255;
        b = (b * a + 127) / 255;
      }
      row[x] = (a << 24) | (r << 16) | (g << 8) | b;
    }
  }
  // After writing pixels directly, cairo must be told the surface changed before it encodes it; an
  // encoding failure yields an empty vector.
  cairo_surface_mark_dirty(s.surface);
  if (cairo_surface_write_to_png_stream(s.surface, appendBytes, &out) != CAIRO_STATUS_SUCCESS) out.clear();
  return out;
}

bool RasterImage::writePng(const std::filesystem::path& path) const {
  const auto bytes = png();
  // When there is nothing to encode, it returns false without touching the file.
  if (bytes.empty()) return false;
  std::error_code ignored;
  // Errors creating directories are ignored; a missing directory then shows up as the stream
  // failing to open.
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ignored);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

std::optional<RasterImage> RasterImage::decodePng(const std::vector<std::uint8_t>& png) {
  ReadCursor cursor{&png};
  cairo_surface_t* surface = cairo_image_surface_create_from_png_stream(readBytes, &cursor);
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(surface);
    return std::nullopt;
  }
  cairo_surface_t* argb = surface;
  // PNGs that decode to another format are painted onto a new ARGB32 surface so fromSurface always
  // reads 32-bit pixels; decoded images have scale 1.
  if (cairo_image_surface_get_format(surface) != CAIRO_FORMAT_ARGB32) {
    argb = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, cairo_image_surface_get_width(surface),
                                      cairo_image_surface_get_height(surface));
    cairo_t* cr = cairo_create(argb);
    cairo_set_source_surface(cr, surface, 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
  }
  RasterImage image = fromSurface(argb, 1);
  cairo_surface_destroy(argb);
  return image;
}

std::optional<RasterImage> renderImage(const LayoutItem& root, Rect region, const RenderOptions& options) {
  // Sizes that are invalid or too large for a cairo surface give nullopt.
  const auto px = pixelSize(region.size(), options.scale);
  if (!px) return std::nullopt;
  Surface s(px->first, px->second);
  cairo_scale(s.cr, options.scale, options.scale);
  // After scaling, region coordinates are in points; translating by the negated origin puts
  // region.x, region.y at pixel 0,0.
  cairo_translate(s.cr, -region.x, -region.y);
  // Without a background the new surface stays transparent.
  if (options.background) {
    setColor(s.cr, *options.background);
    cairo_paint(s.cr);
  }
  Drawer(s.cr).draw(root);
  return fromSurface(s.surface, options.scale);
}

// Layers are painted bottom to top at the screen origin, each with its own Drawer and therefore a
// fresh bounds cache.
std::optional<RasterImage> renderScene(const std::vector<RenderLayer>& layers, Size screen, const RenderOptions& options) {
  const auto px = pixelSize(screen, options.scale);
  if (!px) return std::nullopt;
  Surface s(px->first, px->second);
  cairo_scale(s.cr, options.scale, options.scale);
  if (options.background) {
    setColor(s.cr, *options.background);
    cairo_paint(s.cr);
  }
  for (const auto& layer : layers) {
    // The dim covers everything drawn so far, not just this layer's rect.
    if (layer.dimBelow) {
      setColor(s.cr, *layer.dimBelow);
      cairo_paint(s.cr);
    }
    if (layer.background) {
      setColor(s.cr, *layer.background);
      // Only the top corners of a layer's background are rounded.
      roundedPath(s.cr, layer.rect, layer.topCornerRadius, Corner::top);
      cairo_fill(s.cr);
    }
    if (layer.root) Drawer(s.cr).draw(*layer.root);
  }
  return fromSurface(s.surface, options.scale);
}

// Takes only the color scheme and color resolver from the environment; every other option keeps
// its default.
SnapshotOptions SnapshotOptions::from(const Environment& environment) {
  SnapshotOptions o;
  o.colorScheme = environment.colorScheme;
  o.colorResolver = environment.colorResolver;
  return o;
}

}  // namespace tivaro::platform
