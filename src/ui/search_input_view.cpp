/*
 * Wraps BasicInputView with the search placeholder and icon, passing each edit to the stored
 * function.
 */
#include "ui/search_input_view.hpp"

#include <utility>

#include "core/localization.hpp"
#include "ui/basic_input_view.hpp"

namespace tivaro {

SearchInputView::SearchInputView(std::function<void(const std::string& text)> searchFunction)
    : searchFunction(std::move(searchFunction)) {}

platform::Node SearchInputView::body() const {
  return BasicInputView(localizedString("tvk_search"), "magnifyingglass", std::nullopt,
                        [search = searchFunction](const std::string& text) {
                          // An empty function is allowed: the edits are then dropped instead of
                          // calling an empty std::function.
                          if (search) search(text);
                        })
      .body();
}

}  // namespace tivaro
