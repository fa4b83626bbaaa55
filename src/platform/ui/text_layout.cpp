#include "platform/ui/text_layout.hpp"

#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>
#include <pango/pangofc-fontmap.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <list>
#include <map>
#include <mutex>
#include <set>
#include <unordered_map>
#include <utility>

#include "platform/data/crypto.hpp"
#include "platform/text/text.hpp"
#include "platform/ui/font_cache.hpp"
#include "platform/ui/font_registry.hpp"
#include "platform/ui/graphics_internal.hpp"
#include "platform/ui/text_measurement_cache.hpp"

#if defined(__SANITIZE_ADDRESS__)
#define TIVARO_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TIVARO_ADDRESS_SANITIZER 1
#endif
#endif
#if defined(TIVARO_ADDRESS_SANITIZER)
// fontconfig and Pango keep caches they never free (and lose some when the font configuration
// changes); the leak checker is told to leave those libraries alone. The sanitizer runtime looks
// these hooks up in the executable's dynamic symbols, so they stay visible under -fvisibility=hidden.
extern "C" __attribute__((visibility("default"))) const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\nleak:libpangoft2-1.0.so\nleak:libpango-1.0.so\nleak:libharfbuzz.so\n";
}
extern "C" __attribute__((visibility("default"))) const char* __lsan_default_options() { return "print_suppressions=0"; }
#endif

namespace tivaro::platform {
namespace {

int pangoWeight(FontWeight w) {
  switch (w) {
    case FontWeight::regular: return PANGO_WEIGHT_NORMAL;
    case FontWeight::medium: return PANGO_WEIGHT_MEDIUM;
    case FontWeight::semibold: return PANGO_WEIGHT_SEMIBOLD;
    case FontWeight::bold: return PANGO_WEIGHT_BOLD;
    case FontWeight::heavy: return PANGO_WEIGHT_ULTRABOLD;
  }
  return PANGO_WEIGHT_NORMAL;
}

// What a missing named font falls back to: the weight and slant its name says.
FontWeight weightFromName(const std::string& name, FontWeight given) {
  if (name.find("Heavy") != std::string::npos || name.find("Black") != std::string::npos) return FontWeight::heavy;
  if (name.find("Semibold") != std::string::npos || name.find("SemiBold") != std::string::npos) {
    return FontWeight::semibold;
  }
  if (name.find("Bold") != std::string::npos) return FontWeight::bold;
  if (name.find("Medium") != std::string::npos) return FontWeight::medium;
  return given;
}

// What one text in one look measures, by the widths it was offered. The unbounded measurement
// also answers every width at least as wide as its widest line: the lines break the same.
struct TextEntry {
  std::optional<TextMeasurement> unbounded;
  int naturalWidth = 0;          // Pango units: the unbounded layout's widest line
  bool answersWider = false;     // no line limit cut the unbounded layout
  std::vector<std::pair<double, TextMeasurement>> byWidth;  // oldest first
};

// The inputs that decide how a text measures, but for the width (colours and links do not).
struct TextInputs {
  std::string text;
  TextLook look;
  std::vector<TextSpan> spans;
};

std::uint64_t mix(std::uint64_t h, std::uint64_t v) {
  h ^= v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
  return h;
}
std::uint64_t bitsOf(double v) { return std::bit_cast<std::uint64_t>(v == 0 ? 0.0 : v); }
std::uint64_t hashFont(std::uint64_t h, const Font& f) {
  h = mix(h, std::hash<std::string_view>{}(f.name));
  h = mix(h, bitsOf(f.size));
  return mix(h, static_cast<std::uint64_t>(f.weight) * 2 + f.italic);
}
std::uint64_t hashInputs(std::string_view text, const std::vector<TextSpan>& spans, const TextLook& look) {
  std::uint64_t h = std::hash<std::string_view>{}(text);
  h = hashFont(h, look.font);
  h = mix(h, static_cast<std::uint64_t>(look.bold) | static_cast<std::uint64_t>(look.italic) << 1 |
                 static_cast<std::uint64_t>(look.underline) << 2 | static_cast<std::uint64_t>(look.alignment) << 3);
  h = mix(h, bitsOf(look.tracking));
  h = mix(h, bitsOf(look.lineSpacing));
  h = mix(h, look.lineHeight ? bitsOf(*look.lineHeight) : 1);
  h = mix(h, look.lineLimit ? static_cast<std::uint64_t>(*look.lineLimit) : ~0ULL);
  for (const auto& sp : spans) {
    h = mix(h, sp.range.location * 31 + sp.range.length);
    h = mix(h, static_cast<std::uint64_t>(sp.bold) | static_cast<std::uint64_t>(sp.italic) << 1 |
                   static_cast<std::uint64_t>(sp.underline) << 2);
    h = mix(h, sp.tracking ? bitsOf(*sp.tracking) : 1);
    if (sp.font) h = hashFont(h, *sp.font);
  }
  return h;
}

bool sameLook(const TextLook& a, const TextLook& b) {
  return a.font == b.font && a.bold == b.bold && a.italic == b.italic && a.underline == b.underline &&
         a.tracking == b.tracking && a.lineSpacing == b.lineSpacing && a.lineHeight == b.lineHeight &&
         a.lineLimit == b.lineLimit && a.alignment == b.alignment;
}
bool sameSpans(const std::vector<TextSpan>& a, const std::vector<TextSpan>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const auto& x = a[i];
    const auto& y = b[i];
    if (x.range.location != y.range.location || x.range.length != y.range.length || x.font != y.font ||
        x.bold != y.bold || x.italic != y.italic || x.underline != y.underline || x.tracking != y.tracking) {
      return false;
    }
  }
  return true;
}

// A bounded cache of text entries that drops the least recently used one when full, so a list
// longer than the cache keeps its recent texts instead of losing everything at once. Found by a
// hash of the inputs, confirmed by comparing them: looking up builds nothing.
class MeasurementCache {
 public:
  static constexpr std::size_t kWidthsPerText = 8;

  TextEntry& entry(std::string_view text, const std::vector<TextSpan>& spans, const TextLook& look) {
    const std::uint64_t h = hashInputs(text, spans, look);
    if (auto it = index_.find(h); it != index_.end()) {
      const Slot& slot = *it->second;
      if (slot.inputs.text == text && sameLook(slot.inputs.look, look) && sameSpans(slot.inputs.spans, spans)) {
        order_.splice(order_.begin(), order_, it->second);
        return it->second->entry;
      }
      order_.erase(it->second);  // another text with the same hash: it makes way
      index_.erase(it);
    }
    order_.push_front(Slot{h, TextInputs{std::string(text), look, spans}, TextEntry{}});
    index_.emplace(h, order_.begin());
    trim();
    return order_.front().entry;
  }

  void clear() {
    index_.clear();
    order_.clear();
    ++clears;
  }
  std::size_t setCapacity(std::size_t capacity) {
    const std::size_t previous = std::exchange(capacity_, std::max<std::size_t>(capacity, 1));
    trim();
    return previous;
  }

  std::size_t layoutsMade = 0;
  std::size_t clears = 0;

 private:
  struct Slot {
    std::uint64_t hash;
    TextInputs inputs;
    TextEntry entry;
  };
  void trim() {
    while (order_.size() > capacity_) {
      index_.erase(order_.back().hash);
      order_.pop_back();
    }
  }

  std::size_t capacity_ = 16384;
  std::list<Slot> order_;  // most recently used first
  std::unordered_map<std::uint64_t, std::list<Slot>::iterator> index_;
};

struct ModuleFace {
  PangoFontDescription* description = nullptr;  // family renamed to ours, the file's weight and slant
  std::string file;
};

// One Pango font map over a private fontconfig configuration: the host's fonts for fallback plus
// the module's registered fonts, whose files are kept in the user's FontCache (or, without one, a
// temporary folder of this process). Each module family is renamed when fontconfig reads it
// ("TivaroFont-" and a digest of the family's own name, the same in every process, as fontconfig
// caches what it read), so a copy of the same family that the host has installed can never stand
// in for it. Everything here runs under `mutex`.
class Engine {
 public:
  static Engine& shared() {
    static auto* engine = new Engine;  // never destroyed: drawing may run during shutdown
    return *engine;
  }

  std::mutex mutex;

  PangoContext* context() {
    if (!context_) start();
    return context_;
  }

  // The description of a font at its size; bold and italic come on top of the font's own face.
  PangoFontDescription* describe(const Font& font, bool bold, bool italic) {
    PangoFontDescription* d = nullptr;
    const ModuleFace* face = font.name.empty() ? nullptr : moduleFace(font.name);
    if (face) {
      d = pango_font_description_copy(face->description);
      if (font.weight != FontWeight::regular) pango_font_description_set_weight(d, PangoWeight(pangoWeight(font.weight)));
    } else {
      d = pango_font_description_new();
      pango_font_description_set_family(d, "sans-serif");
      pango_font_description_set_weight(d, PangoWeight(pangoWeight(weightFromName(font.name, font.weight))));
      if (font.italic || font.name.find("Italic") != std::string::npos) {
        pango_font_description_set_style(d, PANGO_STYLE_ITALIC);
      }
    }
    if (font.italic) pango_font_description_set_style(d, PANGO_STYLE_ITALIC);
    if (bold && pango_font_description_get_weight(d) < PANGO_WEIGHT_BOLD) {
      pango_font_description_set_weight(d, PANGO_WEIGHT_BOLD);
    }
    if (italic) pango_font_description_set_style(d, PANGO_STYLE_ITALIC);
    pango_font_description_set_absolute_size(d, std::max(font.size, 0.0) * PANGO_SCALE);
    return d;
  }

  ResolvedFace resolve(const Font& font, bool bold, bool italic) {
    ResolvedFace out;
    PangoContext* ctx = context();
    PangoFontDescription* d = describe(font, bold, italic);
    PangoFont* f = pango_font_map_load_font(fontMap_, ctx, d);
    pango_font_description_free(d);
    if (!f) return out;
    if (PANGO_IS_FC_FONT(f)) {
      FcPattern* pattern = pango_fc_font_get_pattern(PANGO_FC_FONT(f));
      FcChar8* file = nullptr;
      FcChar8* family = nullptr;
      if (FcPatternGetString(pattern, FC_FILE, 0, &file) == FcResultMatch) out.file = reinterpret_cast<char*>(file);
      if (FcPatternGetString(pattern, FC_FAMILY, 0, &family) == FcResultMatch) {
        out.family = reinterpret_cast<char*>(family);
      }
    }
    g_object_unref(f);
    out.fromModule = moduleFiles_.count(out.file) != 0;
    return out;
  }

  // Measurements by their inputs; cleared when a module font arrives (a text may draw differently).
  MeasurementCache measurements;

 private:
  Engine() = default;

  void start() {
    config_ = FcInitLoadConfigAndFonts();
    fontMap_ = pango_cairo_font_map_new_for_font_type(CAIRO_FONT_TYPE_FT);
    if (!fontMap_) fontMap_ = pango_cairo_font_map_new();
    if (PANGO_IS_FC_FONT_MAP(fontMap_) && config_) pango_fc_font_map_set_config(PANGO_FC_FONT_MAP(fontMap_), config_);
    context_ = pango_font_map_create_context(fontMap_);
    // Unhinted metrics: sizes in points are the same at every drawing scale.
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    pango_cairo_context_set_font_options(context_, options);
    cairo_font_options_destroy(options);
    pango_cairo_context_set_resolution(context_, 72);
    pango_context_set_round_glyph_positions(context_, FALSE);
  }

  const ModuleFace* moduleFace(const std::string& name) {
    if (!context_) start();
    if (auto it = faces_.find(name); it != faces_.end()) {
      if (it->second.description) return &it->second;
    }
    auto& registry = FontRegistry::shared();
    const auto wanted = registry.font(name);
    if (!wanted) return nullptr;  // not registered (yet): asked again next time
    bool added = false;
    const auto add = [&](const std::string& key, const RegisteredFont& font) {
      ModuleFace face = load(font);
      added = added || face.description != nullptr;
      faces_[key] = face;
    };
    add(name, *wanted);
    // Every other font registered by now comes with it: each arrival makes Pango drop all it has
    // resolved and the measurements start over, which a screen's first layout would otherwise pay
    // once per font it shows.
    for (const auto& registered : registry.registeredNames()) {
      if (auto it = faces_.find(registered); it != faces_.end() && it->second.description) continue;
      if (auto font = registry.font(registered)) add(registered, *font);
    }
    if (added) {
      pango_fc_font_map_config_changed(PANGO_FC_FONT_MAP(fontMap_));
      measurements.clear();
    }
    auto& slot = faces_[name];
    return slot.description ? &slot : nullptr;
  }

  // Adds the font to the configuration; the caller tells Pango once it has added them all.
  ModuleFace load(const RegisteredFont& font) {
    ModuleFace face;
    if (!config_) return face;
    auto [named, added] = familyNames_.try_emplace(font.family, "");
    if (added) named->second = "TivaroFont-" + sha256Hex(font.family).substr(0, 12);
    const std::string& family = named->second;
    const std::string fileName = font.resourcePath.substr(font.resourcePath.rfind('/') + 1);
    if (!cacheChecked_) {
      cache_ = FontCache::user();
      cacheChecked_ = true;
    }
    std::filesystem::path file;
    if (const auto folder = cache_ ? cache_->folderFor(fileName, font.data) : std::nullopt) {
      // Read through fontconfig's cache of the folder, kept from the process that first read it.
      addFamilyRule(*folder, family);
      const auto* path = reinterpret_cast<const FcChar8*>(folder->c_str());
      if (FcConfigAppFontAddDir(config_, path)) file = *folder / fileName;
      if (!file.empty() && !addedAs(file, family)) {
        // A cache made without our name for the family: dropped, so that the next process reads the
        // folder again; this one takes a copy of its own.
        FcDirCacheUnlink(path, config_);
        file.clear();
      }
    }
    if (file.empty()) {
      const auto folder = temporaryFolder();
      if (!folder) return face;
      file = *folder / fileName;
      {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(font.data.data(), static_cast<std::streamsize>(font.data.size()));
        if (!out) return face;
      }
      addFamilyRule(*folder, family);
      if (!FcConfigAppFontAddFile(config_, reinterpret_cast<const FcChar8*>(file.c_str()))) return face;
    }
    FcPattern* pattern = addedAs(file, family);
    if (!pattern) return face;
    face.description = pango_fc_font_description_from_pattern(pattern, FALSE);
    pango_font_description_set_family(face.description, family.c_str());
    face.file = file.string();
    moduleFiles_.insert(face.file);
    return face;
  }

  // Fonts read from files in `folder` answer to `family` only.
  void addFamilyRule(const std::filesystem::path& folder, const std::string& family) {
    const std::string rule =
        "<?xml version=\"1.0\"?><!DOCTYPE fontconfig SYSTEM \"fonts.dtd\"><fontconfig>"
        "<match target=\"scan\"><test name=\"file\" compare=\"contains\"><string>" +
        markupEscaped(folder.string() + "/") +
        "</string></test><edit name=\"family\" mode=\"assign_replace\"><string>" + markupEscaped(family) +
        "</string></edit></match></fontconfig>";
    FcConfigParseAndLoadFromMemory(config_, reinterpret_cast<const FcChar8*>(rule.c_str()), FcFalse);
  }

  // The first face fontconfig read from `file`, when it answers to `family`.
  FcPattern* addedAs(const std::filesystem::path& file, const std::string& family) {
    FcFontSet* fonts = FcConfigGetFonts(config_, FcSetApplication);
    if (!fonts) return nullptr;
    for (int i = 0; i < fonts->nfont; ++i) {
      FcChar8* path = nullptr;
      int index = 0;
      if (FcPatternGetString(fonts->fonts[i], FC_FILE, 0, &path) != FcResultMatch) continue;
      if (file != reinterpret_cast<char*>(path)) continue;
      if (FcPatternGetInteger(fonts->fonts[i], FC_INDEX, 0, &index) == FcResultMatch && index != 0) continue;
      FcChar8* name = nullptr;
      const bool named = FcPatternGetString(fonts->fonts[i], FC_FAMILY, 0, &name) == FcResultMatch &&
                         family == reinterpret_cast<char*>(name);
      return named ? fonts->fonts[i] : nullptr;
    }
    return nullptr;
  }

  // A new folder for one font file in this process's temporary folder.
  std::optional<std::filesystem::path> temporaryFolder() {
    if (folder_.empty()) {
      std::string pattern = (std::filesystem::temp_directory_path() / "tivaro-fonts-XXXXXX").string();
      if (!mkdtemp(pattern.data())) return std::nullopt;
      folder_ = pattern;
      // The copies go with the process.
      static std::filesystem::path* removeAtExit = &folder_;
      std::atexit([] {
        std::error_code ignored;
        std::filesystem::remove_all(*removeAtExit, ignored);
      });
    }
    const auto folder = folder_ / std::to_string(++temporaryFolders_);
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) return std::nullopt;
    return folder;
  }

  FcConfig* config_ = nullptr;
  PangoFontMap* fontMap_ = nullptr;
  PangoContext* context_ = nullptr;
  std::optional<FontCache> cache_;
  bool cacheChecked_ = false;
  std::filesystem::path folder_;  // this process's copies when there is no cache
  int temporaryFolders_ = 0;
  std::map<std::string, std::string> familyNames_;  // the file's family -> our family name
  std::set<std::string> moduleFiles_;
  std::map<std::string, ModuleFace> faces_;  // registered name -> face
};

guint16 channel(double v) { return static_cast<guint16>(std::lround(std::clamp(v, 0.0, 1.0) * 65535)); }

void addColor(PangoAttrList* attrs, const Color& c, guint start, guint end) {
  PangoAttribute* fg = pango_attr_foreground_new(channel(c.red), channel(c.green), channel(c.blue));
  fg->start_index = start;
  fg->end_index = end;
  pango_attr_list_insert(attrs, fg);
  PangoAttribute* alpha = pango_attr_foreground_alpha_new(std::max<guint16>(1, channel(c.alpha)));
  alpha->start_index = start;
  alpha->end_index = end;
  pango_attr_list_insert(attrs, alpha);
}

void insert(PangoAttrList* attrs, PangoAttribute* a, guint start, guint end) {
  a->start_index = start;
  a->end_index = end;
  pango_attr_list_insert(attrs, a);
}

// A Pango layout of the text as the look and spans say; colours only when `resolve` is given.
PangoLayout* makeLayout(Engine& engine, std::string_view text, const std::vector<TextSpan>& spans,
                        const TextLook& look, std::optional<double> width,
                        const std::function<Color(const ViewColor&)>* resolve) {
  PangoLayout* layout = pango_layout_new(engine.context());
  pango_layout_set_text(layout, text.data(), static_cast<int>(text.size()));
  PangoFontDescription* base = engine.describe(look.font, look.bold, look.italic);
  pango_layout_set_font_description(layout, base);
  pango_font_description_free(base);
  if (width && std::isfinite(*width)) {
    // Pango counts a line's trailing letter spacing when it breaks lines but not in the measured
    // width, so a tracked text would not fit the width it was measured at.
    double trailingSpacing = std::max(look.tracking, 0.0);
    for (const auto& s : spans) trailingSpacing = std::max(trailingSpacing, s.tracking.value_or(0.0));
    pango_layout_set_width(layout, static_cast<int>((std::max(*width, 0.0) + trailingSpacing) * PANGO_SCALE));
    pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
  }
  if (look.lineLimit && *look.lineLimit > 0) {
    pango_layout_set_ellipsize(layout, PANGO_ELLIPSIZE_END);
    pango_layout_set_height(layout, -*look.lineLimit);
  }
  pango_layout_set_spacing(layout, look.lineHeight ? 0 : static_cast<int>(look.lineSpacing * PANGO_SCALE));
  pango_layout_set_alignment(layout, look.alignment == TextAlignment::center     ? PANGO_ALIGN_CENTER
                                     : look.alignment == TextAlignment::trailing ? PANGO_ALIGN_RIGHT
                                                                                 : PANGO_ALIGN_LEFT);

  PangoAttrList* attrs = pango_attr_list_new();
  const guint all = static_cast<guint>(text.size());
  if (look.tracking != 0) {
    insert(attrs, pango_attr_letter_spacing_new(static_cast<int>(look.tracking * PANGO_SCALE)), 0, all);
  }
  if (look.underline) {
    insert(attrs, pango_attr_underline_new(PANGO_UNDERLINE_SINGLE), 0, all);
    if (resolve && look.underlineColor) {
      const Color c = (*resolve)(*look.underlineColor);
      insert(attrs, pango_attr_underline_color_new(channel(c.red), channel(c.green), channel(c.blue)), 0, all);
    }
  }
  for (const auto& s : spans) {
    const auto start = static_cast<guint>(utf8OffsetFromUtf16(text, s.range.location));
    const auto end = static_cast<guint>(utf8OffsetFromUtf16(text, s.range.location + s.range.length));
    if (start >= end) continue;
    if (s.font || s.bold || s.italic) {
      PangoFontDescription* d = engine.describe(s.font.value_or(look.font), s.bold || look.bold, s.italic || look.italic);
      insert(attrs, pango_attr_font_desc_new(d), start, end);
      pango_font_description_free(d);
    }
    if (s.tracking) insert(attrs, pango_attr_letter_spacing_new(static_cast<int>(*s.tracking * PANGO_SCALE)), start, end);
    if (s.underline) insert(attrs, pango_attr_underline_new(PANGO_UNDERLINE_SINGLE), start, end);
    if (resolve) {
      if (s.color) addColor(attrs, (*resolve)(*s.color), start, end);
      if (s.underline && s.underlineColor) {
        const Color c = (*resolve)(*s.underlineColor);
        insert(attrs, pango_attr_underline_color_new(channel(c.red), channel(c.green), channel(c.blue)), start, end);
      }
    }
  }
  pango_layout_set_attributes(layout, attrs);
  pango_attr_list_unref(attrs);
  return layout;
}

// Where each line of a layout goes when every line is `height` points high: its natural box
// centred in its slot (as a taller or shorter line height spreads its difference above and
// below). Baselines are measured from the top of the text, x offsets from the layout's origin.
struct PlacedLine {
  PangoLayoutLine* line = nullptr;
  double x = 0;
  double baseline = 0;
};
std::vector<PlacedLine> fixedHeightLines(PangoLayout* layout, double height) {
  std::vector<PlacedLine> out;
  PangoLayoutIter* iter = pango_layout_get_iter(layout);
  int index = 0;
  do {
    PangoRectangle logical{};
    pango_layout_iter_get_line_extents(iter, nullptr, &logical);
    const double top = static_cast<double>(logical.y) / PANGO_SCALE;
    const double lineHeight = static_cast<double>(logical.height) / PANGO_SCALE;
    const double ascent = static_cast<double>(pango_layout_iter_get_baseline(iter)) / PANGO_SCALE - top;
    PlacedLine placed;
    placed.line = pango_layout_iter_get_line_readonly(iter);
    placed.x = static_cast<double>(logical.x) / PANGO_SCALE;
    placed.baseline = index * height + (height - lineHeight) / 2 + ascent;
    out.push_back(placed);
    ++index;
  } while (pango_layout_iter_next_line(iter));
  pango_layout_iter_free(iter);
  return out;
}

TextMeasurement layOutAndMeasure(Engine& engine, std::string_view text, const std::vector<TextSpan>& spans,
                                 const TextLook& look, std::optional<double> width, int* naturalWidth) {
  ++engine.measurements.layoutsMade;
  PangoLayout* layout = makeLayout(engine, text, spans, look, width, nullptr);
  PangoRectangle logical{};
  pango_layout_get_extents(layout, nullptr, &logical);
  if (naturalWidth) *naturalWidth = logical.width;
  TextMeasurement m;
  m.size.width = std::ceil(static_cast<double>(logical.width) / PANGO_SCALE * 100) / 100;
  m.size.height = std::ceil(static_cast<double>(logical.height) / PANGO_SCALE * 100) / 100;
  if (width) m.size.width = std::min(m.size.width, std::max(*width, 0.0));
  m.lineCount = pango_layout_get_line_count(layout);
  m.truncated = pango_layout_is_ellipsized(layout);
  m.firstBaseline = static_cast<double>(pango_layout_get_baseline(layout)) / PANGO_SCALE;
  if (look.lineHeight) {
    const auto lines = fixedHeightLines(layout, *look.lineHeight);
    m.size.height = *look.lineHeight * m.lineCount;
    if (!lines.empty()) m.firstBaseline = lines.front().baseline;
  }
  g_object_unref(layout);
  return m;
}

}  // namespace

TextMeasurement measureText(std::string_view text, const std::vector<TextSpan>& spans, const TextLook& look,
                            std::optional<double> width) {
  if (text.empty()) return {};
  if (width && !std::isfinite(*width)) width.reset();
  auto& engine = Engine::shared();
  std::lock_guard lock(engine.mutex);
  auto& cache = engine.measurements;
  TextEntry* entry = &cache.entry(text, spans, look);
  // Laying out may load a module font, which empties the cache: the entry is found again.
  auto refreshed = [&](std::size_t clears) {
    if (cache.clears != clears) entry = &cache.entry(text, spans, look);
    return entry;
  };
  if (!width) {
    if (!entry->unbounded) {
      const std::size_t clears = cache.clears;
      int natural = 0;
      const TextMeasurement m = layOutAndMeasure(engine, text, spans, look, std::nullopt, &natural);
      refreshed(clears);
      entry->unbounded = m;
      entry->naturalWidth = natural;
      entry->answersWider = !m.truncated && (!look.lineLimit || *look.lineLimit <= 0 || m.lineCount <= *look.lineLimit);
    }
    return *entry->unbounded;
  }
  // A width the widest line fits in (by a margin of one Pango unit) breaks no line.
  if (entry->unbounded && entry->answersWider && *width * PANGO_SCALE >= entry->naturalWidth + 1.0) {
    TextMeasurement m = *entry->unbounded;
    m.size.width = std::min(m.size.width, *width);
    return m;
  }
  for (const auto& [w, m] : entry->byWidth) {
    if (w == *width) return m;
  }
  const std::size_t clears = cache.clears;
  const TextMeasurement m = layOutAndMeasure(engine, text, spans, look, width, nullptr);
  refreshed(clears);
  if (entry->byWidth.size() >= MeasurementCache::kWidthsPerText) entry->byWidth.erase(entry->byWidth.begin());
  entry->byWidth.emplace_back(*width, m);
  return m;
}

namespace detail {

std::size_t textLayoutsMade() {
  auto& engine = Engine::shared();
  std::lock_guard lock(engine.mutex);
  return engine.measurements.layoutsMade;
}

std::size_t setTextMeasurementCapacity(std::size_t texts) {
  auto& engine = Engine::shared();
  std::lock_guard lock(engine.mutex);
  return engine.measurements.setCapacity(texts);
}

void clearTextMeasurements() {
  auto& engine = Engine::shared();
  std::lock_guard lock(engine.mutex);
  engine.measurements.clear();
}

std::size_t textMeasurementGeneration() {
  auto& engine = Engine::shared();
  std::lock_guard lock(engine.mutex);
  return engine.measurements.clears;
}

}  // namespace detail

ResolvedFace resolveFace(const Font& font, bool bold, bool italic) {
  auto& engine = Engine::shared();
  std::lock_guard lock(engine.mutex);
  return engine.resolve(font, bold, italic);
}

namespace detail {

void drawText(cairo_t* cr, std::string_view text, const std::vector<TextSpan>& spans, const TextLook& look,
              std::optional<double> width, double x, double y, const Color& color,
              const std::function<Color(const ViewColor&)>& resolve) {
  if (text.empty()) return;
  auto& engine = Engine::shared();
  std::lock_guard lock(engine.mutex);
  PangoLayout* layout = makeLayout(engine, text, spans, look, width, &resolve);
  PangoRectangle logical{};
  pango_layout_get_extents(layout, nullptr, &logical);
  cairo_save(cr);
  cairo_set_source_rgba(cr, color.red, color.green, color.blue, color.alpha);
  // The measured box starts at the widest line; aligned layouts carry an offset.
  const double left = x - static_cast<double>(logical.x) / PANGO_SCALE;
  if (look.lineHeight) {
    for (const auto& placed : fixedHeightLines(layout, *look.lineHeight)) {
      PangoRectangle own{};
      pango_layout_line_get_extents(placed.line, nullptr, &own);
      cairo_move_to(cr, left + placed.x - static_cast<double>(own.x) / PANGO_SCALE, y + placed.baseline);
      pango_cairo_show_layout_line(cr, placed.line);
    }
  } else {
    cairo_move_to(cr, left, y - static_cast<double>(logical.y) / PANGO_SCALE);
    pango_cairo_show_layout(cr, layout);
  }
  cairo_restore(cr);
  g_object_unref(layout);
}

}  // namespace detail

}  // namespace tivaro::platform
