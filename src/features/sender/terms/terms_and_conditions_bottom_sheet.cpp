/*
 * Builds the terms sheet and its sentence of flowing words. `splitTermsWords` cuts each piece into
 * words that end in a space. `ContentView` measures each word in the font it draws with, and
 * `flowWordOffsets` places the words line by line in the width the `GeometryReader` offers. The
 * words are drawn as offset texts in a top-leading `ZStack`, and the height they need goes back
 * into `height_` through the scheduler. The sheet has two pieces of state: `isChecked_` enables
 * the continue button through an inverted binding, and `showTermsSheet_` names the document whose
 * sheet is up (`none` means no sheet). Every analytics event name starts with `kScreen`.
 */
#include "features/sender/terms/terms_and_conditions_bottom_sheet.hpp"

#include <cstddef>
#include <memory>
#include <utility>

#include "core/localization.hpp"
#include "features/review/terms_sheet_view.hpp"
#include "platform/async/scheduler.hpp"
#include "platform/ui/text_layout.hpp"
#include "flow/view_model.hpp"
#include "ui/color_role.hpp"
#include "ui/primary_button.hpp"
#include "ui/text_styles.hpp"
#include "ui/view_helpers.hpp"

namespace tivaro {

using namespace platform;

namespace {

// Event prefix: `kScreen` + "Accepted" gives "TermsAndConditions - Accepted".
constexpr const char* kScreen = "TermsAndConditions - ";

// Measuring and drawing share this font. Otherwise the measured widths would not match the drawn
// words, and words would overlap or leave gaps.
Font wordFont() { return Font::named("SFProText-Regular", 14); }

Size measureWord(const std::string& word) {
  TextLook look;
  look.font = wordFont();
  // One line, to match the drawn `Text`'s `lineLimit(1).fixedSize()`, so the measured size is the
  // size shown.
  look.lineLimit = 1;
  return measureText(word, {}, look, std::nullopt).size;
}

}  // namespace

// Example: " a  b" gives [" ", "a ", "b "]. The leading space becomes its own entry, the double
// space yields no empty word, and the last word also gets a trailing space. An empty text gives an
// empty list.
std::vector<std::string> splitTermsWords(std::string_view text) {
  std::vector<std::string> words;
  if (!text.empty() && text.front() == ' ') words.emplace_back(" ");
  std::size_t start = 0;
  while (start < text.size()) {
    // `find` returns `npos` after the last space; clamping to `size()` makes the final word end at
    // the text's end.
    const std::size_t end = std::min(text.find(' ', start), text.size());
    if (end > start) {
      words.emplace_back(text.substr(start, end - start));
      words.back() += ' ';
    }
    // Skips the space itself. When `end == size()`, `start` passes the end and the loop stops.
    start = end + 1;
  }
  return words;
}

// `count` reads `splitText`, which works only because `splitText` is declared, and so initialized,
// first.
ContentText::ContentText(std::string_view text)
    : splitText(splitTermsWords(text)), count(static_cast<int>(splitText.size())) {}

TappableText::TappableText(std::string_view text, std::function<void()> onClick)
    : splitText(splitTermsWords(text)), count(static_cast<int>(splitText.size())), onClick(std::move(onClick)) {}

// Example with `width` 100 and sizes (60,20), (50,20), (30,20). The first word is placed at (0,0)
// and x becomes -60. The second needs 50+60=110 > 100, so y becomes -20 and it goes to (0,20),
// with x -50. The third needs 30+50=80, so it goes to (50,20) and x becomes -80.
std::vector<WordOffset> flowWordOffsets(const std::vector<Size>& words, double width) {
  // x is minus the width used on the current line, y minus the height of the lines above.
  std::vector<WordOffset> offsets;
  offsets.reserve(words.size());
  double x = 0;
  double y = 0;
  for (const Size& word : words) {
    WordOffset offset;
    // Strict `>`: a 40-wide word after 60 used in 100 still fits on the line.
    if (word.width - x > width) {
      y -= word.height;
      offset.x = 0;
      x = -word.width;
    } else {
      offset.x = -x;
      x -= word.width;
    }
    offset.y = -y;
    offsets.push_back(offset);
  }
  return offsets;
}

ContentView::ContentView(std::vector<TermsAndConditionContent> content) : content_(std::move(content)) {}

// Gathers every word of every piece in order, each with a pointer to its piece's `onClick`, or
// null for plain words. The pointers refer into `content_` and are used only within this call.
Node ContentView::words(double width) const {
  struct Word {
    const std::string* text;
    const std::function<void()>* onClick;  // null for plain words
  };
  std::vector<Word> all;
  for (const auto& piece : content_) {
    std::visit(
        [&all](const auto& p) {
          const std::function<void()>* onClick = nullptr;
          // Only `TappableText` sets `onClick`. Plain words keep null, are drawn in
          // `textSecondary` and get no tap handler.
          if constexpr (std::is_same_v<std::decay_t<decltype(p)>, TappableText>) onClick = &p.onClick;
          for (const auto& text : p.splitText) all.push_back({&text, onClick});
        },
        piece);
  }
  std::vector<Size> sizes;
  sizes.reserve(all.size());
  for (const Word& word : all) sizes.push_back(measureWord(*word.text));
  const std::vector<WordOffset> offsets = flowWordOffsets(sizes, width);

  double laidOutHeight = 0;
  std::vector<Node> placed;
  placed.reserve(all.size());
  for (std::size_t i = 0; i < all.size(); ++i) {
    // The frame height is the lowest word bottom; for the three-word example above that is 20+20 =
    // 40.
    laidOutHeight = std::max(laidOutHeight, offsets[i].y + sizes[i].height);
    Node text = Text(*all[i].text)
                    .font(wordFont())
                    .lineLimit(1)
                    .fixedSize()
                    .foreground(all[i].onClick ? ColorRole::primary : ColorRole::textSecondary)
                    .offset(offsets[i].x, offsets[i].y);
    if (all[i].onClick) {
      // The closure copies the `std::function`, so the node keeps no pointer into `content_`.
      text = std::move(text).onTapGesture([onClick = *all[i].onClick] {
        // The copied function can be empty; a tap then does nothing.
        if (onClick) onClick();
      });
    }
    placed.push_back(std::move(text));
  }
  return ZStack({.alignment = Alignment::topLeading}, std::move(placed))
      .frame({.width = width, .height = laidOutHeight, .alignment = Alignment::topLeading});
}

// The frame height comes from `height_`, while `words` reports the laid-out height through
// `store`. Deferring the write to the scheduler keeps the state from changing inside the layout
// pass that measured it. With no scheduler, the height is set right away.
Node ContentView::body() {
  // The measured height comes back through the main queue, after the layout that measured it.
  Scheduler* scheduler = environment().scheduler;
  auto height = height_.binding();
  auto store = [scheduler, height](double value) {
    if (scheduler) {
      scheduler->schedule([height, value] { height.set(value); });
    } else {
      height.set(value);
    }
  };
  // The `GeometryReader` supplies the width to flow the words in; the height it gets is the one
  // from the frame below.
  return VStack({GeometryReader([this, store](GeometryProxy geometry) {
                  return onHeightChange(words(geometry.size.width), store);
                })})
      .frame({.height = height_.get()})
      .accessibilityIdentifier("termsContent");
}

TermsAndConditionsBottomSheet::TermsAndConditionsBottomSheet(std::function<void()> onClickAccept)
    : onClickAccept_(std::move(onClickAccept)) {}

std::vector<TermsAndConditionContent> TermsAndConditionsBottomSheet::termsContent() {
  // Each link gets a closure that sets the captured binding to its own document; `this` is not
  // captured.
  auto show = [sheet = showTermsSheet_.binding()](TermsSheet document) {
    return [sheet, document] { sheet.set(document); };
  };
  // The ", " added to a link text makes the comma part of that link's last word, so tapping the
  // comma opens the same document.
  return {
      ContentText(localizedString("tvk_terms_and_conditions")),
      TappableText(localizedString("tvk_terms_and_conditions_2") + ", ", show(TermsSheet::terms)),
      TappableText(localizedString("tvk_pdf_privacy_policy_title") + ", ", show(TermsSheet::privacy)),
      ContentText(localizedString("tvk_and")),
      TappableText(localizedString("tvk_pdf_privacy_policy_title_dedidur"), show(TermsSheet::bankPolicy)),
  };
}

void TermsAndConditionsBottomSheet::toggleCheckbox() {
  // Only a tick logs "Checkbox Checked"; unticking logs nothing.
  const bool checked = !isChecked_.get();
  isChecked_.set(checked);
  if (checked) analytics_->track(std::string(kScreen) + "Checkbox Checked");
}

void TermsAndConditionsBottomSheet::accept() {
  analytics_->track(std::string(kScreen) + "Accepted");
  // "Accepted" is logged even when `onClickAccept_` is empty.
  if (onClickAccept_) onClickAccept_();
}

Node TermsAndConditionsBottomSheet::termsRow() {
  const bool checked = isChecked_.get();
  return HStack({.alignment = VAlign::center, .spacing = 16},
                {
                    SystemImage(checked ? "checkmark.square.fill" : "square")
                        .resizable()
                        .frame(24, 24)
                        .foreground(checked ? ColorRole::primary : ColorRole::divider)
                        .contentShape({})
                        .onTapGesture([this] { toggleCheckbox(); })
                        .accessibilityIdentifier("termsCheckbox"),
                    Embed<ContentView>(termsContent()),
                })
      .padding(Edge::vertical, 24);
}

Node TermsAndConditionsBottomSheet::body() {
  const auto analytics = analytics_.wrappedValue();
  auto checked = isChecked_.binding();
  // The inverse of the checkbox: unticked means disabled. Setting `disabled` to true unticks the
  // box, and setting it to false ticks it.
  Binding<bool> continueDisabled([checked] { return !checked.get(); }, [checked](const bool& v) { checked.set(!v); });

  auto document = showTermsSheet_.binding();
  // The sheet counts as shown for any choice other than `none`. Setting it to false resets the
  // choice to `none`; setting it to true changes nothing.
  Binding<bool> documentShown([document] { return document.get() != TermsSheet::none; },
                              [document](const bool& shown) {
                                if (!shown) document.set(TermsSheet::none);
                              });
  auto closeDocument = [document] { document.set(TermsSheet::none); };

  return VStack({.alignment = HAlign::center},
                {
                    BodySmallText(localizedString("tvk_t_c_disclaimer"))
                        .foreground(ColorRole::textSecondary)
                        .fixedSize(false, true),
                    termsRow(),
                    PrimaryButton(*ViewModelEnvironment{}.resolved().connection, continueDisabled,
                                  [this] { accept(); }, localizedString("tvk_continue_button"))
                        .body()
                        .accessibilityIdentifier("termsAcceptButton"),
                })
      .padding(Edge::horizontal, 16)
      .padding(Edge::vertical, 32)
      .background(ColorRole::foreground, {.ignoresSafeAreaEdges = Edge::all})
      .task([analytics] { analytics->track(std::string(kScreen) + "Sheet Opened"); })
      .onDisappear([analytics] { analytics->track(std::string(kScreen) + "Sheet Closed"); })
      // Closing the document by a gesture also clears the choice, so the same link opens it again.
      .sheet(
          documentShown,
          [document, closeDocument, analytics] {
            // The document view gets the choice binding to know which document to show, and
            // `closeDocument` to close itself. Open and close are logged per document sheet.
            return Embed<TermsSheetView>(document, closeDocument)
                .task([analytics] { analytics->track(std::string(kScreen) + "Terms Opened"); })
                .onDisappear([analytics] { analytics->track(std::string(kScreen) + "Terms Closed"); });
          },
          {.onDismiss = closeDocument})
      .accessibilityIdentifier("termsAndConditions");
}

}  // namespace tivaro
