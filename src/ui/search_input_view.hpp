#pragma once
// The plain search field of the recipient list: a BasicInputView with the "tvk_search"
// placeholder and a magnifying glass that reports every keystroke (no debounce; that is the
// caller's) and starts empty each time a new one is placed:
//
//   SearchInputView([vm](const std::string& text) { vm->filter(text); })
#include <functional>
#include <string>

#include "platform/ui/node.hpp"

namespace tivaro {

struct SearchInputView {
  std::function<void(const std::string& text)> searchFunction;

  explicit SearchInputView(std::function<void(const std::string& text)> searchFunction);

  platform::Node body() const;
  operator platform::Node() const { return body(); }  // NOLINT: placed like any node
};

}  // namespace tivaro
