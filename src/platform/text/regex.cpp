#include "platform/text/regex.hpp"
#include "platform/text/icu_text.hpp"

#include <unicode/regex.h>
#include <unicode/unistr.h>
#include <unicode/utypes.h>

#include <algorithm>

namespace tivaro::platform {
struct Regex::Impl {
  std::string pattern;
  std::unique_ptr<icu::RegexPattern> compiled;

  // A matcher holds per-search state, so every search makes its own; the pattern is shared.
  std::unique_ptr<icu::RegexMatcher> matcher(const icu::UnicodeString& text) const {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::RegexMatcher> m(compiled->matcher(text, status));
    if (U_FAILURE(status)) return nullptr;
    // Patterns come from the platform too (field validation): one that backtracks exponentially
    // must not hang the caller. The limit counts the engine's steps (10,000 a unit), summed over
    // every search of this matcher: ten million, a fraction of a second, where a linear pattern
    // reads about a million characters.
    m->setTimeLimit(1000, status);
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
