#pragma once
// The text field of the search bar (and of the form's phone-number and country fields): its own
// placeholder in BodyText while the text is empty, the selected country's flag at the trailing
// end, and automatic focus a quarter of a second after each time it is shown (the keyboard opens
// by itself; the delay runs on the view environment's scheduler):
//
//   PlaceholderTextField(bind(vm->query), placeholder, bind(vm->countryCode), Binding<bool>::constant(false))
//
// The body's root is a view; reach the field inside with `byKind(NodeKind::textField)`.
#include <functional>
#include <string>

#include "platform/ui/binding.hpp"
#include "platform/ui/node.hpp"

namespace tivaro {

struct PlaceholderTextField {
  platform::Binding<std::string> text;
  std::string placeholder;                        // shown while `text` is empty
  platform::Binding<std::string> selectionText;   // a country code; non-empty shows its flag
  platform::Binding<bool> disabled;               // true: the field cannot be edited
  // Runs on a tap on the field, before the field takes focus (the search bar's tap rule); empty:
  // a tap only focuses the field.
  std::function<void()> onTap;

  PlaceholderTextField(platform::Binding<std::string> text, std::string placeholder,
                       platform::Binding<std::string> selectionText, platform::Binding<bool> disabled,
                       std::function<void()> onTap = nullptr);

  platform::Node body() const;
  operator platform::Node() const { return body(); }  // NOLINT: placed like any node
};

}  // namespace tivaro
