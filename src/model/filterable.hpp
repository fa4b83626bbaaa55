#pragma once
// The search test of an element of a searchable list. The list lower-cases the typed query (it
// does not fold it) and shows everything for an empty one; an element's matches() folds only its
// own text: lower-cased with the current locale, then diacritics dropped. So "José Pérez" answers
// to "jose" but neither to "José" nor to "JOSE". Texts are compared by whole characters.
#include <concepts>
#include <string>
#include <string_view>

namespace tivaro {

template <class T>
concept Filterable = requires(const T& element, std::string_view query) {
  { element.matches(query) } -> std::same_as<bool>;
};

// The element side of a search: lower-cased with the current locale, then diacritics folded.
std::string searchFolded(std::string_view text);

// Whole-character tests on the texts as given (an empty part matches).
bool hasCharacterPrefix(std::string_view text, std::string_view prefix);
bool containsCharacters(std::string_view text, std::string_view part);

// The shared name test: the folded name contains the query.
bool nameMatchesQuery(std::string_view name, std::string_view query);

}  // namespace tivaro
