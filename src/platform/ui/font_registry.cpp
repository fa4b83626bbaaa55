/*
 * Registers the module's font files and answers lookups by name. registerFont reads "fonts/" plus
 * the file name from the bundle, checks the header and reads the name table through readFontFile,
 * takes its name from the manifest entry or else the PostScript name, and appends a
 * RegisteredFont. Every read and write of fonts_ happens under mutex_, so registration and lookup
 * may run on different threads. readNames walks the table directory to the name table and keeps,
 * for each name id, the record from the best-ranked platform and encoding.
 */
#include "platform/ui/font_registry.hpp"

#include <algorithm>
#include <cstdint>
#include <map>

#include "platform/data/bundle.hpp"
#include "platform/data/json.hpp"

namespace tivaro::platform {
namespace {

constexpr std::string_view kFontFolder = "fonts/";
constexpr std::string_view kManifest = "fonts/fonts.json";

// A manifest entry: the name a font file answers to, and the family it belongs to when that is
// not the one the file names.
struct ManifestEntry {
  std::string name;
  std::optional<std::string> family;
  static JsonResult<ManifestEntry> decode(const JsonReader& r) {
    ManifestEntry e;
    e.name = r.required<std::string>("name");
    e.family = r.optional<std::string>("family");
    return r.finish(std::move(e));
  }
};

// Big-endian reads that fail instead of reading past the end.
struct Reader {
  std::string_view bytes;
  bool u16(std::size_t at, std::uint16_t& out) const {
    // Testing at > size first keeps size - at from wrapping: with 10 bytes, at 9 leaves 1 and
    // fails, and at 12 fails outright.
    if (at > bytes.size() || bytes.size() - at < 2) return false;
    out = static_cast<std::uint16_t>((std::uint8_t(bytes[at]) << 8) | std::uint8_t(bytes[at + 1]));
    return true;
  }
  bool u32(std::size_t at, std::uint32_t& out) const {
    std::uint16_t high = 0;
    std::uint16_t low = 0;
    // Either half running past the end fails the whole read.
    if (!u16(at, high) || !u16(at + 2, low)) return false;
    out = (std::uint32_t(high) << 16) | low;
    return true;
  }
};

// Encodes one code point as 1 to 4 UTF-8 bytes; U+00E9 gives C3 A9.
void appendUtf8(std::string& out, std::uint32_t cp) {
  if (cp < 0x80) {
    out += char(cp);
  } else if (cp < 0x800) {
    out += char(0xC0 | (cp >> 6));
    out += char(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += char(0xE0 | (cp >> 12));
    out += char(0x80 | ((cp >> 6) & 0x3F));
    out += char(0x80 | (cp & 0x3F));
  } else {
    out += char(0xF0 | (cp >> 18));
    out += char(0x80 | ((cp >> 12) & 0x3F));
    out += char(0x80 | ((cp >> 6) & 0x3F));
    out += char(0x80 | (cp & 0x3F));
  }
}

std::string utf16beToUtf8(std::string_view raw) {
  std::string out;
  const Reader r{raw};
  // Stopping at i + 1 < size drops an odd trailing byte.
  for (std::size_t i = 0; i + 1 < raw.size(); i += 2) {
    std::uint16_t unit = 0;
    r.u16(i, unit);
    std::uint32_t cp = unit;
    if (unit >= 0xD800 && unit < 0xDC00) {
      std::uint16_t low = 0;
      if (r.u16(i + 2, low) && low >= 0xDC00 && low < 0xE000) {
        // A high and a low surrogate combine: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 =
        // 0x1F600; the low unit is consumed by the extra i += 2.
        cp = 0x10000 + ((std::uint32_t(unit) - 0xD800) << 10) + (low - 0xDC00);
        i += 2;
      } else {
        // A high surrogate with no low one after it, or a lone low surrogate below, becomes
        // U+FFFD.
        cp = 0xFFFD;
      }
    } else if (unit >= 0xDC00 && unit < 0xE000) {
      cp = 0xFFFD;
    }
    appendUtf8(out, cp);
  }
  return out;
}

// Name table ids: 1 family, 2 subfamily, 6 PostScript name, 16/17 typographic family/subfamily.
std::map<std::uint16_t, std::string> readNames(const Reader& r, std::size_t fontOffset) {
  std::map<std::uint16_t, std::string> names;
  std::uint16_t numTables = 0;
  // The number of tables sits 4 bytes into the font's header; its 16-byte records start 12 bytes
  // in, with the table's offset 8 bytes into each.
  if (!r.u16(fontOffset + 4, numTables)) return names;
  std::uint32_t tableOffset = 0;
  bool found = false;
  for (std::uint16_t t = 0; t < numTables && !found; ++t) {
    const std::size_t record = fontOffset + 12 + std::size_t(t) * 16;
    // A directory cut short ends the search with no names.
    if (record + 16 > r.bytes.size()) return names;
    if (r.bytes.substr(record, 4) == "name") {
      found = r.u32(record + 8, tableOffset);
    }
  }
  std::uint16_t count = 0;
  std::uint16_t stringOffset = 0;
  // Name table: record count at +2, string storage offset at +4, then 12-byte records from +6.
  if (!found || !r.u16(tableOffset + 2, count) || !r.u16(tableOffset + 4, stringOffset)) return names;

  // Prefer Windows Unicode English, then any Windows Unicode, then Macintosh Roman.
  std::map<std::uint16_t, int> rank;
  for (std::uint16_t i = 0; i < count; ++i) {
    const std::size_t rec = std::size_t(tableOffset) + 6 + std::size_t(i) * 12;
    std::uint16_t platform = 0, encoding = 0, language = 0, nameId = 0, length = 0, offset = 0;
    if (!r.u16(rec, platform) || !r.u16(rec + 2, encoding) || !r.u16(rec + 4, language) || !r.u16(rec + 6, nameId) ||
        !r.u16(rec + 8, length) || !r.u16(rec + 10, offset)) {
      // An unreadable record stops the scan; names already read are kept.
      break;
    }
    int score = 0;
    if (platform == 3 && (encoding == 1 || encoding == 10)) score = language == 0x0409 ? 3 : 2;
    if (platform == 1 && encoding == 0) score = 1;
    // rank defaults to 0, so only a strictly better score replaces a name: a Macintosh record (1)
    // is displaced by a later Windows English one (3), while a second record of equal score is
    // ignored.
    if (score == 0 || score <= rank[nameId]) continue;
    const std::size_t start = std::size_t(tableOffset) + stringOffset + offset;
    if (start > r.bytes.size() || r.bytes.size() - start < length) continue;
    const std::string_view raw = r.bytes.substr(start, length);
    // Windows strings are UTF-16BE and are converted; Macintosh bytes are copied unchanged.
    names[nameId] = platform == 3 ? utf16beToUtf8(raw) : std::string(raw);
    rank[nameId] = score;
  }
  return names;
}

std::string firstOf(const std::map<std::uint16_t, std::string>& names, std::uint16_t a, std::uint16_t b) {
  // The first id counts only when non-empty; the second is taken even when empty.
  if (auto it = names.find(a); it != names.end() && !it->second.empty()) return it->second;
  if (auto it = names.find(b); it != names.end()) return it->second;
  return {};
}

}  // namespace

std::string_view toString(FontRegistration outcome) {
  switch (outcome) {
    case FontRegistration::registered: return "registered";
    case FontRegistration::alreadyRegistered: return "alreadyRegistered";
    case FontRegistration::notFound: return "notFound";
    case FontRegistration::notAFont: return "notAFont";
  }
  // Reached only for a value outside the named cases.
  return "unknown";
}

std::optional<FontFileInfo> readFontFile(std::string_view bytes) {
  if (bytes.size() < 12) return std::nullopt;
  const std::string_view tag = bytes.substr(0, 4);
  const bool single = tag == "OTTO" || tag == "true" || tag == std::string_view("\0\1\0\0", 4);
  if (!single && tag != "ttcf") return std::nullopt;
  const Reader r{bytes};
  std::size_t fontOffset = 0;
  if (!single) {
    // A collection: the names of its first font.
    std::uint32_t first = 0;
    // A collection too short to hold its first font's offset yields empty names rather than
    // nothing.
    if (!r.u32(12, first)) return FontFileInfo{};
    fontOffset = first;
  }
  const auto names = readNames(r, fontOffset);
  FontFileInfo info;
  if (auto it = names.find(6); it != names.end()) info.postScriptName = it->second;
  info.family = firstOf(names, 16, 1);
  info.style = firstOf(names, 17, 2);
  return info;
}

FontRegistry::FontRegistry(std::shared_ptr<const Bundle> bundle) : bundle_(std::move(bundle)) {}

FontRegistry& FontRegistry::shared() {
  static FontRegistry registry;
  return registry;
}

FontRegistration FontRegistry::registerFont(std::string_view fileName) {
  // With no bundle given, the module bundle is looked up on each call; the bundle is stored with
  // the font so that its data view stays valid.
  auto bundle = bundle_ ? bundle_ : Bundle::module();
  std::string path(kFontFolder);
  path += fileName;
  const auto bytes = bundle->data(path);
  if (!bytes) return FontRegistration::notFound;
  const auto info = readFontFile(*bytes);
  if (!info) return FontRegistration::notAFont;

  std::string name;
  std::string familyName = info->family;
  // A missing or undecodable manifest, or no entry for this file, leaves the file's own names; the
  // family is replaced only when the entry gives one.
  if (const auto manifest = bundle->data(kManifest)) {
    if (auto entries = decodeJsonText<std::map<std::string, ManifestEntry>>(*manifest)) {
      if (auto it = entries->find(std::string(fileName)); it != entries->end()) {
        name = it->second.name;
        if (it->second.family) familyName = *it->second.family;
      }
    }
  }
  if (name.empty()) name = info->postScriptName;
  if (name.empty()) return FontRegistration::notAFont;  // nothing to ask for it by

  // The lock is taken only after the file is read and parsed; the duplicate check and the append
  // share it, so two threads cannot both register one name.
  std::lock_guard lock(mutex_);
  const bool taken = std::any_of(fonts_.begin(), fonts_.end(), [&](const auto& f) { return f.name == name; });
  if (taken) return FontRegistration::alreadyRegistered;
  // Order follows RegisteredFont: name, postScriptName, family, familyName, style, resourcePath,
  // data, bundle.
  fonts_.push_back(
      {name, info->postScriptName, info->family, familyName, info->style, path, *bytes, std::move(bundle)});
  return FontRegistration::registered;
}

// Goes through font(), so a family name with a regular face counts as registered.
bool FontRegistry::isRegistered(std::string_view fontName) const { return font(fontName).has_value(); }

std::optional<RegisteredFont> FontRegistry::font(std::string_view fontName) const {
  std::lock_guard lock(mutex_);
  for (const auto& f : fonts_) {
    // Exact names are tried before any family match; among duplicates the earliest registration
    // answers.
    if (f.name == fontName) return f;
  }
  // A family name stands for the family's regular face, as the phone resolves "SF Pro Text".
  for (const auto& f : fonts_) {
    // The style must be exactly "Regular"; a family with no face of that style answers nothing by
    // family name.
    if (f.familyName == fontName && f.style == "Regular") return f;
  }
  return std::nullopt;
}

std::vector<std::string> FontRegistry::registeredNames() const {
  std::lock_guard lock(mutex_);
  std::vector<std::string> names;
  // Names come back in registration order.
  for (const auto& f : fonts_) names.push_back(f.name);
  return names;
}

void FontRegistry::reset() {
  std::lock_guard lock(mutex_);
  fonts_.clear();
}

}  // namespace tivaro::platform
