#include "ui/data_detector.hpp"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "platform/text/regex.hpp"

namespace tivaro {
namespace {

// Addresses with a scheme, explicit mail links, e-mail addresses, "www." addresses and bare
// domains under common top-level domains, tried in that order at each position.
constexpr std::string_view kLinkPattern =
    R"(\b[a-z][a-z0-9+.\-]*://[^\s<>"']+)"
    R"(|\bmailto:[^\s<>"']+)"
    R"(|\b[a-z0-9._%+\-]+@[a-z0-9.\-]+\.[a-z]{2,}\b)"
    R"(|\bwww\.[^\s<>"']+)"
    R"(|\b(?:[a-z0-9](?:[a-z0-9\-]*[a-z0-9])?\.)+(?:com|net|org|edu|gov|info|biz|io|co|app|us|mx)\b(?:/[^\s<>"']*)?)";

// Seven to fifteen digits with blanks, dots, hyphens and parentheses between them, an optional
// leading "+"; not glued to letters or digits on either side.
constexpr std::string_view kPhonePattern =
    R"((?<![\p{L}\p{N}+])(?:\+ ?)?(?:\(\d{1,4}\)[ .\-]?)?\d[\d .()\-]*\d(?![\p{L}\p{N}]))";

const platform::Regex& linkRegex() {
  static const platform::Regex regex = *platform::Regex::compile(kLinkPattern, {.caseInsensitive = true});
  return regex;
}

const platform::Regex& phoneRegex() {
  static const platform::Regex regex = *platform::Regex::compile(kPhonePattern);
  return regex;
}

// Sentence punctuation after an address belongs to the sentence; a closing parenthesis only
// when the address opened none.
std::size_t trailingPunctuation(std::string_view text) {
  std::size_t cut = 0;
  while (cut < text.size()) {
    const char c = text[text.size() - 1 - cut];
    if (c == ')') {
      const auto body = text.substr(0, text.size() - cut);
      if (std::count(body.begin(), body.end(), '(') >= std::count(body.begin(), body.end(), ')')) break;
    } else if (std::string_view(".,;:!?]}").find(c) == std::string_view::npos) {
      break;
    }
    ++cut;
  }
  return cut;
}

std::string percentEncodedNonAscii(std::string_view text) {
  std::string out;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x80) {
      out += c;
    } else {
      char escaped[4];
      std::snprintf(escaped, sizeof escaped, "%%%02X", byte);
      out += escaped;
    }
  }
  return out;
}

bool startsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
  }
  return true;
}

std::string linkUrl(std::string_view found) {
  std::string url(found);
  if (found.find("://") != std::string_view::npos || startsWithNoCase(found, "mailto:")) {
    // as written
  } else if (found.find('@') != std::string_view::npos) {
    url = "mailto:" + url;
  } else {
    url = "http://" + url;
  }
  return percentEncodedNonAscii(url);
}

std::size_t digitCount(std::string_view text) {
  return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }));
}

bool overlaps(const platform::Utf16Range& a, const platform::Utf16Range& b) {
  return a.location < b.location + b.length && b.location < a.location + a.length;
}

}  // namespace

std::vector<DetectedData> DataDetector::matches(std::string_view text) const {
  std::vector<DetectedData> found;
  if (links) {
    for (const auto& match : linkRegex().allMatches(text)) {
      const std::size_t cut = trailingPunctuation(match.text);  // ASCII: one UTF-16 unit each
      const std::string_view address = std::string_view(match.text).substr(0, match.text.size() - cut);
      if (address.empty()) continue;
      DetectedData data;
      data.kind = DetectedData::Kind::link;
      data.range = {match.range.location, match.range.length - cut};
      data.url = linkUrl(address);
      found.push_back(std::move(data));
    }
  }
  if (phoneNumbers) {
    for (const auto& match : phoneRegex().allMatches(text)) {
      const std::size_t digits = digitCount(match.text);
      if (digits < 7 || digits > 15) continue;
      const bool inLink = std::any_of(found.begin(), found.end(), [&](const DetectedData& d) {
        return d.kind == DetectedData::Kind::link && overlaps(d.range, match.range);
      });
      if (inLink) continue;
      DetectedData data;
      data.kind = DetectedData::Kind::phoneNumber;
      data.range = match.range;
      data.phoneNumber = match.text;
      found.push_back(std::move(data));
    }
  }
  std::stable_sort(found.begin(), found.end(),
                   [](const DetectedData& a, const DetectedData& b) { return a.range.location < b.range.location; });
  return found;
}

}  // namespace tivaro
