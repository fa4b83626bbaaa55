// Text the module shows or searches: the markdown-like marks of its own texts, the link and phone
// number detector (run on platform values such as a transfer's customer phone and website), the
// dropdowns' name filter and the character helpers under them (last characters, folding,
// lower-casing in a few locales). The first byte picks the locale and the part of the rest that
// is the query; every part runs on every input.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_check.hpp"
#include "model/filterable.hpp"
#include "model/options_set.hpp"
#include "platform/text/locale.hpp"
#include "platform/text/text.hpp"
#include "ui/data_detector.hpp"
#include "ui/link_aware_text.hpp"
#include "ui/markdown_text.hpp"

using namespace tivaro;

namespace {

constexpr const char* kLocales[] = {"en_US", "es_MX", "tr_TR", "lt_LT"};

void checkMarkdown(std::string_view text) {
  const auto parsed = parseInlineMarkdown(text);
  const std::size_t length = platform::utf16Length(parsed.text);
  for (const auto& span : parsed.spans) {
    FUZZ_CHECK(span.range.length > 0 && span.range.location + span.range.length <= length);
  }
}

void checkDetector(std::string_view text) {
  const std::size_t length = platform::utf16Length(text);
  std::size_t previousEnd = 0;
  for (const auto& found : DataDetector{.links = true, .phoneNumbers = true}.matches(text)) {
    // In order, apart, inside the text; a link has its address, a number its text.
    FUZZ_CHECK(found.range.location >= previousEnd && found.range.length > 0);
    previousEnd = found.range.location + found.range.length;
    FUZZ_CHECK(previousEnd <= length);
    if (found.kind == DetectedData::Kind::link) {
      FUZZ_CHECK(found.url && !found.url->empty());
    } else {
      FUZZ_CHECK(found.phoneNumber && telephoneUrl(*found.phoneNumber));
    }
  }
}

void checkCharacters(std::string_view text, std::string_view query) {
  const auto all = platform::characters(text);
  FUZZ_CHECK(all.size() == platform::characterCount(text));
  std::string joined;
  for (const auto& c : all) joined += c;
  FUZZ_CHECK(joined == platform::characterPrefix(text, all.size()));
  (void)platform::characterSuffix(text, 4);

  const std::string folded = searchFolded(text);
  (void)platform::uppercased(text, platform::currentLocale());
  (void)platform::trimmedWhitespace(text);
  // The filter: a folded name always contains itself and its own first characters.
  FUZZ_CHECK(containsCharacters(folded, folded));
  FUZZ_CHECK(hasCharacterPrefix(folded, platform::characterPrefix(folded, 3)));
  (void)OptionsSet{std::nullopt, "1", std::string(text)}.matches(query);
  (void)containsCharacters(text, query);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  static std::string locale;
  if (locale != kLocales[data[0] % std::size(kLocales)]) {
    locale = kLocales[data[0] % std::size(kLocales)];
    platform::setCurrentLocale(locale);
  }
  const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
  const std::string_view query = text.substr(std::min<std::size_t>(text.size(), data[0] / 4u));

  checkMarkdown(text);
  checkDetector(text);
  checkCharacters(text, query);
  return 0;
}
