#pragma once
// PlatformTextField: the classic view layer's text field, for components that need per-edit
// control (length limits, amount entry, refused edits). A `ClassicTextField(make, update)` node
// gets one per identity: `make` configures it once (keyboard, placeholder, delegate, accessory
// toolbar), `update` runs on every render. The field keeps its own text; the delegate decides
// each edit and may set the text itself:
//
//   ClassicTextField([coordinator](PlatformTextField& f) {
//     f.keyboard = KeyboardKind::decimalPad;
//     f.accessoryDone = PlatformTextField::AccessoryButton{doneTitle};
//     f.delegate = coordinator;
//   }, [binding](PlatformTextField& f) { ... })
//
// Declarative `TextField(bind(...))` nodes use the same object underneath, with the text mirrored
// from the binding on every render.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/text/text.hpp"
#include "platform/ui/node.hpp"
#include "platform/ui/view_color.hpp"

namespace tivaro::platform {

class PlatformTextField;
namespace detail {
struct FieldAccess;
}

class TextFieldDelegate {
 public:
  virtual ~TextFieldDelegate() = default;
  // False keeps the field from becoming focused (the keyboard does not open).
  virtual bool shouldBeginEditing(PlatformTextField&) { return true; }
  virtual void didBeginEditing(PlatformTextField&) {}
  // The user is about to replace `range` (UTF-16 units) of the field's text with `replacement`
  // (typed, pasted, or empty for a deletion). False refuses the edit; the delegate may have set
  // the field's text itself.
  virtual bool shouldChangeCharacters(PlatformTextField&, Utf16Range, const std::string& /*replacement*/) {
    return true;
  }
  virtual void didEndEditing(PlatformTextField&) {}
  // The return key. The field stays focused unless the delegate resigns it.
  virtual bool shouldReturn(PlatformTextField&) { return true; }
};

class PlatformTextField {
 public:
  struct AccessoryButton {
    std::string title;
    std::function<void()> action;  // empty: ends editing of the field
  };
  // A picker wheel shown instead of the keyboard.
  struct InputPicker {
    std::vector<std::string> rows;
    std::function<void(int row)> onSelectRow;
  };

  std::string placeholder;
  KeyboardKind keyboard = KeyboardKind::standard;
  ReturnKey returnKey = ReturnKey::standard;
  bool secure = false;
  bool multiline = false;
  bool enabled = true;
  bool autocorrection = true;
  std::optional<Font> font;
  std::optional<ViewColor> textColor;
  std::optional<ViewColor> tintColor;
  std::optional<AccessoryButton> accessoryDone;
  std::optional<InputPicker> inputPicker;
  std::shared_ptr<TextFieldDelegate> delegate;

  PlatformTextField() = default;
  PlatformTextField(const PlatformTextField&) = delete;
  PlatformTextField& operator=(const PlatformTextField&) = delete;

  const std::string& text() const { return text_; }
  // Programmatic text: no edit is reported and no change notification is posted.
  void setText(std::string text) { text_ = std::move(text); }

  bool isFirstResponder() const { return focused_; }
  // Asks the host to focus the field (the delegate may refuse). False when it did not.
  bool becomeFirstResponder();
  void resignFirstResponder();

 private:
  friend struct detail::FieldAccess;
  std::string text_;
  bool focused_ = false;
  std::function<bool(PlatformTextField&, bool focus)> focusHook_;
};

}  // namespace tivaro::platform
