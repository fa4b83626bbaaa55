/*
 * Builds the review's consent sentence as styled text runs and wraps them in a text view.
 * `politicsLinks` finds the two document names in the joined localized sentence and splits the
 * terms range around any part the privacy range covers. `attributedText` walks those links in text
 * order, fills the gaps with plain runs, and gives each link a tap and long-press handler that
 * reaches the coordinator through a weak pointer. `TransferReviewPoliticsView` builds the
 * representable, coordinator and text node on its first body only and keeps them in its state
 * object, so later bodies only re-pad the stored node.
 */
#include "features/review/transfer_review_politics_view.hpp"

#include <algorithm>
#include <utility>

#include "core/localization.hpp"
#include "ui/color_role.hpp"
#include "ui/font_registration.hpp"
#include "ui/main_screen.hpp"

namespace tivaro {

using namespace platform;

namespace {

// These values also serve as the links' URLs, and `Coordinator::shouldInteractWith` compares the
// incoming URL against these same strings.
constexpr const char* termsValue = "terms";
constexpr const char* privacyValue = "privacy";

// The first occurrence of `part` as a UTF-16 range. UTF-8 and UTF-16 encode the same code points,
// so the first byte match is the first UTF-16 match.
std::optional<Utf16Range> firstRange(std::string_view text, std::string_view part) {
  // `find` with an empty part would match at offset 0 of any text, so this check keeps an empty
  // link text from becoming a zero-length link.
  if (part.empty()) return std::nullopt;
  const auto at = text.find(part);
  if (at == std::string_view::npos) return std::nullopt;
  // Only the start needs converting from a UTF-8 byte offset; the length is the part's own UTF-16
  // length.
  return Utf16Range{utf16OffsetFromUtf8(text, at), utf16Length(part)};
}

// Drops every ASCII whitespace character anywhere in the name, not only at the ends: "SF Pro Text"
// becomes "SFProText".
std::string trimmedWithoutBlanks(std::string_view name) {
  std::string out;
  for (const char c : name) {
    if (c != ' ' && c != '\t' && c != '\n' && c != '\r' && c != '\v' && c != '\f') out += c;
  }
  return out;
}

}  // namespace

std::vector<PoliticsLink> politicsLinks(std::string_view sentence, std::string_view terms, std::string_view privacy) {
  const auto termsRange = firstRange(sentence, terms);
  const auto privacyRange = firstRange(sentence, privacy);
  std::vector<PoliticsLink> links;
  if (termsRange) {
    const std::size_t start = termsRange->location;
    const std::size_t end = start + termsRange->length;
    if (privacyRange) {
      // The privacy link is laid over the terms link: what it covers is no longer "terms".
      const std::size_t pStart = privacyRange->location;
      const std::size_t pEnd = pStart + privacyRange->length;
      // Example: terms at [10,20) and privacy at [15,25) give the terms piece [10,15); the piece
      // after privacy is skipped because max(10,25)=25 is not below 20. If privacy sits inside
      // terms, at [12,15), both [10,12) and [15,20) survive.
      if (start < std::min(end, pStart)) links.push_back({{start, std::min(end, pStart) - start}, termsValue});
      if (std::max(start, pEnd) < end) links.push_back({{std::max(start, pEnd), end - std::max(start, pEnd)}, termsValue});
    } else {
      links.push_back({*termsRange, termsValue});
    }
  }
  if (privacyRange) links.push_back({*privacyRange, privacyValue});
  // After the split, no terms piece overlaps the privacy range. Sorting by start puts all runs in
  // text order, which `attributedText` needs to place the plain gaps between them.
  std::sort(links.begin(), links.end(),
            [](const PoliticsLink& a, const PoliticsLink& b) { return a.range.location < b.range.location; });
  return links;
}

// The second and fourth parts are the same localized strings `body` passes as the link texts, so
// both are normally found here. Only their first occurrence counts, which could fall inside an
// earlier part.
std::string PoliticsViewRepresatable::fullText() {
  return localizedString("tvk_privacy_you_agree") + " " + localizedString("tvk_pdf_terms_of_use_title") + " " +
         localizedString("tvk_and") + " " + localizedString("tvk_privacy_policy");
}

Font PoliticsViewRepresatable::font() const { return moduleFont(fn, fontSize); }

// Example: `fn` "SF Pro Text" gives the font name "SFProText-Bold".
Font PoliticsViewRepresatable::linkFont() const { return moduleFont(trimmedWithoutBlanks(fn) + "-Bold", fontSize); }

PoliticsViewRepresatable::Coordinator::Coordinator(PoliticsViewRepresatable parent) : parent_(std::move(parent)) {}

// Reports only "terms" or "privacy"; any other URL, or a missing `onClick`, reports nothing. The
// answer is false every time.
bool PoliticsViewRepresatable::Coordinator::shouldInteractWith(std::string_view url) const {
  if (parent_.onClick) {
    if (url == termsValue) {
      parent_.onClick(TermsSheet::terms);
    } else if (url == privacyValue) {
      parent_.onClick(TermsSheet::privacy);
    }
  }
  return false;
}

std::vector<TextSpan> PoliticsViewRepresatable::attributedText(std::string_view sentence, const ViewColor& textColor,
                                                               const ViewColor& linkColor,
                                                               const std::shared_ptr<Coordinator>& coordinator) const {
  const Font base = font();
  const Font bold = linkFont();
  std::vector<TextSpan> spans;
  // Empty gaps are skipped, so a link at offset 0 or two adjacent links produce no zero-length
  // plain run.
  auto plain = [&](std::size_t from, std::size_t to) {
    if (from >= to) return;
    TextSpan span;
    span.range = {from, to - from};
    span.font = base;
    span.color = textColor;
    spans.push_back(std::move(span));
  };
  // UTF-16 offset just past the last run emitted.
  std::size_t position = 0;
  for (const auto& link : politicsLinks(sentence, terms, privacy)) {
    plain(position, link.range.location);
    TextSpan span;
    span.range = link.range;
    span.font = bold;
    span.color = linkColor;
    span.underline = true;
    span.underlineColor = linkColor;
    span.tracking = linkKerning;
    // Every way of acting on a link asks the coordinator, which never lets the platform open it.
    std::weak_ptr<Coordinator> weak = coordinator;
    // Through the weak pointer, a tap that comes after the coordinator is gone does nothing.
    auto ask = [weak, url = link.value] {
      if (auto c = weak.lock()) c->shouldInteractWith(url);
    };
    span.link = TextLink{.url = link.value, .onTap = ask, .onLongPress = ask};
    spans.push_back(std::move(span));
    position = link.range.location + link.range.length;
  }
  // Trailing plain run up to the sentence's end, measured in the same UTF-16 units as the link
  // ranges.
  plain(position, utf16Length(sentence));
  return spans;
}

Node PoliticsViewRepresatable::makeTextView(const Environment& environment,
                                            const std::shared_ptr<Coordinator>& coordinator) const {
  const ViewColor textColor = environment.resolve(ColorRole::textSecondary);
  const ViewColor linkColor = environment.resolve(ColorRole::primary);
  std::string sentence = fullText();
  // The spans are measured against this exact sentence, which is moved into the `Text` only
  // afterwards.
  auto spans = attributedText(sentence, textColor, linkColor, coordinator);
  return Text(std::move(sentence), std::move(spans))
      .font(font())
      .foreground(textColor)
      .lineHeight(lineHeight)
      .frame({.maxWidth = mainScreenWidth() - 32})
      .fixedSize(false, true)
      .accessibilityIdentifier("politicsText");
}

TransferReviewPoliticsView::TransferReviewPoliticsView(std::function<void(TermsSheet)> onClickSheet)
    : onClickSheet_(std::move(onClickSheet)) {}

Node TransferReviewPoliticsView::body() {
  Made& made = *made_;
  // Built on the first body only. Language, colours and `onClickSheet_` are captured now and never
  // refreshed.
  if (!made.textView) {
    PoliticsViewRepresatable representable{onClickSheet_, localizedString("tvk_pdf_terms_of_use_title"),
                                           localizedString("tvk_privacy_policy"), "SF Pro Text"};
    // The coordinator keeps its own copy of the representable, including the callback.
    made.coordinator = std::make_shared<PoliticsViewRepresatable::Coordinator>(representable);
    made.textView = representable.makeTextView(environment(), made.coordinator);
  }
  return made.textView->padding(Edge::horizontal, 18);
}

}  // namespace tivaro
