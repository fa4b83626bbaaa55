#include "platform/text/regex.hpp"
#include "platform/text/icu_text.hpp"

#include <unicode/regex.h>
#include <unicode/unistr.h>
#include <unicode/utypes.h>

#include <algorithm>

namespace tivaro::platform {
namespace {

// ICU counts the engine's steps (its backtracking saves) in units of 10,000.
constexpr int32_t kStepUnits = 500;
// A backreference step compares the captured text with the text ahead, up to the whole text at
// once, so such a pattern is given fewer steps the longer the text: a compared character costs
// about an eighth of a step.
constexpr int32_t kCharactersPerStep = 8;
// Beyond this many UTF-16 units, even ICU's smallest budget (one unit) of backreference steps
// could compare the text more than a fraction of a second: such a search is cut off before it
// starts.
constexpr int32_t kLongestBackreferencedText = 6 * 1024;

// True when the pattern may hold a backreference (\1 to \9, \k<name>). A literal such as \Q\1\E
// also counts: it only gives the pattern the smaller budget.
bool mayBackreference(std::string_view pattern) {
  for (std::size_t i = 0; i + 1 < pattern.size(); ++i) {
    if (pattern[i] != '\\') continue;
    const char next = pattern[++i];  // the escaped character is never an escape itself
    if ((next >= '1' && next <= '9') || next == 'k') return true;
  }
  return false;
}

}  // namespace

struct Regex::Impl {
  std::string pattern;
  std::unique_ptr<icu::RegexPattern> compiled;
  bool backreferences = false;

  // The engine's step budget for a text of this many UTF-16 units, in ICU's units; 0 when the
  // search is cut off before it starts.
  int32_t stepUnits(int32_t length) const {
    if (!backreferences) return kStepUnits;
    if (length > kLongestBackreferencedText) return 0;
    const int64_t scaled = int64_t{kStepUnits} * kCharactersPerStep / (kCharactersPerStep + length);
    return static_cast<int32_t>(std::max<int64_t>(scaled, 1));
  }

  // A matcher holds per-search state, so every search makes its own; the pattern is shared.
  // Null when the search is cut off before it starts.
  std::unique_ptr<icu::RegexMatcher> matcher(const icu::UnicodeString& text) const {
    // Patterns come from the platform too (field validation): one that backtracks exponentially
    // must not hang the caller. The limit is summed over every search of this matcher: five
    // million steps, a fraction of a second, where a linear pattern reads about half a million
    // characters.
    const int32_t units = stepUnits(text.length());
    if (units == 0) return nullptr;
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::RegexMatcher> m(compiled->matcher(text, status));
    if (U_FAILURE(status)) return nullptr;
    m->setTimeLimit(units, status);
    return m;
  }

  // Calls found(subject, start, end) for every match, in text order.
  template <class Found>
  void eachMatch(std::string_view text, Found found) const {
    const icu::UnicodeString subject = icu_text::fromUtf8(text);
    auto m = matcher(subject);
    if (!m) return;
    // find() without a start index continues after the previous match (and past empty matches).
    while (m->find()) {
      UErrorCode status = U_ZERO_ERROR;
      const int32_t start = m->start(status);
      const int32_t end = m->end(status);
      if (U_FAILURE(status)) break;
      found(subject, start, end);
    }
  }
};

Regex::Regex(std::shared_ptr<const Impl> impl) : impl_(std::move(impl)) {}

std::optional<Regex> Regex::compile(std::string_view pattern, RegexOptions options, RegexError* error) {
  UParseError parseError{};
  UErrorCode status = U_ZERO_ERROR;
  const uint32_t flags = options.caseInsensitive ? UREGEX_CASE_INSENSITIVE : 0;
  std::unique_ptr<icu::RegexPattern> compiled(
      icu::RegexPattern::compile(icu_text::fromUtf8(pattern), flags, parseError, status));
  if (U_FAILURE(status) || !compiled) {
    if (error != nullptr) {
      error->message = u_errorName(status);
      error->offset = parseError.offset;
    }
    return std::nullopt;
  }
  auto impl = std::make_shared<Impl>();
  impl->pattern = std::string(pattern);
  impl->compiled = std::move(compiled);
  impl->backreferences = mayBackreference(pattern);
  return Regex(std::move(impl));
}

bool Regex::find(std::string_view text) const {
  const icu::UnicodeString subject = icu_text::fromUtf8(text);
  auto m = impl_->matcher(subject);
  if (!m) return false;
  UErrorCode status = U_ZERO_ERROR;
  const bool found = m->find(0, status);
  return U_SUCCESS(status) && found;
}

bool Regex::matchesWhole(std::string_view text) const {
  const icu::UnicodeString subject = icu_text::fromUtf8(text);
  auto m = impl_->matcher(subject);
  if (!m) return false;
  UErrorCode status = U_ZERO_ERROR;
  const bool matched = m->matches(status);
  return U_SUCCESS(status) && matched;
}

std::optional<RegexMatch> Regex::firstMatch(std::string_view text) const {
  const icu::UnicodeString subject = icu_text::fromUtf8(text);
  auto m = impl_->matcher(subject);
  if (!m) return std::nullopt;
  UErrorCode status = U_ZERO_ERROR;
  if (!m->find(0, status) || U_FAILURE(status)) return std::nullopt;
  const int32_t start = m->start(status);
  const int32_t end = m->end(status);
  if (U_FAILURE(status)) return std::nullopt;
  return RegexMatch{icu_text::toUtf8(subject.tempSubStringBetween(start, end)),
                    {static_cast<std::size_t>(start), static_cast<std::size_t>(end - start)}};
}

std::vector<RegexMatch> Regex::allMatches(std::string_view text) const {
  std::vector<RegexMatch> matches;
  impl_->eachMatch(text, [&](const icu::UnicodeString& subject, int32_t start, int32_t end) {
    matches.push_back({icu_text::toUtf8(subject.tempSubStringBetween(start, end)),
                       {static_cast<std::size_t>(start), static_cast<std::size_t>(end - start)}});
  });
  return matches;
}

std::vector<Utf16Range> Regex::allMatchRanges(std::string_view text) const {
  std::vector<Utf16Range> ranges;
  impl_->eachMatch(text, [&](const icu::UnicodeString&, int32_t start, int32_t end) {
    ranges.push_back({static_cast<std::size_t>(start), static_cast<std::size_t>(end - start)});
  });
  return ranges;
}

std::string Regex::replaceAll(std::string_view text, std::string_view replacement) const {
  const icu::UnicodeString subject = icu_text::fromUtf8(text);
  auto m = impl_->matcher(subject);
  if (!m) return icu_text::toUtf8(subject);
  UErrorCode status = U_ZERO_ERROR;
  const icu::UnicodeString result = m->replaceAll(icu_text::fromUtf8(replacement), status);
  // A bad template (such as "$9" without that group) leaves the text as it was.
  if (U_FAILURE(status)) return icu_text::toUtf8(subject);
  return icu_text::toUtf8(result);
}

const std::string& Regex::pattern() const { return impl_->pattern; }

}  // namespace tivaro::platform
