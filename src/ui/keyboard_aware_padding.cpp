/*
 * Keeps the keyboard's height in view state and pads the content's bottom by it. Show
 * notifications set the height from the keyboard's end frame, and hide notifications reset it to
 * 0. Each change rebuilds the body with the new padding.
 */
#include "ui/keyboard_aware_padding.hpp"

#include <utility>

namespace tivaro {

std::optional<double> keyboardEndFrameHeight(const platform::Notification& notification) {
  // The pointer form of `any_cast` returns null on a type mismatch instead of throwing, so each
  // wrong shape of payload ends in nullopt.
  const auto* info = std::any_cast<NotificationUserInfo>(&notification.payload);
  if (!info) return std::nullopt;
  const auto entry = info->find(kKeyboardFrameEndUserInfoKey);
  if (entry == info->end()) return std::nullopt;
  const auto* frame = std::any_cast<ScreenRect>(&entry->second);
  if (!frame) return std::nullopt;
  return frame->height;
}

platform::Node KeyboardAwarePaddingModifier::body() {
  auto& center = platform::NotificationCenter::defaultCenter();
  // The handlers write through this binding rather than through `this`, so they update the same
  // state that body reads.
  auto height = keyboardHeight_.binding();
  return content_.padding(platform::Edge::bottom, keyboardHeight_.get())
      .onReceive(center, kKeyboardWillShowNotification,
                 [height](const platform::Notification& notification) {
                   // A show whose end frame cannot be read leaves the previous height in place.
                   if (auto h = keyboardEndFrameHeight(notification)) height.set(*h);
                 })
      .onReceive(center, kKeyboardWillHideNotification, [height] { height.set(0); });
}

platform::Node keyboardAwarePadding(platform::Node content) {
  return platform::Embed<KeyboardAwarePaddingModifier>(std::move(content));
}

}  // namespace tivaro
