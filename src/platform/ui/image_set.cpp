#include "platform/ui/image_set.hpp"

#include <librsvg/rsvg.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <mutex>

#include "platform/data/bundle.hpp"
#include "platform/ui/graphics_internal.hpp"

namespace tivaro::platform {
namespace {

constexpr std::string_view kImages = "images/";
constexpr std::string_view kFlags = "images/flags/";
constexpr std::string_view kSymbols = "symbols/";
constexpr std::string_view kSvg = ".svg";

std::string pathFor(std::string_view folder, std::string_view name) {
  std::string path(folder);
  path += name;
  path += kSvg;
  return path;
}

// A name is one path segment: nothing that could reach another folder of the resources.
bool isPlainName(std::string_view name) {
  return !name.empty() && name.find('/') == std::string_view::npos && name != "." && name != "..";
}

// Parsed documents, by content (a test bundle's bytes may reuse a freed bundle's addresses).
struct SvgCache {
  std::mutex mutex;
  std::map<std::pair<std::size_t, std::size_t>, RsvgHandle*> handles;  // null: did not parse

  RsvgHandle* handle(std::string_view svg) {
    const auto key = std::make_pair(std::hash<std::string_view>{}(svg), svg.size());
    auto it = handles.find(key);
    if (it != handles.end()) return it->second;
    GError* error = nullptr;
    RsvgHandle* h = rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(svg.data()), svg.size(), &error);
    if (error) g_error_free(error);
    handles.emplace(key, h);
    return h;
  }
};

// Rasterised images, by document, pixel size and the sub-pixel offset they are drawn at: a list
// draws the same flag in many rows, and rasterising an SVG costs far more than copying pixels.
// Bounded; the least recently drawn go first.
struct RasterKey {
  std::size_t hash = 0;
  std::size_t length = 0;
  long width = 0;  // device pixels, in 1/64
  long height = 0;
  int offsetX = 0;  // the drawing's sub-pixel offset, in 1/8 pixel
  int offsetY = 0;
  bool operator==(const RasterKey&) const = default;
};

class RasterCache {
 public:
  static constexpr std::size_t kMaxBytes = 32u << 20;
  static constexpr double kMaxSide = 1024;  // larger drawings are not kept

  ~RasterCache() { clear(); }

  cairo_surface_t* find(const RasterKey& key) {
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
      if (it->key == key) {
        entries_.splice(entries_.begin(), entries_, it);
        return entries_.front().surface;
      }
    }
    return nullptr;
  }

  // Takes the surface.
  void add(const RasterKey& key, cairo_surface_t* surface) {
    const std::size_t bytes = static_cast<std::size_t>(cairo_image_surface_get_stride(surface)) *
                              static_cast<std::size_t>(cairo_image_surface_get_height(surface));
    entries_.push_front({key, surface, bytes});
    bytes_ += bytes;
    while (bytes_ > kMaxBytes && entries_.size() > 1) {
      bytes_ -= entries_.back().bytes;
      cairo_surface_destroy(entries_.back().surface);
      entries_.pop_back();
    }
  }

  void clear() {
    for (auto& e : entries_) cairo_surface_destroy(e.surface);
    entries_.clear();
    bytes_ = 0;
  }

  std::size_t rasterised = 0;

 private:
  struct Entry {
    RasterKey key;
    cairo_surface_t* surface;
    std::size_t bytes;
  };
  std::list<Entry> entries_;  // most recently drawn first
  std::size_t bytes_ = 0;
};

RasterCache& rasterCache() {
  static auto* cache = new RasterCache;  // never destroyed: drawing may run during shutdown
  return *cache;
}

// Renders the document at its own size stretched into (x, y, width, height) of `cr`.
bool renderSvg(cairo_t* cr, RsvgHandle* h, double x, double y, double width, double height) {
  gdouble w = 0;
  gdouble h0 = 0;
  if (!rsvg_handle_get_intrinsic_size_in_pixels(h, &w, &h0) || w <= 0 || h0 <= 0) {
    w = width;
    h0 = height;
  }
  // Render at the document's own size, stretched by the transform (the viewport keeps the
  // document's aspect ratio otherwise).
  cairo_save(cr);
  cairo_translate(cr, x, y);
  cairo_scale(cr, width / w, height / h0);
  RsvgRectangle viewport{0, 0, w, h0};
  GError* error = nullptr;
  const bool ok = rsvg_handle_render_document(h, cr, &viewport, &error);
  if (error) g_error_free(error);
  cairo_restore(cr);
  return ok;
}

SvgCache& svgCache() {
  static auto* cache = new SvgCache;  // never destroyed: drawing may run during shutdown
  return *cache;
}

bool isXmlBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

std::string_view trimmedXml(std::string_view text) {
  while (!text.empty() && isXmlBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && isXmlBlank(text.back())) text.remove_suffix(1);
  return text;
}

// A plain decimal number taking the whole text, at the single precision librsvg reads it with.
std::optional<double> plainNumber(std::string_view text) {
  float value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
  return static_cast<double>(value);
}

struct DeclaredLength {
  bool relative = false;  // a percentage, or absent (which counts as 100%)
  double pixels = 0;
};

// A width or height in user units or pixels, or relative; nothing for any other unit.
std::optional<DeclaredLength> declaredLength(const std::optional<std::string_view>& attribute) {
  if (!attribute) return DeclaredLength{.relative = true};
  std::string_view text = trimmedXml(*attribute);
  if (text.ends_with('%')) return DeclaredLength{.relative = true};
  if (text.ends_with("px")) text.remove_suffix(2);
  const auto value = plainNumber(text);
  if (!value || *value <= 0) return std::nullopt;
  return DeclaredLength{.pixels = *value};
}

// The width and height of a viewBox ("min-x min-y width height", blanks or commas between).
std::optional<Size> viewBoxSize(std::string_view text) {
  double values[4];
  int count = 0;
  while (true) {
    while (!text.empty() && (isXmlBlank(text.front()) || text.front() == ',')) text.remove_prefix(1);
    if (text.empty()) break;
    std::size_t length = 0;
    while (length < text.size() && !isXmlBlank(text[length]) && text[length] != ',') ++length;
    const auto value = plainNumber(text.substr(0, length));
    if (!value || count == 4) return std::nullopt;
    values[count++] = *value;
    text.remove_prefix(length);
  }
  if (count != 4 || values[2] <= 0 || values[3] <= 0) return std::nullopt;
  return Size{values[2], values[3]};
}

// The size a document declares on its root element, read from its start tag alone, as librsvg
// reports it: the width and height when both are absolute, else the viewBox's. Nothing when the
// document starts in any other way (a doctype, entities, units other than pixels): the document
// is parsed then. Measuring a screen needs no more; the drawing parses the whole document.
std::optional<Size> declaredSvgSize(std::string_view svg) {
  std::string_view rest = svg;
  while (true) {
    rest = trimmedXml(rest);
    if (rest.starts_with("<?")) {
      const auto end = rest.find("?>");
      if (end == std::string_view::npos) return std::nullopt;
      rest.remove_prefix(end + 2);
    } else if (rest.starts_with("<!--")) {
      const auto end = rest.find("-->");
      if (end == std::string_view::npos) return std::nullopt;
      rest.remove_prefix(end + 3);
    } else {
      break;
    }
  }
  if (!rest.starts_with("<svg") || rest.size() < 5 || !(isXmlBlank(rest[4]) || rest[4] == '>' || rest[4] == '/')) {
    return std::nullopt;
  }
  rest.remove_prefix(4);
  std::optional<std::string_view> width;
  std::optional<std::string_view> height;
  std::optional<std::string_view> viewBox;
  while (true) {
    rest = trimmedXml(rest);
    if (rest.empty()) return std::nullopt;
    if (rest.front() == '>' || rest.starts_with("/>")) {
      // A document cut short is left to the parser, which refuses it.
      const bool complete = rest.front() == '>' ? trimmedXml(svg).ends_with("</svg>") : trimmedXml(rest.substr(2)).empty();
      if (!complete) return std::nullopt;
      break;
    }
    std::size_t nameLength = 0;
    while (nameLength < rest.size() && (std::isalnum(static_cast<unsigned char>(rest[nameLength])) ||
                                        rest[nameLength] == '_' || rest[nameLength] == ':' || rest[nameLength] == '-' ||
                                        rest[nameLength] == '.')) {
      ++nameLength;
    }
    if (nameLength == 0) return std::nullopt;
    const std::string_view name = rest.substr(0, nameLength);
    rest = trimmedXml(rest.substr(nameLength));
    if (rest.empty() || rest.front() != '=') return std::nullopt;
    rest = trimmedXml(rest.substr(1));
    if (rest.empty() || (rest.front() != '"' && rest.front() != '\'')) return std::nullopt;
    const auto close = rest.find(rest.front(), 1);
    if (close == std::string_view::npos) return std::nullopt;
    const std::string_view value = rest.substr(1, close - 1);
    if (value.find('&') != std::string_view::npos) return std::nullopt;
    if (name == "width") width = value;
    if (name == "height") height = value;
    if (name == "viewBox") viewBox = value;
    rest.remove_prefix(close + 1);
  }
  const auto w = declaredLength(width);
  const auto h = declaredLength(height);
  if (!w || !h) return std::nullopt;
  if (!w->relative && !h->relative) return Size{w->pixels, h->pixels};
  return viewBox ? viewBoxSize(*viewBox) : std::nullopt;
}

}  // namespace

namespace detail {

std::optional<Size> svgSize(std::string_view svg) {
  if (auto declared = declaredSvgSize(svg)) return declared;
  return parsedSvgSize(svg);
}

std::optional<Size> parsedSvgSize(std::string_view svg) {
  auto& cache = svgCache();
  std::lock_guard lock(cache.mutex);
  RsvgHandle* h = cache.handle(svg);
  if (!h) return std::nullopt;
  gdouble width = 0;
  gdouble height = 0;
  if (!rsvg_handle_get_intrinsic_size_in_pixels(h, &width, &height)) {
    RsvgRectangle viewBox{};
    gboolean hasViewBox = FALSE;
    rsvg_handle_get_intrinsic_dimensions(h, nullptr, nullptr, nullptr, nullptr, &hasViewBox, &viewBox);
    if (!hasViewBox) return std::nullopt;
    width = viewBox.width;
    height = viewBox.height;
  }
  return Size{width, height};
}

bool drawSvg(cairo_t* cr, std::string_view svg, double x, double y, double width, double height) {
  auto& cache = svgCache();
  std::lock_guard lock(cache.mutex);
  RsvgHandle* h = cache.handle(svg);
  if (!h || width <= 0 || height <= 0) return false;

  // Where the drawing lands on the target, in device pixels. Only a plain scale and offset (what
  // screens and snapshots use) is drawn from the raster cache.
  cairo_matrix_t m;
  cairo_get_matrix(cr, &m);
  const double left = m.xx * x + m.x0;
  const double top = m.yy * y + m.y0;
  const double pixelWidth = m.xx * width;
  const double pixelHeight = m.yy * height;
  if (m.xy != 0 || m.yx != 0 || !(m.xx > 0) || !(m.yy > 0) || pixelWidth > RasterCache::kMaxSide ||
      pixelHeight > RasterCache::kMaxSide || !std::isfinite(left) || !std::isfinite(top)) {
    return renderSvg(cr, h, x, y, width, height);
  }
  const double originX = std::floor(left);
  const double originY = std::floor(top);
  const int offsetX = static_cast<int>(std::lround((left - originX) * 8));
  const int offsetY = static_cast<int>(std::lround((top - originY) * 8));
  const RasterKey key{std::hash<std::string_view>{}(svg), svg.size(), std::lround(pixelWidth * 64),
                      std::lround(pixelHeight * 64), offsetX, offsetY};
  auto& rasters = rasterCache();
  cairo_surface_t* image = rasters.find(key);
  if (!image) {
    const int w = static_cast<int>(std::ceil(offsetX / 8.0 + pixelWidth)) + 1;
    const int hgt = static_cast<int>(std::ceil(offsetY / 8.0 + pixelHeight)) + 1;
    image = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, hgt);
    cairo_t* ic = cairo_create(image);
    const bool ok = renderSvg(ic, h, offsetX / 8.0, offsetY / 8.0, pixelWidth, pixelHeight);
    cairo_destroy(ic);
    if (!ok || cairo_surface_status(image) != CAIRO_STATUS_SUCCESS) {
      cairo_surface_destroy(image);
      return false;
    }
    ++rasters.rasterised;
    rasters.add(key, image);
  }
  cairo_save(cr);
  cairo_identity_matrix(cr);
  cairo_set_source_surface(cr, image, originX, originY);
  cairo_paint(cr);
  cairo_restore(cr);
  return true;
}

std::size_t svgRastersMade() {
  std::lock_guard lock(svgCache().mutex);
  return rasterCache().rasterised;
}

}  // namespace detail

ImageSet::ImageSet(std::shared_ptr<const Bundle> bundle) : bundle_(std::move(bundle)) {}

const ImageSet& ImageSet::module() {
  static const ImageSet set;
  return set;
}

std::shared_ptr<const Bundle> ImageSet::bundle() const { return bundle_ ? bundle_ : Bundle::module(); }

std::optional<std::string_view> ImageSet::imageData(std::string_view name) const {
  if (!isPlainName(name)) return std::nullopt;
  auto b = bundle();
  if (auto data = b->data(pathFor(kImages, name))) return data;
  return b->data(pathFor(kFlags, name));
}

std::optional<std::string_view> ImageSet::symbolData(std::string_view symbol) const {
  if (!isPlainName(symbol)) return std::nullopt;
  return bundle()->data(pathFor(kSymbols, symbol));
}

namespace {
void namesIn(const Bundle& bundle, std::string_view folder, std::vector<std::string>& out) {
  for (const auto& path : bundle.paths(folder)) {
    std::string_view rest = std::string_view(path).substr(folder.size());
    if (rest.find('/') != std::string_view::npos || rest.size() <= kSvg.size() ||
        rest.substr(rest.size() - kSvg.size()) != kSvg) {
      continue;
    }
    out.emplace_back(rest.substr(0, rest.size() - kSvg.size()));
  }
}
}  // namespace

std::vector<std::string> ImageSet::imageNames() const {
  auto b = bundle();
  std::vector<std::string> names;
  namesIn(*b, kImages, names);
  namesIn(*b, kFlags, names);
  std::sort(names.begin(), names.end());
  return names;
}

std::vector<std::string> ImageSet::symbolNames() const {
  std::vector<std::string> names;
  namesIn(*bundle(), kSymbols, names);
  return names;
}

std::optional<Size> ImageSet::imageSize(std::string_view name) const {
  auto data = imageData(name);
  return data ? detail::svgSize(*data) : std::nullopt;
}

std::optional<Size> ImageSet::symbolSize(std::string_view symbol) const {
  auto data = symbolData(symbol);
  return data ? detail::svgSize(*data) : std::nullopt;
}

}  // namespace tivaro::platform
