#include "ui/markdown_text.hpp"

#include <algorithm>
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

// A run of literal text (a range of the shared literal buffer) or a run of one delimiter
// character.
struct Piece {
  bool delimiter = false;
  std::size_t begin = 0;  // literal text: its range in the buffer
  std::size_t end = 0;
  char ch = 0;            // delimiter run: its character and lengths
  std::size_t original = 0;
  std::size_t remaining = 0;
  bool canOpen = false;
  bool canClose = false;
};

struct Match {
  bool strong = false;
  std::size_t opener = 0;  // piece indexes: the match starts right after the opener's leftover
  std::size_t closer = 0;  // and ends right before the closer's
};

struct Tokens {
  std::string literals;
  std::vector<Piece> pieces;
};

Tokens tokenize(std::string_view s) {
  Tokens out;
  out.literals.reserve(s.size());
  // At most a text piece before and after each delimiter character.
  out.pieces.reserve(
      2 * static_cast<std::size_t>(std::count_if(s.begin(), s.end(), [](char c) { return c == '*' || c == '_'; })) + 1);
  auto appendText = [&](char c) {
    if (out.pieces.empty() || out.pieces.back().delimiter) {
      out.pieces.push_back({.begin = out.literals.size(), .end = out.literals.size()});
    }
    out.literals += c;
    ++out.pieces.back().end;
  };
  std::size_t i = 0;
  while (i < s.size()) {
    const char c = s[i];
    if (c == '\\' && i + 1 < s.size() && isAsciiPunctuation(s[i + 1])) {
      appendText(s[i + 1]);
      i += 2;
      continue;
    }
    if (c != '*' && c != '_') {
      appendText(c);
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
    run.original = run.remaining = j - i;
    if (c == '*') {
      run.canOpen = leftFlanking;
      run.canClose = rightFlanking;
    } else {
      run.canOpen = leftFlanking && (!rightFlanking || isPunct(before));
      run.canClose = rightFlanking && (!leftFlanking || isPunct(after));
    }
    out.pieces.push_back(run);
    i = j;
  }
  return out;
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
      matches.push_back({use == 2, found, c});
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
  auto [literals, pieces] = tokenize(platform::utf8FromUtf16(platform::utf16Units(markdown)));
  const auto matches = pairDelimiters(pieces);
  // The text with each delimiter run's leftover, and the UTF-16 offsets around each leftover.
  InlineMarkdown out;
  out.text.reserve(literals.size());
  std::vector<std::size_t> beforeLeftover(pieces.size(), 0);
  std::vector<std::size_t> afterLeftover(pieces.size(), 0);
  std::size_t units = 0;
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    const Piece& piece = pieces[i];
    if (!piece.delimiter) {
      const std::string_view text = std::string_view(literals).substr(piece.begin, piece.end - piece.begin);
      out.text += text;
      units += platform::utf16Length(text);
      continue;
    }
    beforeLeftover[i] = units;
    out.text.append(piece.remaining, piece.ch);
    units += piece.remaining;
    afterLeftover[i] = units;
  }
  out.spans.reserve(matches.size());
  for (const auto& m : matches) {
    const std::size_t start = afterLeftover[m.opener];
    const std::size_t end = beforeLeftover[m.closer];
    if (end <= start) continue;
    platform::TextSpan span;
    span.range = {start, end - start};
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
