#include "ui/data_detector.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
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
// first. Word boundaries and the characters a link cannot hold follow the engine's rules: it finds
// them itself, or, in ASCII text, the scanner does by the same rules.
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

bool isAsciiWordCharacter(char16_t c) { return isAsciiAlnum(c) || c == u'_'; }
bool isAsciiLinkBreak(char16_t c) {
  return (c >= u'\t' && c <= u'\r') || c == u' ' || c == u'<' || c == u'>' || c == u'"' || c == u'\'';
}

// One paragraph in UTF-16 units, scanned once from the left. Positions are 32-bit: ICU's texts
// are no longer.
class LinkScanner {
 public:
  using Position = std::uint32_t;
  static constexpr Position kNone = UINT32_MAX;

  explicit LinkScanner(std::string_view text)
      : s_(platform::utf16Units(text)), n_(static_cast<Position>(s_.size())), boundary_(n_ + 1, 0), linkable_(n_, 1) {
    if (std::all_of(s_.begin(), s_.end(), [](char16_t c) { return c < 0x80; })) {
      // ASCII only: the engine's word characters are letters, digits and "_"; its blanks are
      // U+0009 to U+000D and the space.
      for (Position i = 0; i <= n_; ++i) {
        const bool before = i > 0 && isAsciiWordCharacter(s_[i - 1]);
        const bool after = i < n_ && isAsciiWordCharacter(s_[i]);
        boundary_[i] = before != after;
      }
      for (Position i = 0; i < n_; ++i) linkable_[i] = !isAsciiLinkBreak(s_[i]);
    } else {
      for (const auto& range : wordBoundaryRegex().allMatchRanges(text)) boundary_[range.location] = 1;
      for (const auto& range : linkBreakRegex().allMatchRanges(text)) {
        std::fill_n(linkable_.begin() + static_cast<std::ptrdiff_t>(range.location), range.length, 0);
      }
    }
  }

  // UTF-16 [start, end) of every link, in text order.
  std::vector<std::pair<Position, Position>> links() {
    std::vector<std::pair<Position, Position>> found;
    for (Position p = 0; p < n_;) {
      if (const Position end = linkAt(p); end != kNone) {
        found.emplace_back(p, end);
        p = end;
      } else {
        ++p;
      }
    }
    return found;
  }

  std::string text(Position start, Position end) const {
    return platform::utf8FromUtf16(std::u16string_view(s_).substr(start, end - start));
  }

 private:
  // The run of characters of one kind that was asked about last: [start, end).
  struct Run {
    Position start = kNone;
    Position end = kNone;
  };

  // The end of the run of positions passing `test` from `p` on. The scan asks about the positions
  // of a kind in text order, so remembering the last run reads each run once.
  template <class Test>
  Position runEnd(Run& last, Position p, Test test) const {
    if (p >= last.start && p < last.end) return last.end;
    Position q = p;
    while (q < n_ && test(q)) ++q;
    if (q > p) last = {p, q};
    return q;
  }
  Position linkableEnd(Position p) { return runEnd(linkableRun_, p, [this](Position i) { return linkable_[i] != 0; }); }
  Position schemeEnd(Position p) { return runEnd(schemeRun_, p, [this](Position i) { return isSchemeCharacter(s_[i]); }); }
  Position mailboxEnd(Position p) {
    return runEnd(mailboxRun_, p, [this](Position i) { return isMailboxCharacter(s_[i]); });
  }
  Position domainEnd(Position p) { return runEnd(domainRun_, p, [this](Position i) { return isDomainCharacter(s_[i]); }); }
  Position labelEnd(Position p) { return runEnd(labelRun_, p, [this](Position i) { return isLabelCharacter(s_[i]); }); }
  Position letterEnd(Position p) { return runEnd(letterRun_, p, [this](Position i) { return isAsciiLetter(s_[i]); }); }

  bool hasAt(Position at, std::u16string_view word) const {
    if (at > n_ || n_ - at < word.size()) return false;
    for (std::size_t i = 0; i < word.size(); ++i) {
      char16_t c = s_[at + i];
      if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
      if (c != word[i]) return false;
    }
    return true;
  }

  // The end of the link starting at `p`, or kNone.
  Position linkAt(Position p) {
    if (!boundary_[p]) return kNone;
    const char16_t c = s_[p];
    if (isAsciiLetter(c)) {  // a scheme, then "://" and at least one more character
      const Position colon = schemeEnd(p);
      if (hasAt(colon, u"://") && colon + 3 < n_ && linkable_[colon + 3]) return linkableEnd(colon + 3);
    }
    if (hasAt(p, u"mailto:") && p + 7 < n_ && linkable_[p + 7]) return linkableEnd(p + 7);
    if (isMailboxCharacter(c)) {
      const Position at = mailboxEnd(p);
      if (at < n_ && s_[at] == u'@') {
        // Every start before this "@" asks: the answer is kept.
        if (at != emailAt_) {
          emailAt_ = at;
          emailEnd_ = emailEnd(at);
        }
        if (emailEnd_ != kNone) return emailEnd_;
      }
    }
    if (hasAt(p, u"www.") && p + 4 < n_ && linkable_[p + 4]) return linkableEnd(p + 4);
    if (isAsciiAlnum(c)) {
      if (const Position next = afterLabel(p); next != kNone) {
        if (const Position domain = lastDomainFrom(next); domain != kNone) {
          const Position end = domain + domainLength(domain);
          return end < n_ && s_[end] == u'/' ? linkableEnd(end) : end;
        }
      }
    }
    return kNone;
  }

  // After the mailbox's "@": the domain runs to its last "." followed by two or more letters and a
  // word boundary (with at least one character before that dot).
  Position emailEnd(Position at) {
    const Position end = domainEnd(at + 1);
    for (Position dot = end; dot-- > at + 2;) {
      if (s_[dot] != u'.') continue;
      const Position letters = letterEnd(dot + 1);
      if (letters - (dot + 1) >= 2 && boundary_[letters]) return letters;
    }
    return kNone;
  }

  // A label (letters, digits and inner hyphens) starting at `p` and followed by ".": the position
  // after the dot, or kNone.
  Position afterLabel(Position p) {
    if (p >= n_ || !isAsciiAlnum(s_[p])) return kNone;
    const Position end = labelEnd(p);
    if (end >= n_ || s_[end] != u'.' || !isAsciiAlnum(s_[end - 1])) return kNone;
    return end + 1;
  }

  // The length of the top-level domain at `at` (the first of the list, followed by a word
  // boundary), or 0.
  Position domainLength(Position at) const {
    for (const auto tld : kTopLevelDomains) {
      if (hasAt(at, tld) && boundary_[at + tld.size()]) return static_cast<Position>(tld.size());
    }
    return 0;
  }

  // Of the positions reached from `at` label by label (`at` included), the last one where a
  // top-level domain stands: where a greedy run of labels ends once it backs off. Every position
  // of a chain of labels has the same answer until that last one is passed, so the chain is walked
  // once however many starts lead into it.
  Position lastDomainFrom(Position at) {
    if (at >= chainStart_ && at <= chainEnd_) return at <= chainDomain_ ? chainDomain_ : kNone;
    chainStart_ = chainEnd_ = at;
    chainDomain_ = kNone;
    for (Position q = at; q != kNone; q = afterLabel(q)) {
      chainEnd_ = q;
      if (domainLength(q) > 0) chainDomain_ = q;
    }
    return chainDomain_;
  }

  std::u16string s_;
  Position n_;
  std::vector<std::uint8_t> boundary_;  // a word boundary before position i (n_ + 1 entries)
  std::vector<std::uint8_t> linkable_;  // not a blank, "<", ">", '"' or "'"
  Run linkableRun_, schemeRun_, mailboxRun_, domainRun_, labelRun_, letterRun_;
  Position emailAt_ = kNone, emailEnd_ = kNone;  // the last "@" asked about and its answer
  // The last chain of labels walked: its first and last positions and its last top-level domain.
  Position chainStart_ = kNone, chainEnd_ = kNone, chainDomain_ = kNone;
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
