/*
 * The public value type places itself in the tree through Embed of a private stateful view. That
 * view owns the typed text and focus, lays out an optional leading icon, the field, a spacer and
 * an optional trailing icon in one row, and forwards each text change to the value's callback.
 * Because the state lives in the embedded view, a fresh placement starts with empty text and no
 * focus.
 */
#include "ui/basic_input_view.hpp"

#include <utility>
#include <vector>

#include "platform/ui/view.hpp"
#include "ui/color_role.hpp"

namespace tivaro {

using namespace platform;

namespace {

// Holds the typed text and the focus for as long as the input keeps its place in the tree.
class BasicInputContent final : public View {
 public:
  // Keeps a copy of the value's options; the text and focus below survive re-evaluations while the
  // view keeps its place.
  explicit BasicInputContent(BasicInputView input) : input_(std::move(input)) {}

  Node body() override {
    // Read once per evaluation to pick the ring: focused gives `primary` at 2 points, unfocused
    // `inputLine` at 1.
    const bool focused = inputIsFocused_.get();
    std::vector<Node> row;
    if (input_.leftIcon) {
      row.push_back(SystemImage(*input_.leftIcon).resizable().frame(14, 14).foreground(ColorRole::textSecondary).padding(2));
    }
    // With no placeholder the field gets "".
    row.push_back(TextField(bind(text_), input_.placeholder.value_or("")).focused(bind(inputIsFocused_)));
    row.push_back(Spacer());
    // Padding brings the 12.5 by 6.25 glyph to 20.5 by 20.25 before the 20 by 20 frame aligned
    // top-leading.
    if (input_.rightIcon) {
      row.push_back(SystemImage(*input_.rightIcon)
                        .resizable()
                        .frame(12.5, 6.25)
                        .foreground(ColorRole::icon)
                        .padding(EdgeInsets{.top = 7, .leading = 4, .bottom = 7, .trailing = 4})
                        .frame({.width = 20, .height = 20, .alignment = Alignment::topLeading}));
    }
    // The row is fixed at 48 points high and stretches to the full available width.
    return HStack({.alignment = VAlign::center, .spacing = 7}, std::move(row))
        .padding(Edge::horizontal, 12)
        .padding(Edge::vertical, 7)
        .frame({.height = 48, .maxWidth = infinity, .alignment = Alignment::leading})
        .background(ColorRole::foreground)
        .clip(ShapeSpec::roundedRectangle(10, true))
        .overlay(RoundedRectangle(10, true)
                     .stroke(focused ? ColorRole::primary : ColorRole::inputLine, {.width = focused ? 2.0 : 1.0}))
        .onChange(text_.get(), [onChange = input_.onChange](const std::string& text) {
          // The callback is checked when it runs, so a value built without onChange still takes
          // typing.
          if (onChange) onChange(text);
        });
  }

 private:
  BasicInputView input_;
  // Both states are registered with this view; text starts empty and focus false.
  State<std::string> text_{this};
  State<bool> inputIsFocused_{this, false};
};

}  // namespace

BasicInputView::BasicInputView(std::optional<std::string> placeholder, std::optional<std::string> leftIcon,
                               std::optional<std::string> rightIcon,
                               std::function<void(const std::string& text)> onChange)
    : placeholder(std::move(placeholder)),
      leftIcon(std::move(leftIcon)),
      rightIcon(std::move(rightIcon)),
      onChange(std::move(onChange)) {}

// Embeds a copy of this value as the stateful content.
Node BasicInputView::body() const { return Embed<BasicInputContent>(*this); }

}  // namespace tivaro
