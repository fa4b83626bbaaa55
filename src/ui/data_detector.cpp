#include "ui/data_detector.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <utility>

#include "platform/text/regex.hpp"

namespace tivaro {
namespace {

// Links are recognised by a scanner rather than one regular expression: a backtracking search
// re-reads a long run of dots or hyphens from every position in it, which made a few kilobytes of
// such text take seconds. The scanner finds what this expression finds, in one pass (ASCII
// letters only, where the expression's case folding would also take the Kelvin sign and long s):
//
//   \b[a-z][a-z0-9+.\-]*://[^\s<>"']+                                      address with a scheme
//   |\bmailto:[^\s<>"']+                                                   explicit mail link
//   |\b[a-z0-9._%+\-]+@[a-z0-9.\-]+\.[a-z]{2,}\b                           e-mail address
//   |\bwww\.[^\s<>"']+                                                     "www." address
//   |\b(?:[a-z0-9](?:[a-z0-9\-]*[a-z0-9])?\.)+(?:com|net|...|mx)\b(?:/[^\s<>"']*)?   bare domain
//
// case-insensitive, the alternatives tried in that order at each position, the leftmost match
// first. Word boundaries and the characters a link cannot hold come from the regular-expression
// engine itself, so they follow its rules exactly.
constexpr std::array<std::u16string_view, 12> kTopLevelDomains = {u"com", u"net", u"org", u"edu", u"gov", u"info",
                                                                  u"biz", u"io",  u"co",  u"app", u"us",  u"mx"};

// Seven to fifteen digits with blanks, dots, hyphens and parentheses between them, an optional
// leading "+"; not glued to letters or digits on either side.
constexpr std::string_view kPhonePattern =
    R"((?<![\p{L}\p{N}+])(?:\+ ?)?(?:\(\d{1,4}\)[ .\-]?)?\d[\d .()\-]*\d(?![\p{L}\p{N}]))";

const platform::Regex& phoneRegex() {
  static const platform::Regex regex = *platform::Regex::compile(kPhonePattern);
  return regex;
}

const platform::Regex& wordBoundaryRegex() {
  static const platform::Regex regex = *platform::Regex::compile(R"(\b)");
  return regex;
}

const platform::Regex& linkBreakRegex() {
  static const platform::Regex regex = *platform::Regex::compile(R"([\s<>"'])");
  return regex;
}

bool isAsciiLetter(char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }
bool isAsciiAlnum(char16_t c) { return isAsciiLetter(c) || (c >= u'0' && c <= u'9'); }
bool isSchemeCharacter(char16_t c) { return isAsciiAlnum(c) || c == u'+' || c == u'.' || c == u'-'; }
bool isMailboxCharacter(char16_t c) {
  return isAsciiAlnum(c) || c == u'.' || c == u'_' || c == u'%' || c == u'+' || c == u'-';
}
bool isDomainCharacter(char16_t c) { return isAsciiAlnum(c) || c == u'.' || c == u'-'; }
bool isLabelCharacter(char16_t c) { return isAsciiAlnum(c) || c == u'-'; }

// One paragraph in UTF-16 units with what the scanner asks of it in constant time.
class LinkScanner {
 public:
  explicit LinkScanner(std::string_view text) : s_(platform::utf16Units(text)), n_(s_.size()) {
    boundary_.assign(n_ + 1, false);
    for (const auto& match : wordBoundaryRegex().allMatches(text)) boundary_[match.range.location] = true;
    linkable_.assign(n_, true);
    for (const auto& match : linkBreakRegex().allMatches(text)) {
      for (std::size_t i = 0; i < match.range.length; ++i) linkable_[match.range.location + i] = false;
    }
    linkableEnd_ = runEnds([this](std::size_t i) { return linkable_[i]; });
    schemeEnd_ = runEnds([this](std::size_t i) { return isSchemeCharacter(s_[i]); });
    mailboxEnd_ = runEnds([this](std::size_t i) { return isMailboxCharacter(s_[i]); });
    domainEnd_ = runEnds([this](std::size_t i) { return isDomainCharacter(s_[i]); });
    labelEnd_ = runEnds([this](std::size_t i) { return isLabelCharacter(s_[i]); });
    letterEnd_ = runEnds([this](std::size_t i) { return isAsciiLetter(s_[i]); });
    lastDomain_.assign(n_ + 1, kUnknown);
    emailEnd_.assign(n_, kUnknown);
  }

  // UTF-16 [start, end) of every link, in text order.
  std::vector<std::pair<std::size_t, std::size_t>> links() {
    std::vector<std::pair<std::size_t, std::size_t>> found;
    for (std::size_t p = 0; p < n_;) {
      if (const std::size_t end = linkAt(p); end != kNone) {
        found.emplace_back(p, end);
        p = end;
      } else {
        ++p;
      }
    }
    return found;
  }

  std::string text(std::size_t start, std::size_t end) const {
    return platform::utf8FromUtf16(std::u16string_view(s_).substr(start, end - start));
  }

 private:
  static constexpr std::size_t kNone = static_cast<std::size_t>(-1);
  static constexpr std::size_t kUnknown = static_cast<std::size_t>(-2);

  // For every position, the end of the run of characters passing `test` that starts there.
  template <class Test>
  std::vector<std::size_t> runEnds(Test test) const {
    std::vector<std::size_t> ends(n_ + 1, n_);
    for (std::size_t i = n_; i-- > 0;) ends[i] = test(i) ? ends[i + 1] : i;
    return ends;
  }

  bool hasAt(std::size_t at, std::u16string_view word) const {
    if (at > n_ || n_ - at < word.size()) return false;
    for (std::size_t i = 0; i < word.size(); ++i) {
      char16_t c = s_[at + i];
      if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
      if (c != word[i]) return false;
    }
    return true;
  }

  // The end of the link starting at `p`, or kNone.
  std::size_t linkAt(std::size_t p) {
    if (!boundary_[p]) return kNone;
    const char16_t c = s_[p];
    if (isAsciiLetter(c)) {  // a scheme, then "://" and at least one more character
      const std::size_t colon = schemeEnd_[p];
      if (hasAt(colon, u"://") && colon + 3 < n_ && linkable_[colon + 3]) return linkableEnd_[colon + 3];
    }
    if (hasAt(p, u"mailto:") && p + 7 < n_ && linkable_[p + 7]) return linkableEnd_[p + 7];
    if (isMailboxCharacter(c)) {
      const std::size_t at = mailboxEnd_[p];
      if (at < n_ && s_[at] == u'@') {
        if (emailEnd_[at] == kUnknown) emailEnd_[at] = emailEnd(at);  // every start before this "@" asks
        if (emailEnd_[at] != kNone) return emailEnd_[at];
      }
    }
    if (hasAt(p, u"www.") && p + 4 < n_ && linkable_[p + 4]) return linkableEnd_[p + 4];
    if (isAsciiAlnum(c)) {
      if (const std::size_t next = afterLabel(p); next != kNone) {
        if (const std::size_t domain = lastDomainFrom(next); domain != kNone) {
          const std::size_t end = domain + domainLength(domain);
          return end < n_ && s_[end] == u'/' ? linkableEnd_[end] : end;
        }
      }
    }
    return kNone;
  }

  // After the mailbox's "@": the domain runs to its last "." followed by two or more letters and a
  // word boundary (with at least one character before that dot).
  std::size_t emailEnd(std::size_t at) const {
    const std::size_t end = domainEnd_[at + 1];
    for (std::size_t dot = end; dot-- > at + 2;) {
      if (s_[dot] != u'.') continue;
      const std::size_t letters = letterEnd_[dot + 1];
      if (letters - (dot + 1) >= 2 && boundary_[letters]) return letters;
    }
    return kNone;
  }

  // A label (letters, digits and inner hyphens) starting at `p` and followed by ".": the position
  // after the dot, or kNone.
  std::size_t afterLabel(std::size_t p) const {
    if (p >= n_ || !isAsciiAlnum(s_[p])) return kNone;
    const std::size_t end = labelEnd_[p];
    if (end >= n_ || s_[end] != u'.' || !isAsciiAlnum(s_[end - 1])) return kNone;
    return end + 1;
  }

  // The length of the top-level domain at `at` (the first of the list, followed by a word
  // boundary), or 0.
  std::size_t domainLength(std::size_t at) const {
    for (const auto tld : kTopLevelDomains) {
      if (hasAt(at, tld) && boundary_[at + tld.size()]) return tld.size();
    }
    return 0;
  }

  // Of the positions reached from `at` label by label (`at` included), the last one where a
  // top-level domain stands: where a greedy run of labels ends once it backs off. Remembered per
  // position, so a chain of labels is walked once however many positions lead into it.
  std::size_t lastDomainFrom(std::size_t at) {
    std::vector<std::size_t> chain;
    for (std::size_t q = at; q != kNone && lastDomain_[q] == kUnknown; q = afterLabel(q)) chain.push_back(q);
    for (std::size_t i = chain.size(); i-- > 0;) {
      const std::size_t q = chain[i];
      const std::size_t next = afterLabel(q);
      const std::size_t further = next == kNone ? kNone : lastDomain_[next];
      lastDomain_[q] = further != kNone ? further : (domainLength(q) > 0 ? q : kNone);
    }
    return lastDomain_[at];
  }

  std::u16string s_;
  std::size_t n_;
  std::vector<bool> boundary_;  // a word boundary before position i (n_ + 1 entries)
  std::vector<bool> linkable_;  // not a blank, "<", ">", '"' or "'"
  std::vector<std::size_t> linkableEnd_, schemeEnd_, mailboxEnd_, domainEnd_, labelEnd_, letterEnd_;
  std::vector<std::size_t> lastDomain_;  // see lastDomainFrom()
  std::vector<std::size_t> emailEnd_;    // by the position of an "@": see emailEnd()
};

// Sentence punctuation after an address belongs to the sentence; a closing parenthesis only
// when the address opened none.
std::size_t trailingPunctuation(std::string_view text) {
  const auto opened = std::count(text.begin(), text.end(), '(');
  auto closed = std::count(text.begin(), text.end(), ')');
  std::size_t cut = 0;
  while (cut < text.size()) {
    const char c = text[text.size() - 1 - cut];
    if (c == ')') {
      if (opened >= closed) break;
      --closed;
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
    LinkScanner scanner(text);
    for (const auto& [start, end] : scanner.links()) {
      const std::string match = scanner.text(start, end);
      const std::size_t cut = trailingPunctuation(match);  // ASCII: one UTF-16 unit each
      const std::string_view address = std::string_view(match).substr(0, match.size() - cut);
      if (address.empty()) continue;
      DetectedData data;
      data.kind = DetectedData::Kind::link;
      data.range = {start, end - start - cut};
      data.url = linkUrl(address);
      found.push_back(std::move(data));
    }
  }
  if (phoneNumbers) {
    // Both lists run in text order: one walk finds the links a number overlaps.
    const std::size_t linkCount = found.size();
    std::size_t link = 0;
    for (const auto& match : phoneRegex().allMatches(text)) {
      const std::size_t digits = digitCount(match.text);
      if (digits < 7 || digits > 15) continue;
      while (link < linkCount && found[link].range.location + found[link].range.length <= match.range.location) ++link;
      if (link < linkCount && overlaps(found[link].range, match.range)) continue;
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
