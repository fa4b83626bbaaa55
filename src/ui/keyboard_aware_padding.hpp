#pragma once
// Room below content for the on-screen keyboard. The platform posts the keyboard's show and hide
// notifications on the default notification centre, on the main thread; a show carries its user
// information with the keyboard's end frame.
#include <any>
#include <map>
#include <optional>
#include <string>

#include "platform/async/notification_center.hpp"
#include "platform/ui/node.hpp"
#include "platform/ui/view.hpp"

namespace tivaro {

inline constexpr const char* kKeyboardWillShowNotification = "UIKeyboardWillShowNotification";
inline constexpr const char* kKeyboardWillHideNotification = "UIKeyboardWillHideNotification";
inline constexpr const char* kKeyboardFrameEndUserInfoKey = "UIKeyboardFrameEndUserInfoKey";

// A notification's user information: the payload of the keyboard notifications.
using NotificationUserInfo = std::map<std::string, std::any>;

// A rectangle in screen points, as the keyboard's frame entries hold it.
struct ScreenRect {
  double x = 0;
  double y = 0;
  double width = 0;
  double height = 0;
};

// The height of the end frame a show notification carries; nothing when the payload is not user
// information, has no end-frame entry, or the entry is not a rectangle.
std::optional<double> keyboardEndFrameHeight(const platform::Notification& notification);

// Pads its content at the bottom by the keyboard's height: the end frame's height on each show
// notification, 0 on each hide, while the content is on screen.
class KeyboardAwarePaddingModifier final : public platform::View {
 public:
  explicit KeyboardAwarePaddingModifier(platform::Node content) : content_(std::move(content)) {}
  platform::Node body() override;

  double keyboardHeight() const { return keyboardHeight_.get(); }

 private:
  platform::Node content_;
  platform::State<double> keyboardHeight_{this, 0};
};

// `content` with KeyboardAwarePaddingModifier applied.
platform::Node keyboardAwarePadding(platform::Node content);

}  // namespace tivaro
