// Writes resources/Countries_en.json and resources/Countries_es.json from ICU's region names.
//
// Run by hand when the country list needs refreshing; the build never runs it, so the committed
// names do not drift with the ICU version installed on a machine. From the repository root:
//
//   g++ -std=c++20 tools/gen_countries/gen_countries.cpp -o /tmp/gen_countries $(pkg-config --cflags --libs icu-uc icu-i18n)
//   /tmp/gen_countries resources
//
// Every ISO 3166 territory with a three-letter code is listed (private-use and reserved codes, such as Kosovo's, are left out), sorted by its name in that
// language. The United States is written "United States of America" in English: the receipt's
// domestic-transfer rule compares the destination name with exactly that text.
#include <unicode/coll.h>
#include <unicode/locid.h>
#include <unicode/region.h>
#include <unicode/uloc.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

struct Entry {
  std::string name;
  std::string iso3;
  icu::UnicodeString sortKey;
};

std::string jsonEscape(const std::string& s) {
  std::string out;
  for (unsigned char c : s) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      default:
        if (c < 0x20) {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\u%04x", c);
          out += buf;
        } else {
          out += static_cast<char>(c);
        }
    }
  }
  return out;
}

// ISO 3166 leaves AA, QM-QZ, XA-XZ and ZZ to private use and only reserves AC, CP, CQ, DG, EA, IC and
// TA; ICU names some of them and gives them made-up three-letter codes (XK, IC, EA).
bool isOutsideIso3166(const std::string& code) {
  static const char* const reserved[] = {"AA", "ZZ", "AC", "CP", "CQ", "DG", "EA", "IC", "TA"};
  for (const char* r : reserved)
    if (code == r) return true;
  return code[0] == 'X' || (code[0] == 'Q' && code[1] >= 'M');
}

std::vector<std::string> territoryCodes() {
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::StringEnumeration> regions(icu::Region::getAvailable(URGN_TERRITORY, status));
  std::vector<std::string> codes;
  if (U_FAILURE(status)) return codes;
  while (const char* code = regions->next(nullptr, status)) {
    if (U_FAILURE(status)) break;
    codes.emplace_back(code);
  }
  return codes;
}

bool writeList(const std::string& dir, const char* language, const std::map<std::string, std::string>& overrides) {
  const icu::Locale displayLocale(language);
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::Collator> collator(icu::Collator::createInstance(displayLocale, status));
  if (U_FAILURE(status)) return false;

  std::vector<Entry> entries;
  for (const std::string& code : territoryCodes()) {
    if (isOutsideIso3166(code)) continue;
    const icu::Locale region("", code.c_str());
    const std::string iso3 = region.getISO3Country();
    if (iso3.size() != 3) continue;  // groupings have no three-letter code
    icu::UnicodeString display;
    region.getDisplayCountry(displayLocale, display);
    std::string name;
    display.toUTF8String(name);
    if (auto it = overrides.find(iso3); it != overrides.end()) name = it->second;
    entries.push_back({name, iso3, icu::UnicodeString::fromUTF8(name)});
  }
  std::sort(entries.begin(), entries.end(), [&](const Entry& a, const Entry& b) {
    UErrorCode s = U_ZERO_ERROR;
    return collator->compare(a.sortKey, b.sortKey, s) == UCOL_LESS;
  });

  const std::string path = dir + "/Countries_" + language + ".json";
  std::ofstream out(path);
  out << "[\n";
  for (size_t i = 0; i < entries.size(); ++i) {
    out << "  {\"name\": \"" << jsonEscape(entries[i].name) << "\", \"iso3Code\": \"" << entries[i].iso3 << "\"}"
        << (i + 1 < entries.size() ? ",\n" : "\n");
  }
  out << "]\n";
  std::cout << path << ": " << entries.size() << " countries\n";
  return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
  const std::string dir = argc > 1 ? argv[1] : "resources";
  const bool ok = writeList(dir, "en", {{"USA", "United States of America"}}) && writeList(dir, "es", {});
  return ok ? 0 : 1;
}
