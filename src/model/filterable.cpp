#include "model/filterable.hpp"

#include <algorithm>
#include <cstddef>
#include <vector>

#include "platform/text/locale.hpp"
#include "platform/text/text.hpp"

namespace tivaro {
namespace {

// The text's characters (grapheme clusters), canonically composed so that equal characters
// compare equal byte for byte.
std::vector<std::string> composedCharacters(std::string_view text) {
  return platform::characters(platform::normalizedNFC(text));  // also well-formed UTF-8
}

// Whether `wanted` occurs in `whole` as a run of whole characters: Knuth-Morris-Pratt, so a long
// text is read once whatever the query repeats.
bool containsRun(const std::vector<std::string>& whole, const std::vector<std::string>& wanted) {
  if (wanted.empty()) return true;
  // fallback[i]: the length of the longest proper prefix of wanted[0..i] that is also its suffix.
  std::vector<std::size_t> fallback(wanted.size(), 0);
  for (std::size_t i = 1, k = 0; i < wanted.size(); ++i) {
    while (k > 0 && wanted[i] != wanted[k]) k = fallback[k - 1];
    if (wanted[i] == wanted[k]) ++k;
    fallback[i] = k;
  }
  for (std::size_t i = 0, k = 0; i < whole.size(); ++i) {
    while (k > 0 && whole[i] != wanted[k]) k = fallback[k - 1];
    if (whole[i] == wanted[k]) ++k;
    if (k == wanted.size()) return true;
  }
  return false;
}

}  // namespace

std::string searchFolded(std::string_view text) {
  return platform::foldDiacritics(platform::lowercased(text, platform::currentLocale()));
}

bool hasCharacterPrefix(std::string_view text, std::string_view prefix) {
  const auto whole = composedCharacters(text);
  const auto start = composedCharacters(prefix);
  return start.size() <= whole.size() && std::equal(start.begin(), start.end(), whole.begin());
}

bool containsCharacters(std::string_view text, std::string_view part) {
  return containsRun(composedCharacters(text), composedCharacters(part));
}

bool nameMatchesQuery(std::string_view name, std::string_view query) {
  return containsCharacters(searchFolded(name), query);
}

}  // namespace tivaro
