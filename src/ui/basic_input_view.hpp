#pragma once
// A text field in a rounded box with an optional placeholder, leading and trailing system-symbol
// icons and a focus ring. It keeps what is typed to itself (starting empty each time a new one is
// placed) and reports every change through `onChange`:
//
//   BasicInputView(localizedString("tvk_search"), "magnifyingglass", std::nullopt,
//                  [vm](const std::string& text) { vm->search(text); })
//
// The body's root is a view; reach the field inside with `byKind(NodeKind::textField)`.
#include <functional>
#include <optional>
#include <string>

#include "platform/ui/node.hpp"

namespace tivaro {

struct BasicInputView {
  std::optional<std::string> placeholder;  // none: no placeholder
  std::optional<std::string> leftIcon;     // a system symbol name; none: no leading icon
  std::optional<std::string> rightIcon;    // a system symbol name; none: no trailing icon
  std::function<void(const std::string& text)> onChange;  // after every change of the text

  BasicInputView(std::optional<std::string> placeholder, std::optional<std::string> leftIcon,
                 std::optional<std::string> rightIcon, std::function<void(const std::string& text)> onChange);

  platform::Node body() const;
  operator platform::Node() const { return body(); }  // NOLINT: placed like any node
};

}  // namespace tivaro
