#pragma once
// A title in secondary text in which one phrase looks like a link and runs the caller's action
// when tapped; nothing is opened. Only the first occurrence of the phrase is linked; a phrase
// that is empty or absent from the title leaves the title plain. The text wraps within the main
// screen's width minus 32 points, each line 20 points high; it can be selected, not edited.
//
//   WhoSendingMoneyTitleViewRepresatable{[vm] { vm->addRecipient(); }, title, phrase}
#include <functional>
#include <string>
#include <vector>

#include "platform/ui/node.hpp"

namespace tivaro {

struct WhoSendingMoneyTitleViewRepresatable {
  std::function<void()> onClick;  // once per tap on the phrase
  std::string fullString;         // already localised
  std::string clickable;          // the phrase inside fullString

  // The title's attributes: the whole text in the regular face at 16 points in `textSecondary`;
  // the phrase's first occurrence (UTF-16 range) bold, `primary`, underlined, kern 0.14, linked.
  std::vector<platform::TextSpan> makeAttributedTitle() const;

  platform::Node body() const;
  operator platform::Node() const { return body(); }  // NOLINT: placed like any node
};

}  // namespace tivaro
