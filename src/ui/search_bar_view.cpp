/*
 * Builds the search bar from three bindings it shares with the screen. The field edits `text` and
 * `selection` directly, while a tap on the field and the clear button reset them inside an
 * ease-in-out animation. `isTextConstant` decides whether either reset may happen and whether the
 * clear button is shown.
 */
#include "ui/search_bar_view.hpp"

#include <utility>

#include "core/localization.hpp"
#include "ui/color_role.hpp"
#include "ui/placeholder_text_field.hpp"

namespace tivaro {

using namespace platform;

SearchBarView::SearchBarView(Binding<std::string> text, Binding<std::string> placeholderText,
                             Binding<std::string> selection, bool isTextConstant)
    : text(std::move(text)),
      placeholderText(std::move(placeholderText)),
      selection(std::move(selection)),
      isTextConstant(isTextConstant) {}

Node SearchBarView::body() const {
  // The rules capture copies of the bindings, so they keep writing to the screen's state after
  // this value is gone; the flag is captured as it was when the body was built.
  auto tapRule = [text = text, selection = selection, isTextConstant = isTextConstant] {
    if (isTextConstant) return;
    withAnimation(Animation::easeInOut(), [&] {
      text.set("");
      selection.set("");
    });
  };
  auto clearRule = [text = text, selection = selection, placeholderText = placeholderText] {
    withAnimation(Animation::easeInOut(), [&] {
      text.set("");
      selection.set("");
      placeholderText.set(localizedString("tvk_where_should_the_money_go"));
    });
  };
  // Read at each build: the button appears once `text` holds a character and disappears when it is
  // emptied.
  const bool showsClear = !text.get().empty() && !isTextConstant;
  return HStack({.alignment = VAlign::center},
                {
                    SystemImage("magnifyingglass").foreground(ColorRole::icon).padding(Edge::leading, 14),
                    PlaceholderTextField(text, placeholderText.get(), selection,
                                         Binding<bool>::constant(isTextConstant), std::move(tapRule)),
                    If(showsClear, Button(std::move(clearRule),
                                          SystemImage("multiply.circle.fill").foreground(ColorRole::inputLine))
                                       .padding(Edge::trailing, 16)),
                })
      .padding(Edge::horizontal, 12)
      .padding(Edge::vertical, 7)
      .frame({.height = 48, .maxWidth = infinity, .alignment = Alignment::leading})
      .background(ColorRole::foreground)
      .clip(ShapeSpec::roundedRectangle(10, true))
      .overlay(RoundedRectangle(10, true).stroke(ColorRole::inputLine, {.width = 1}));
}

}  // namespace tivaro
