/*
 * Tests the random helpers: uniformInt's redrawing of biased draws, traced with a scripted source;
 * the range and repeatability of seeded sources; scoped seeding of the shared randomSource(); and
 * the version-4 UUIDs built from these sources, with their upper-case text and parsing.
 */
#include "platform/data/random_source.hpp"

#include <gtest/gtest.h>

#include <deque>
#include <limits>
#include <regex>
#include <set>

#include "platform/data/uuid.hpp"

namespace tivaro::platform {
namespace {

// Returns the given values in order and lets a test count how many a call consumed; each test
// supplies at least as many values as its draws take.
class ScriptedSource final : public RandomSource {
 public:
  explicit ScriptedSource(std::deque<std::uint64_t> values) : values_(std::move(values)) {}
  std::uint64_t next() override {
    const auto v = values_.front();
    values_.pop_front();
    return v;
  }
  std::size_t left() const { return values_.size(); }

 private:
  std::deque<std::uint64_t> values_;
};

TEST(RandomSource, UniformIntTakesTheHighHalfAndRedrawsBiasedValues) {
  constexpr auto kMax = std::numeric_limits<std::uint64_t>::max();
  // Range 62: 2^64 mod 62 = 16. 0 and 2^63 leave a low half of 0 (< 16): both are drawn again.
  ScriptedSource source({0, 1ull << 63, kMax, 1, kMax / 2});
  // kMax times 62 has a high half of 61 and a low half far above 16, so the third value is kept
  // and gives 61.
  EXPECT_EQ(source.uniformInt(0, 61), 61);
  EXPECT_EQ(source.left(), 2u);
  EXPECT_EQ(source.uniformInt(0, 61), 0);       // low half 62: kept
  // kMax / 2 is 2^63 - 1; times 21 its high half is 10, and -10 + 10 gives 0.
  EXPECT_EQ(source.uniformInt(-10, 10), 0);     // middle of the range
  EXPECT_EQ(source.left(), 0u);
}

TEST(RandomSource, DrawsStayInRangeAndSeedsRepeat) {
  SeededRandomSource a(42);
  SeededRandomSource b(42);
  std::set<std::int64_t> seen;
  for (int i = 0; i < 2000; ++i) {
    const auto v = a.uniformInt(-3, 3);
    ASSERT_GE(v, -3);
    ASSERT_LE(v, 3);
    seen.insert(v);
    EXPECT_EQ(b.uniformInt(-3, 3), v);
  }
  EXPECT_EQ(seen.size(), 7u);
  EXPECT_EQ(a.uniformInt(5, 5), 5);
  const auto full = a.uniformInt(std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::max());
  (void)full;  // the whole range is allowed
  EXPECT_NE(SeededRandomSource(1).next(), SeededRandomSource(2).next());
}

TEST(RandomSource, ProcessWideSourceCanBeSeededForATest) {
  std::uint64_t first = 0;
  {
    ScopedRandomSeed seed(7);
    first = randomSource()->next();
  }
  {
    ScopedRandomSeed seed(7);
    EXPECT_EQ(randomSource()->next(), first);
  }
  // Once every scoped seed is gone, randomSource() is a SystemRandomSource again.
  EXPECT_NE(dynamic_cast<SystemRandomSource*>(randomSource().get()), nullptr);
}

TEST(Uuid, RandomVersion4InUpperCase) {
  const std::regex form("[0-9A-F]{8}-[0-9A-F]{4}-4[0-9A-F]{3}-[89AB][0-9A-F]{3}-[0-9A-F]{12}");
  std::set<std::string> texts;
  for (int i = 0; i < 50; ++i) {
    const std::string text = uuidString();
    EXPECT_TRUE(std::regex_match(text, form)) << text;
    texts.insert(text);
  }
  EXPECT_EQ(texts.size(), 50u);

  ScopedRandomSeed seed(3);
  SeededRandomSource same(3);
  // Uuid::random() without an argument draws from randomSource(), so under seed 3 it matches a
  // fresh SeededRandomSource(3).
  EXPECT_EQ(Uuid::random(), Uuid::random(same));
}

TEST(Uuid, ParsesItsTextInEitherCase) {
  const Uuid id = Uuid::random();
  EXPECT_EQ(Uuid::parse(id.text()), id);
  const auto lower = Uuid::parse("e621e1f8-c36c-495a-93fc-0c247a3e6e5f");
  ASSERT_TRUE(lower);
  EXPECT_EQ(lower->text(), "E621E1F8-C36C-495A-93FC-0C247A3E6E5F");
  // Rejected in turn: empty text, no hyphens, a non-hex digit, a misplaced hyphen and one extra
  // character.
  for (const char* bad : {"", "E621E1F8C36C495A93FC0C247A3E6E5F", "E621E1F8-C36C-495A-93FC-0C247A3E6E5G",
                          "E621E1F-8C36C-495A-93FC-0C247A3E6E5F", "E621E1F8-C36C-495A-93FC-0C247A3E6E5F0"}) {
    EXPECT_FALSE(Uuid::parse(bad)) << bad;
  }
  EXPECT_EQ(Uuid().text(), "00000000-0000-0000-0000-000000000000");
}

}  // namespace
}  // namespace tivaro::platform
