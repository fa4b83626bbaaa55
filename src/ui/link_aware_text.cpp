/*
 * Splits a paragraph into styled runs for the platform Text view. Detector matches are walked in
 * the order they are returned; each usable match becomes an underlined `primary` span carrying the
 * address from linkTarget. The gaps between matches become spans in the base colour and font.
 * LinkAwareText passes these runs, together with the paragraph, to Text.
 */
#include "ui/link_aware_text.hpp"

#include <utility>

#include "platform/text/text.hpp"
#include "platform/ui/platform_services.hpp"
#include "ui/color_role.hpp"
#include "ui/font_registration.hpp"

namespace tivaro {
namespace {

bool isAllowedLink(std::string_view url) {
  const auto colon = url.find(':');
  if (colon == std::string_view::npos) return false;
  const std::string scheme = platform::lowercased(url.substr(0, colon));
  return scheme == "http" || scheme == "https" || scheme == "mailto" || scheme == "tel";
}

// The address a link range opens, if it may be opened at all.
std::optional<std::string> linkTarget(const DetectedData& data) {
  // Phone numbers skip the scheme check; their address is built from the detected number's digits.
  if (data.kind == DetectedData::Kind::phoneNumber) {
    return data.phoneNumber ? telephoneUrl(*data.phoneNumber) : std::nullopt;
  }
  if (!data.url || !isAllowedLink(*data.url)) return std::nullopt;
  if (platform::lowercased(data.url->substr(0, 4)) == "tel:") {
    return telephoneUrl(std::string_view(*data.url).substr(4));
  }
  // The other allowed schemes must also form a well-formed URL.
  if (!platform::isWellFormedUrl(*data.url)) return std::nullopt;
  return data.url;
}

}  // namespace

std::optional<std::string> telephoneUrl(std::string_view number) {
  std::string digits;
  bool leadingPlus = false;
  for (const char c : number) {
    if (c >= '0' && c <= '9') {
      digits += c;
    } else if (c == '+' && digits.empty()) {
      leadingPlus = true;
    }
  }
  if (digits.empty()) return std::nullopt;
  return "tel://" + std::string(leadingPlus ? "+" : "") + digits;
}

std::vector<platform::TextSpan> linkAwareSpans(std::string_view text, const platform::ViewColor& textColor,
                                               const platform::Font& textFont, const DataDetector& dataDetector) {
  // The text length is measured in UTF-16 units, the same units the detector's range positions are
  // compared against.
  const std::size_t length = platform::utf16Length(text);
  // A plain span covering the units from `from` up to, but not including, `to`.
  auto base = [&](std::size_t from, std::size_t to) {
    platform::TextSpan span;
    span.range = {from, to - from};
    span.font = textFont;
    span.color = textColor;
    return span;
  };

  std::vector<platform::TextSpan> spans;
  std::size_t position = 0;
  for (const auto& data : dataDetector.matches(text)) {
    const auto& range = data.range;
    // A range outside the text, or overlapping one already linked, is skipped.
    if (range.length == 0 || range.location < position || range.location + range.length > length) continue;
    const bool isLink = data.kind == DetectedData::Kind::link;
    const auto target = linkTarget(data);
    // A link that may not be opened stays plain text; a phone number is drawn as a link even
    // when no address could be made of it.
    if (isLink && !target) continue;
    // Fills the plain gap between the previous link and this one.
    if (range.location > position) spans.push_back(base(position, range.location));
    platform::TextSpan link;
    link.range = range;
    link.font = textFont;
    link.color = platform::ViewColor(ColorRole::primary);
    link.underline = true;
    link.underlineColor = platform::ViewColor(ColorRole::primary);
    if (target) link.link = platform::TextLink{.url = *target};
    spans.push_back(std::move(link));
    position = range.location + range.length;
  }
  // Covers the plain tail of the text. The `empty()` test makes an empty text still produce one
  // zero-length span, from 0 to 0.
  if (position < length || spans.empty()) spans.push_back(base(position, length));
  return spans;
}

platform::Node LinkAwareText(std::string text, platform::ViewColor textColor, platform::Font textFont,
                             DataDetector dataDetector) {
  auto spans = linkAwareSpans(text, textColor, textFont, dataDetector);
  return platform::Text(std::move(text), std::move(spans))
      .font(moduleFont("SFProText-Regular", 14))
      .lineSpacing(6)
      .fixedSize(false, true);
}

}  // namespace tivaro
