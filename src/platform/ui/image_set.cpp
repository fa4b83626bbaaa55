#include "platform/ui/image_set.hpp"

#include <librsvg/rsvg.h>

#include <algorithm>
#include <functional>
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

SvgCache& svgCache() {
  static auto* cache = new SvgCache;  // never destroyed: drawing may run during shutdown
  return *cache;
}

}  // namespace

namespace detail {

std::optional<Size> svgSize(std::string_view svg) {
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
