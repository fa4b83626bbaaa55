// Text scans over values from the platform, on the shapes that once made them quadratic: the
// dropdown filter over an option named by 16 KB of text, the link and phone detector over 32 KB of
// runs of dots, hyphens and closing parentheses, and the inline markdown over 32 KB of alternating
// delimiters; and the validation of a text field against hostile patterns from the platform, each
// on the longest text its field allows.
#include <string>
#include <string_view>
#include <vector>

#include "bench_targets.hpp"
#include "forms/values/string_value.hpp"
#include "model/field.hpp"
#include "model/options_set.hpp"
#include "platform/text/locale.hpp"
#include "ui/data_detector.hpp"
#include "ui/markdown_text.hpp"

namespace {

using tivaro::OptionsSet;

std::string repeated(std::string_view piece, std::size_t bytes) {
  std::string text;
  while (text.size() < bytes) text += piece;
  return text;
}

// A dropdown of 1,000 options, one of them named by 16 KB of text, filtered by a typed query.
void BM_FilterOptionsWithOneLongName(benchmark::State& state) {
  tivaro::platform::ScopedLocale locale("es_MX");
  std::vector<OptionsSet> options;
  for (int i = 0; i < 999; ++i) {
    options.push_back({std::nullopt, std::to_string(i), "Sucursal Pérez número " + std::to_string(i)});
  }
  options.push_back({std::nullopt, "long", repeated("Agencia José ", 16 * 1024)});
  for (auto _ : state) {
    int shown = 0;
    for (const auto& option : options) shown += option.matches("perez numero 99") ? 1 : 0;
    benchmark::DoNotOptimize(shown);
  }
}
BENCHMARK(BM_FilterOptionsWithOneLongName)->Unit(benchmark::kMillisecond);
TIVARO_BENCH_TARGET(BM_FilterOptionsWithOneLongName, "filter 1,000 options, one named by 16 KB of text", 5, "ms");

void detectLinks(benchmark::State& state, const std::string& text) {
  const tivaro::DataDetector detector{.links = true, .phoneNumbers = true};
  for (auto _ : state) benchmark::DoNotOptimize(detector.matches(text));
}

void BM_DetectLinksInARunOfDots(benchmark::State& state) { detectLinks(state, repeated("a.", 32 * 1024)); }
BENCHMARK(BM_DetectLinksInARunOfDots)->Unit(benchmark::kMillisecond);
TIVARO_BENCH_TARGET(BM_DetectLinksInARunOfDots, "links and phones in 32 KB of \"a.\"", 10, "ms");

void BM_DetectLinksInARunOfHyphens(benchmark::State& state) { detectLinks(state, repeated("a-", 32 * 1024)); }
BENCHMARK(BM_DetectLinksInARunOfHyphens)->Unit(benchmark::kMillisecond);
TIVARO_BENCH_TARGET(BM_DetectLinksInARunOfHyphens, "links and phones in 32 KB of \"a-\"", 10, "ms");

void BM_DetectLinksBeforeClosingParentheses(benchmark::State& state) {
  detectLinks(state, "http://x.com/" + repeated(")", 32 * 1024));
}
BENCHMARK(BM_DetectLinksBeforeClosingParentheses)->Unit(benchmark::kMillisecond);
TIVARO_BENCH_TARGET(BM_DetectLinksBeforeClosingParentheses, "links and phones, an address and 32 KB of \")\"", 10, "ms");

void BM_InlineMarkdownAlternatingDelimiters(benchmark::State& state) {
  const std::string markdown = repeated("*a", 32 * 1024);
  for (auto _ : state) benchmark::DoNotOptimize(tivaro::parseInlineMarkdown(markdown));
}
BENCHMARK(BM_InlineMarkdownAlternatingDelimiters)->Unit(benchmark::kMillisecond);
TIVARO_BENCH_TARGET(BM_InlineMarkdownAlternatingDelimiters, "inline markdown, 32 KB of \"*a\"", 10, "ms");

// A text field whose pattern backtracks without end on the text typed: a validation stops within a
// fraction of a second, also where a backreference compares the whole text at each step.
struct HostilePattern {
  const char* name;
  const char* pattern;
  const char* piece;  // the text is this repeated up to the field's longest text, ending in "!"
  std::size_t length;
};
constexpr HostilePattern kHostilePatterns[] = {
    {"NestedPlus", "(a+)+$", "a", 1000},
    {"OverlappingAlternatives", "(a|aa)+$", "a", 1000},
    {"RepeatedDotStar", "(.*a){20}", "a", 1000},
    {"WordsAndSpaces", "^(\\w+\\s?)*$", "a", 1000},
    {"TwoPlusesNoY", "(x+x+)+y", "x", 1000},
    {"RepeatedBackreference", "(?i)(.+)(?:.*\\1)+$", "a", 5000},
    {"DoubledBackreference", "(?i)(.*)\\1$", "abcab", 5000},
    {"NestedCounts", "((a{1,100}){1,100}){1,100}b", "a", 1000},
};

void validateAgainst(benchmark::State& state, const HostilePattern& hostile) {
  std::string text = repeated(hostile.piece, hostile.length - 1).substr(0, hostile.length - 1) + "!";
  const auto longest = static_cast<std::int64_t>(hostile.length);
  tivaro::StringValue field(tivaro::Field("ACCOUNT", "Account", true, "", std::nullopt, std::nullopt, "TEXT",
                                          std::nullopt, longest, std::nullopt, std::nullopt, 0, std::nullopt),
                            false, std::move(text), tivaro::ValidationResult::none(),
                            tivaro::StringValue::StringValueType::dynamic, 0, longest, hostile.pattern);
  for (auto _ : state) {
    field.validate();
    benchmark::DoNotOptimize(field.validation());
  }
}

const bool kHostilePatternsRegistered = [] {
  for (const auto& hostile : kHostilePatterns) {
    const std::string name = std::string("BM_ValidateHostilePattern_") + hostile.name;
    benchmark::RegisterBenchmark(name.c_str(), validateAgainst, hostile)->Unit(benchmark::kMillisecond);
    tivaro::bench::addTarget(name, {"field pattern " + std::string(hostile.pattern) + " on " +
                                        std::to_string(hostile.length) + " characters",
                                    250, "ms", {}});
  }
  return true;
}();

}  // namespace

TIVARO_BENCH_MAIN();
