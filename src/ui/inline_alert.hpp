#pragma once
// The inline alert: a bordered, rounded box in a screen's layout (not a modal) with the icon of
// its type, an optional title, message, bulleted list and action content; and the pill button
// meant for that action content. Texts come already localised and are shown verbatim.
//
//   AlertView({.message = localizedString("tvk_delivery_method_choosen"), .type = AlertType::neutral})
//   AlertView({.message = failure.error.message, .type = AlertType::danger,
//              .actions = AlertViewButton(retry, localizedString("tvk_error_try_again"))})
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/node.hpp"

namespace tivaro {

// The look of an inline alert and of an alert button.
enum class AlertType { danger, success, neutral };

struct AlertViewOptions {
  std::optional<std::string> title{};              // bold first line
  std::optional<std::string> message{};            // body text, wraps as far as it needs
  std::optional<std::vector<std::string>> list{};  // bulleted items (rows identified by their text)
  AlertType type = AlertType::neutral;
  std::optional<platform::Node> actions{};         // shown last, unpadded
};

platform::Node AlertView(AlertViewOptions options);

// A pill button: `title` in the colour of `type` (none behaves like neutral) after an optional
// icon, on the scheme's foreground colour. A tap runs `action` once.
platform::Node AlertViewButton(std::function<void()> action, std::string title,
                               std::optional<AlertType> type = std::nullopt,
                               std::optional<platform::Node> icon = std::nullopt);

}  // namespace tivaro
