#pragma once
// A yes/no confirmation for destructive actions, attached to a trigger view the caller supplies
// (a delete row). A tap on the trigger calls `onOpen` and raises a 270 by 218 point card from
// below the screen to its centre over a darkening layer; the card shows the title, the subtitle
// (at most three lines) and the buttons "tvk_delete_option_yes" and "tvk_delete_option_no".
// Each button calls its callback and lowers the card; the cover goes 0.25 s later (on the view
// host's scheduler). Once a button has run, further taps on either are ignored until the card is
// shown again, so a repeated "yes" cannot repeat a delete.
//
//   Embed<CustomAlertView>(localizedString("tvk_are_you_sure_confirmation"), subtitle,
//                          [vm] { vm->deleteCard(); }, [] {}, deleteRow, [vm] { vm->deleteTapped(); })
//
// Identifiers: the layer "confirmationBackdrop", the card "confirmationCard", the buttons
// "confirmationYesButton" and "confirmationNoButton".
#include <functional>
#include <memory>
#include <string>

#include "platform/async/cancellable.hpp"
#include "platform/ui/geometry.hpp"
#include "platform/ui/node.hpp"
#include "platform/ui/view.hpp"

namespace tivaro {

class CustomAlertView final : public platform::View {
 public:
  // Title and subtitle are shown as given (already localised).
  CustomAlertView(std::string title, std::string subtitle, std::function<void()> onDone,
                  std::function<void()> onCancel, platform::Node alertButton, std::function<void()> onOpen);

  platform::Node body() override;

 private:
  struct Config {
    platform::Size screenSize;  // the main screen, read at construction: the layer keeps this size
    std::string title;
    std::string subtitle;
    std::function<void()> onDone;
    std::function<void()> onCancel;
    platform::Node alertButton;
    std::function<void()> onOpen;
  };
  struct Timers {
    platform::Cancellable hideCover;
  };

  // Declaration order matters: view state carries over between instances by position.
  platform::State<bool> isShown_{this, false};
  platform::State<bool> sheetVisible_{this, false};
  platform::State<double> backgroundOpacity_{this, 0.0};
  platform::State<double> bodyOffset_;
  platform::StateObject<Timers> timers_{this, [] { return std::make_shared<Timers>(); }};
  std::shared_ptr<const Config> config_;
};

}  // namespace tivaro
