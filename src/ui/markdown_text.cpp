#include "ui/markdown_text.hpp"

#include <cstddef>
#include <optional>

#include "platform/text/text.hpp"

namespace tivaro {

namespace {

bool isAsciiPunctuation(char c) {
  return (c >= '!' && c <= '/') || (c >= ':' && c <= '@') || (c >= '[' && c <= '`') || (c >= '{' && c <= '~');
}
// Non-ASCII bytes count as word characters: enough for the delimiter rules in our tables.
bool isSpace(std::optional<char> c) {
  return !c || *c == ' ' || *c == '\t' || *c == '\n' || *c == '\r' || *c == '\f' || *c == '\v';
}
bool isPunct(std::optional<char> c) { return c && isAsciiPunctuation(*c); }

struct Piece {
  std::string text;       // literal text (for a delimiter run: its characters)
  bool delimiter = false;
  char ch = 0;
  std::size_t original = 0;
  std::size_t remaining = 0;
  bool canOpen = false;
  bool canClose = false;
  std::vector<std::size_t> opens;   // matches that start right after this run's leftover
  std::vector<std::size_t> closes;  // matches that end right before this run's leftover
};

struct Match {
  bool strong = false;
  std::size_t start = 0;  // UTF-16 offsets, filled while rendering
  std::size_t end = 0;
};

std::vector<Piece> tokenize(std::string_view s) {
  std::vector<Piece> pieces;
  auto appendText = [&](std::string_view t) {
    if (pieces.empty() || pieces.back().delimiter) pieces.push_back({});
    pieces.back().text += t;
  };
  std::size_t i = 0;
  while (i < s.size()) {
    const char c = s[i];
    if (c == '\\' && i + 1 < s.size() && isAsciiPunctuation(s[i + 1])) {
      appendText(s.substr(i + 1, 1));
      i += 2;
      continue;
    }
    if (c != '*' && c != '_') {
      appendText(s.substr(i, 1));
      ++i;
      continue;
    }
    std::size_t j = i;
    while (j < s.size() && s[j] == c) ++j;
    const std::optional<char> before = i > 0 ? std::optional<char>(s[i - 1]) : std::nullopt;
    const std::optional<char> after = j < s.size() ? std::optional<char>(s[j]) : std::nullopt;
    const bool leftFlanking = !isSpace(after) && (!isPunct(after) || isSpace(before) || isPunct(before));
    const bool rightFlanking = !isSpace(before) && (!isPunct(before) || isSpace(after) || isPunct(after));
    Piece run;
    run.delimiter = true;
    run.ch = c;
    run.text = std::string(s.substr(i, j - i));
    run.original = run.remaining = j - i;
    if (c == '*') {
      run.canOpen = leftFlanking;
      run.canClose = rightFlanking;
    } else {
      run.canOpen = leftFlanking && (!rightFlanking || isPunct(before));
      run.canClose = rightFlanking && (!leftFlanking || isPunct(after));
    }
    pieces.push_back(std::move(run));
    i = j;
  }
  return pieces;
}

// Pairs delimiter runs as the usual emphasis algorithm does (closers left to right, each with the
// nearest usable opener; the rule of three for runs that can both open and close). The runs still
// in play form a linked list, and a closer that finds no opener marks how far back later closers of
// its kind need to look, so every run is passed over a bounded number of times: linear.
std::vector<Match> pairDelimiters(std::vector<Piece>& pieces) {
  constexpr std::size_t kNone = static_cast<std::size_t>(-1);
  std::vector<Match> matches;
  std::vector<std::size_t> before(pieces.size(), kNone);
  std::vector<std::size_t> after(pieces.size(), kNone);
  std::size_t first = kNone;
  std::size_t last = kNone;
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    if (!pieces[i].delimiter) continue;
    before[i] = last;
    (last == kNone ? first : after[last]) = i;
    last = i;
  }
  const auto unlink = [&](std::size_t i) {
    if (before[i] != kNone) after[before[i]] = after[i];
    if (after[i] != kNone) before[after[i]] = before[i];
  };
  // By the closer's character, whether it can open and its length modulo 3 (what decides which
  // openers suit it): openers before this index are of no use to such a closer.
  std::size_t lowest[2][2][3] = {};

  for (std::size_t c = first; c != kNone; c = after[c]) {
    Piece& closer = pieces[c];
    if (!closer.canClose) continue;
    std::size_t& floor = lowest[closer.ch == '*'][closer.canOpen][closer.original % 3];
    while (closer.remaining > 0) {
      std::size_t found = kNone;
      for (std::size_t o = before[c]; o != kNone && o >= floor; o = before[o]) {
        const Piece& opener = pieces[o];
        if (opener.ch != closer.ch || !opener.canOpen) continue;
        const bool oddMatch = (opener.canClose || closer.canOpen) && (opener.original + closer.original) % 3 == 0 &&
                              !(opener.original % 3 == 0 && closer.original % 3 == 0);
        if (oddMatch) continue;
        found = o;
        break;
      }
      if (found == kNone) {
        floor = c;
        break;
      }
      Piece& opener = pieces[found];
      const std::size_t use = opener.remaining >= 2 && closer.remaining >= 2 ? 2 : 1;
      opener.remaining -= use;
      closer.remaining -= use;
      matches.push_back({use == 2});
      opener.opens.push_back(matches.size() - 1);
      closer.closes.push_back(matches.size() - 1);
      // Runs between the pair can no longer pair with anything.
      after[found] = c;
      before[c] = found;
      if (opener.remaining == 0) unlink(found);
    }
    if (closer.remaining == 0) unlink(c);
  }
  return matches;
}

}  // namespace

InlineMarkdown parseInlineMarkdown(std::string_view markdown) {
  // Well-formed first: with a delimiter taken out from between them, two broken sequences could
  // otherwise read as one character and the spans' offsets run past the text.
  auto pieces = tokenize(platform::utf8FromUtf16(platform::utf16Units(markdown)));
  auto matches = pairDelimiters(pieces);
  InlineMarkdown out;
  std::size_t units = 0;  // UTF-16 length of out.text so far
  for (const auto& piece : pieces) {
    if (!piece.delimiter) {
      out.text += piece.text;
      units += platform::utf16Length(piece.text);
      continue;
    }
    for (auto m : piece.closes) matches[m].end = units;
    out.text.append(piece.remaining, piece.ch);
    units += piece.remaining;
    for (auto m : piece.opens) matches[m].start = units;
  }
  for (const auto& m : matches) {
    if (m.end <= m.start) continue;
    platform::TextSpan span;
    span.range = {m.start, m.end - m.start};
    if (m.strong) {
      span.bold = true;
    } else {
      span.italic = true;
    }
    out.spans.push_back(std::move(span));
  }
  return out;
}

platform::Node MarkdownText(std::string_view markdown) {
  auto parsed = parseInlineMarkdown(markdown);
  if (parsed.spans.empty()) return platform::Text(std::move(parsed.text));
  return platform::Text(std::move(parsed.text), std::move(parsed.spans));
}

}  // namespace tivaro
