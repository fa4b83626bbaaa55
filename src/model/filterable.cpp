#include "model/filterable.hpp"

#include <algorithm>
#include <vector>

#include "platform/text/locale.hpp"
#include "platform/text/text.hpp"

namespace tivaro {
namespace {

// The text's characters (grapheme clusters), canonically composed so that equal characters
// compare equal byte for byte.
std::vector<std::string> characters(std::string_view text) {
  const std::string composed = platform::normalizedNFC(text);  // also well-formed UTF-8
  std::vector<std::string> out;
  std::string_view rest = composed;
  while (!rest.empty()) {
    std::string next = platform::firstCharacter(rest);
    if (next.empty() || next.size() > rest.size()) break;
    rest.remove_prefix(next.size());
    out.push_back(std::move(next));
  }
  return out;
}

}  // namespace

std::string searchFolded(std::string_view text) {
  return platform::foldDiacritics(platform::lowercased(text, platform::currentLocale()));
}

bool hasCharacterPrefix(std::string_view text, std::string_view prefix) {
  const auto whole = characters(text);
  const auto start = characters(prefix);
  return start.size() <= whole.size() && std::equal(start.begin(), start.end(), whole.begin());
}

bool containsCharacters(std::string_view text, std::string_view part) {
  const auto whole = characters(text);
  const auto wanted = characters(part);
  return std::search(whole.begin(), whole.end(), wanted.begin(), wanted.end()) != whole.end();
}

bool nameMatchesQuery(std::string_view name, std::string_view query) {
  return containsCharacters(searchFolded(name), query);
}

}  // namespace tivaro
