#pragma once
// Regular expressions in ICU syntax over UTF-8 texts. Nothing here throws: a pattern that does
// not compile is reported through compile(), and ill-formed UTF-8 in a text reads as U+FFFD.
// A compiled Regex is immutable and may be used from several threads at once.
//
// Each call stops after a bounded amount of work (about five million steps of the engine, a
// fraction of a second), so a pattern that backtracks exponentially cannot hang its caller: the
// call then answers as if nothing more matched (false, nothing, the matches found so far, the text
// unchanged). A pattern with a backreference, each of whose steps may compare the whole text, gets
// fewer steps the longer the text, and none on a text of more than 6,144 UTF-16 units.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/text/text.hpp"

namespace tivaro::platform {

struct RegexOptions {
  bool caseInsensitive = false;
};

struct RegexError {
  std::string message;  // ICU's error name, such as "U_REGEX_MISMATCHED_PAREN"
  int32_t offset = -1;  // UTF-16 offset in the pattern where the error was found; -1 when unknown
};

struct RegexMatch {
  std::string text;   // the matched text
  Utf16Range range;   // where it is, in UTF-16 units of the searched text
};

class Regex {
 public:
  // Nothing when the pattern does not compile; `error`, when given, then says why.
  static std::optional<Regex> compile(std::string_view pattern, RegexOptions options = {},
                                      RegexError* error = nullptr);

  // True when a match occurs anywhere in the text (not anchored).
  bool find(std::string_view text) const;
  // True when the whole text matches.
  bool matchesWhole(std::string_view text) const;
  std::optional<RegexMatch> firstMatch(std::string_view text) const;
  std::vector<RegexMatch> allMatches(std::string_view text) const;
  // Where every match is, without the matched texts (for scanners over long texts).
  std::vector<Utf16Range> allMatchRanges(std::string_view text) const;
  // Replaces every match. The replacement is a template: "$1" inserts a group, "\$" a dollar.
  std::string replaceAll(std::string_view text, std::string_view replacement) const;

  const std::string& pattern() const;

 private:
  struct Impl;
  explicit Regex(std::shared_ptr<const Impl> impl);
  std::shared_ptr<const Impl> impl_;
};

}  // namespace tivaro::platform
