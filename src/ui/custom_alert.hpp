#pragma once
// The module's own modal alert: a title, an optional message view and a column of text buttons
// on a rounded card over a grey dimming layer, in a full-screen cover whose background is clear
// and which appears without the platform's transition. Callers pass texts already localised:
//
//   customAlert(content, bind(timer->showExpiredAlert), localizedString("tvk_session_expired"),
//               ColorRole::text, [] { return BodyText(localizedString("tvk_session_expired_message")); },
//               {{{localizedString("tvk_session_expired_refresh"), [] { closeModule(); }, ColorRole::buttonColor}}})
//
// A button runs its action at once and lowers the alert 0.5 s later (main scheduler). Once a
// button has run, further taps are ignored until the alert is lowered and shown again, so a
// second tap during the close cannot repeat a destructive action. The title keeps the value it
// had when the alert came up. Button identifiers: the title, then the action text with its first
// character upper-cased and the rest lower-cased, then "Button".
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/async/scheduler.hpp"
#include "platform/ui/binding.hpp"
#include "platform/ui/view.hpp"

namespace tivaro {

// One button. Equal and hashed on `text` alone: texts within one alert must be distinct.
struct CustomAlertAction {
  std::string text;
  std::function<void()> action;
  platform::ViewColor color;

  friend bool operator==(const CustomAlertAction& a, const CustomAlertAction& b) { return a.text == b.text; }
};

// Clears the background of the presentation it is placed in (a full-screen cover), so the
// screen underneath shows through.
class TransparentBackground final : public platform::View {
 public:
  platform::Node body() override;
};

class CustomAlert final : public platform::View {
 public:
  CustomAlert(platform::Binding<bool> isPresented, std::string titleKey, platform::ViewColor titleColor,
              std::function<platform::Node()> message, std::optional<std::vector<CustomAlertAction>> actions);

  platform::Node body() override;

 private:
  platform::Binding<bool> isPresented_;
  platform::State<std::string> titleKey_;
  platform::ViewColor titleColor_;
  std::function<platform::Node()> message_;
  std::optional<std::vector<CustomAlertAction>> actions_;
  // Set by the first button tap of this showing.
  platform::State<bool> actionTaken_{this, false};
};

// The accessibility identifier of a button of the alert titled `title`.
std::string customAlertButtonIdentifier(const std::string& title, const std::string& actionText);

// Presents a CustomAlert over `content` while `isPresented` is true.
platform::Node customAlert(platform::Node content, platform::Binding<bool> isPresented, std::string titleKey,
                           platform::ViewColor titleColor, std::function<platform::Node()> message,
                           std::optional<std::vector<CustomAlertAction>> actions);

// The transaction both modal alerts attach after their cover: while presented, no transition
// (and a linear 0.1 s animation); otherwise the platform's default.
platform::Transaction modalAlertTransaction(bool isPresented);

// What the custom alert and the session timeout alert share.
//
// The layout: `card` (its texts and buttons) on the system background with `corners`, 38 points
// from the screen's sides over a grey layer that dims the screen while `isPresented`, above all.
platform::Node modalAlertLayout(bool isPresented, platform::Node card, platform::ShapeSpec corners);
// Presents the alert `makeAlert` builds over `content` while `isPresented` is true: a full-screen
// cover with a clear background, without the platform's transition.
platform::Node presentModalAlert(platform::Node content, platform::Binding<bool> isPresented,
                                 std::function<platform::Node()> makeAlert);
// A button's lowering of the alert: 0.5 s after the tap, on `scheduler`.
void lowerModalAlertLater(platform::Scheduler& scheduler, platform::Binding<bool> isPresented);

}  // namespace tivaro

template <>
struct std::hash<tivaro::CustomAlertAction> {
  std::size_t operator()(const tivaro::CustomAlertAction& a) const noexcept { return std::hash<std::string>{}(a.text); }
};
