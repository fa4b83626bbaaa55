#pragma once
// A paragraph whose web links and phone numbers are tappable. The caller's detector decides
// which kinds are linked; each range found is drawn as a link (the `primary` colour, underlined
// in it) and a tap opens its address through the platform's URL opener. Only http, https,
// mailto and tel addresses are opened: the text may come from the platform, and other schemes
// are left as plain text. A phone number links to "tel://" with its digits and one leading "+".
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/node.hpp"
#include "ui/data_detector.hpp"

namespace tivaro {

// The text's attributed runs: the base look (`textColor`, `textFont`) and the link ranges, in
// text order and without overlaps. Rebuilt each time the view is built.
std::vector<platform::TextSpan> linkAwareSpans(std::string_view text, const platform::ViewColor& textColor,
                                               const platform::Font& textFont, const DataDetector& dataDetector);

// "tel://" followed by the number's digits, with one "+" kept when the number starts with it;
// nothing when no digit is left.
std::optional<std::string> telephoneUrl(std::string_view number);

// The paragraph (already localised), in "SFProText-Regular" at 14 points with 6 points between
// lines, wrapping to its full height.
platform::Node LinkAwareText(std::string text, platform::ViewColor textColor, platform::Font textFont,
                             DataDetector dataDetector);

}  // namespace tivaro
