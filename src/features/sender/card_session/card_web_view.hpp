#pragma once
// The hosted card-entry page as both card steps show it: the page in a fixed 616-point window,
// the continue button under it and the disclaimers. The page itself reports nothing to the module
// (no navigation or permission handler: camera and microphone requests are refused): the card
// step learns the card by polling its session and enables the button itself.
//
//   CardWebView{state.url, state.isButtonEnabled, [vm] { vm->createAccount(...); }, state.showCVV}
#include <functional>
#include <string>

#include "platform/ui/node.hpp"

namespace tivaro {

struct CardWebView {
  std::string url;
  bool isButtonEnabled = false;
  std::function<void()> onContinue;
  bool showCVVDisclaimer = false;

  platform::Node body() const;
  operator platform::Node() const { return body(); }  // NOLINT: placed like any node
};

}  // namespace tivaro
