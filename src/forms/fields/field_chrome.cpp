/*
 * Builders for the parts every field draws: label, outline, error line and clear icon. Label and
 * outline take their colour from fieldStateColor, so any validation other than none turns them
 * `danger`. The error line appears only for a failed check that has a message.
 */
#include "forms/fields/field_chrome.hpp"

#include <utility>

#include "ui/text_styles.hpp"

namespace tivaro {

using namespace platform;

ColorRole fieldStateColor(const ValidationResult& validation, ColorRole normal) {
  return validation.isNone() ? normal : ColorRole::danger;
}

Node fieldLabel(std::string text, const ValidationResult& validation) {
  return BodyText(std::move(text)).foreground(fieldStateColor(validation, ColorRole::textSecondary));
}

Node fieldOutline(const ValidationResult& validation, double inset) {
  Node outline = RoundedRectangle(8, true).stroke(fieldStateColor(validation, ColorRole::inputLine), {.width = 1});
  // With the default inset of 0 the outline is returned without padding.
  return inset > 0 ? std::move(outline).padding(inset) : outline;
}

Node fieldErrorLine(const ValidationResult& validation, Node (*textStyle)(std::string)) {
  // A check that is not a fail, or a fail without a message, gives a null pointer and so an
  // EmptyView, which takes no space.
  const std::string* message = validation.isFail() ? validation.firstMessage() : nullptr;
  if (message == nullptr) return EmptyView();
  // A null `textStyle` falls back to BodyXSmallText.
  return HStack({.alignment = VAlign::center},
                {(textStyle ? textStyle : BodyXSmallText)(*message)
                     .foreground(ColorRole::danger)
                     .lineLimit(2)
                     .fixedSize(false, true)
                     .frame({.maxWidth = infinity, .alignment = Alignment::leading})
                     .multilineTextAlignment(TextAlignment::leading)})
      .padding(Edge::top, 4);
}

Node clearIcon(bool hidden, std::function<void()> clear) {
  return SystemImage("x.circle.fill").foreground(ColorRole::inputLine).onTapGesture(std::move(clear)).hidden(hidden);
}

}  // namespace tivaro
