#pragma once
// The search bar of the drop-down lists, the country drop-down and the bank search: a magnifying
// glass, a PlaceholderTextField and, while there is text, a clear button. Its text, placeholder
// and selection are the screen's bindings:
//
//   SearchBarView(bind(vm->query), bind(vm->placeholder), bind(vm->countryCode), false)
//
// - A tap on the field starts a new search: text and selection become empty.
// - The clear button empties text and selection and sets the placeholder to the text of
//   "tvk_where_should_the_money_go", whichever screen placed the bar.
// - `isTextConstant` freezes the bar: no editing, the tap changes nothing, no clear button.
#include <string>

#include "platform/ui/binding.hpp"
#include "platform/ui/node.hpp"

namespace tivaro {

struct SearchBarView {
  platform::Binding<std::string> text;
  platform::Binding<std::string> placeholderText;  // shown while `text` is empty
  platform::Binding<std::string> selection;        // a country code; non-empty shows its flag
  bool isTextConstant = false;

  SearchBarView(platform::Binding<std::string> text, platform::Binding<std::string> placeholderText,
                platform::Binding<std::string> selection, bool isTextConstant);

  platform::Node body() const;
  operator platform::Node() const { return body(); }  // NOLINT: placed like any node
};

}  // namespace tivaro
