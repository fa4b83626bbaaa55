#pragma once
// The module's bottom sheet: an opener view (a row, a button) that, when tapped, slides a panel
// up from the bottom edge over a dimmed backdrop. The panel is drawn in a full-screen cover with
// a clear background and no platform transition, so all motion is the panel's own offset and the
// backdrop's opacity. A tap on the backdrop or on the header's close icon, or the body writing
// false into the binding it is given, slides it down again; the cover goes 0.25 s later (on the
// view host's scheduler) and only then is `onClose` called.
//
//   Embed<BottomSheetModalView>(
//       row, [] { track("opened"); }, std::nullopt,
//       [options](Binding<bool> showSheet) { return OptionList(options, showSheet); },
//       true, 1.0, [] { track("closed"); }, RoundedRadius::big)
//
// Identifiers: the backdrop "bottomSheetBackdrop", the panel "bottomSheetPanel", the header's
// close icon "bottomSheetCloseButton".
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/async/cancellable.hpp"
#include "platform/ui/binding.hpp"
#include "platform/ui/node.hpp"
#include "platform/ui/view.hpp"

namespace tivaro {

// The size of the panel's two top corner radii.
enum class RoundedRadius : unsigned char { normal, big };

// 12 for `normal`, 24 for `big`.
double rawValue(RoundedRadius radius);
// Exactly 12 and 24 give a value; anything else none.
std::optional<RoundedRadius> roundedRadiusFromRawValue(double raw);

// A rectangle rounding only `corners`, both radii of each rounded corner equal to `radius`.
platform::ShapeSpec RoundedCorner(double radius, platform::Corner corners);

// Clears the background of the presentation it is placed in (as a background of the content of a
// full-screen cover), so the screen under the cover shows through.
class BackgroundTransparentView final : public platform::View {
 public:
  platform::Node body() override;
};

// The panel's height for the caller's `height`: none gives the maximum height (the main screen's
// height less 100 points); up to 1.0 a fraction of the maximum; above 1.0 that many points, not
// limited by the maximum.
double bottomSheetHeight(std::optional<double> height);
// The top corners' radius: 12 without a value, 12 for `normal`, 24 for `big`.
double bottomSheetCornerRadius(std::optional<RoundedRadius> roundedRadius);

class BottomSheetModalView final : public platform::View {
 public:
  using SheetBody = std::function<platform::Node(platform::Binding<bool> showSheet)>;

  // `onOpen` runs each time the sheet opens, after the cover is asked for and before the panel
  // rises; `onClose` after the panel has fallen and the cover is gone. With `sheetTitle` a
  // header with the title and a close icon tops the panel. `disableScroll` is kept for callers
  // but locks nothing.
  BottomSheetModalView(platform::Node openSheetButton, std::function<void()> onOpen,
                       std::optional<std::string> sheetTitle, SheetBody sheetBody, std::optional<bool> disableScroll,
                       std::optional<double> height, std::function<void()> onClose,
                       std::optional<RoundedRadius> roundedRadius);

  platform::Node body() override;

  std::optional<bool> disableScroll() const { return config_->disableScroll; }

 private:
  // What the caller gave, shared with the cover's content and actions.
  struct Config {
    platform::Node openSheetButton;
    std::function<void()> onOpen;
    std::optional<std::string> sheetTitle;
    SheetBody sheetBody;
    std::optional<bool> disableScroll;
    std::optional<double> height;
    std::function<void()> onClose;
    std::optional<RoundedRadius> roundedRadius;
  };
  // The pending hide of the cover; dropped (and so cancelled) with the sheet.
  struct Timers {
    platform::Cancellable hideCover;
  };

  // Declaration order matters: view state carries over between instances by position.
  platform::State<bool> showSheet_{this, false};
  platform::State<bool> sheetVisible_{this, false};
  platform::State<double> backgroundOpacity_;
  platform::State<double> bodyOffset_;
  platform::StateObject<Timers> timers_{this, [] { return std::make_shared<Timers>(); }};
  std::shared_ptr<const Config> config_;
};

// The name of the header's close icon among the module's images.
inline constexpr const char* kBottomSheetCloseIcon = "close_edit";

}  // namespace tivaro
