/*
 * Builds the inline alert box and the pill button for its actions. lookOf and iconOf turn the
 * alert type into colours and an icon. AlertView places that icon beside a column of whichever
 * optional rows are set, then fills, clips and borders the whole box. BulletedListView draws the
 * list items, and AlertViewButton picks its title colour from the optional type on its own.
 */
#include "ui/inline_alert.hpp"

#include <utility>

#include "ui/color_role.hpp"
#include "ui/text_styles.hpp"

namespace tivaro {

using namespace platform;

namespace {

// The tint of the icon, the fill of the box, and the border colour. The border is a ViewColor
// rather than a role so that neutral can use `clear`.
struct Look {
  ColorRole iconColor;
  ColorRole background;
  ViewColor border;
};

Look lookOf(AlertType type) {
  switch (type) {
    case AlertType::danger: return {ColorRole::danger, ColorRole::dangerLight, ColorRole::danger};
    case AlertType::success: return {ColorRole::success, ColorRole::background, ColorRole::success};
    // Neutral breaks out so that it shares the default look below with any value the switch does
    // not name.
    case AlertType::neutral: break;
  }
  // Neutral: a `primary` icon on the `background` fill with a clear border, so no border is
  // visible.
  return {ColorRole::primary, ColorRole::background, ViewColor::clear()};
}

Node iconOf(AlertType type) {
  switch (type) {
    case AlertType::danger: return SystemImage("exclamationmark.circle");
    // Danger uses a system symbol; the other two use module images drawn as templates, so the
    // foreground tint colours them.
    case AlertType::success: return Image("checkmark-circle").renderingMode(ImageRendering::asTemplate);
    case AlertType::neutral: break;
  }
  return Image("info-circle").renderingMode(ImageRendering::asTemplate);
}

Node BulletTextView(const std::string& text) {
  return HStack({.alignment = VAlign::top}, {BodySmallText("•"), BodySmallText(text)}).foreground(ColorRole::text);
}

Node BulletedListView(const std::vector<std::string>& items) {
  return VStack({.alignment = HAlign::leading},
                {ForEach(
                    items, [](const std::string& item) { return item; },
                    [](const std::string& item) { return BulletTextView(item).padding(Edge::bottom, 4); })});
}

}  // namespace

Node AlertView(AlertViewOptions options) {
  const Look look = lookOf(options.type);
  // The icon is fitted into 24 by 24 points, then laid out in a 20 by 20 slot with 6 points above
  // and below, so it takes 32 points of height.
  Node icon = iconOf(options.type)
                  .resizable()
                  .scaledToFit()
                  .frame(24, 24)
                  .foreground(look.iconColor)
                  .frame(20, 20)
                  .padding(Edge::vertical, 6);

  // Rows are added only for the fields that are set, always in the order title, message, list,
  // actions; with none set the column is empty and only the icon shows.
  std::vector<Node> rows;
  if (options.title) rows.push_back(BodySmallImportantText(*options.title).foreground(ColorRole::text).padding(Edge::bottom, 8));
  if (options.message) rows.push_back(BodySmallText(*options.message).foreground(ColorRole::textSecondary));
  if (options.list) rows.push_back(BulletedListView(*options.list).padding(Edge::top, 16));
  // `options` is taken by value, so its actions node can be moved out.
  if (options.actions) rows.push_back(std::move(*options.actions));
  Node texts = VStack({.alignment = HAlign::leading}, std::move(rows)).padding(Edge::leading, 16);

  // The border is stroked 1 point inside the edge, so all of its 2 points lie within the box.
  return VStack({.alignment = HAlign::leading},
                {HStack({.alignment = VAlign::center, .spacing = 0}, {std::move(icon), std::move(texts), Spacer()})
                     .padding(16)
                     .background(look.background)
                     .clip(ShapeSpec::roundedRectangle(10))
                     .overlay(RoundedRectangle(10, true).stroke(look.border, {.width = 2}).padding(1))});
}

Node AlertViewButton(std::function<void()> action, std::string title, std::optional<AlertType> type,
                     std::optional<Node> icon) {
  ColorRole titleColor = ColorRole::textSecondary;
  // A missing type compares unequal to both values and keeps `textSecondary`, the same colour as
  // neutral.
  if (type == AlertType::danger) titleColor = ColorRole::danger;
  if (type == AlertType::success) titleColor = ColorRole::success;

  std::vector<Node> label;
  if (icon) label.push_back(std::move(*icon));
  label.push_back(BodySmallImportantText(std::move(title))
                      .multilineTextAlignment(TextAlignment::center)
                      .foreground(titleColor));
  // The style returns the label unchanged and ignores the pressed flag, so a press shows no
  // highlight.
  return Button(std::move(action),
                HStack({.alignment = VAlign::center, .spacing = 4}, std::move(label))
                    .frame({.minHeight = 22})
                    .padding(Edge::horizontal, 16)
                    .padding(Edge::vertical, 4)
                    .background(ColorRole::foreground)
                    .clip(ShapeSpec::roundedRectangle(100)))
      .buttonStyle([](Node label, bool) { return label; });
}

}  // namespace tivaro
