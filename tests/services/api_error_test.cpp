/*
 * Tests the API error record and the failure values built from it. readAPIError accepts an object
 * only when "message" is a string and the optional texts are strings or null. readAPIErrorList
 * needs every element to read. Equality, hashing and APIFailure::id keep an absent field apart
 * from an empty one. Most APIFailure factories add an eight-character reference and the SDK
 * version to the message. The error reference is drawn from a RandomSource, which one test scripts
 * to pin the mapping from draws to characters, while another checks the shape and letter frequency
 * over many draws.
 */
#include "services/api_error.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <regex>
#include <unordered_set>

#include "core/localization.hpp"
#include "core/sdk_version.hpp"
#include "services/error_reference.hpp"
#include "support/configuration_scope.hpp"

namespace tivaro {
namespace {

using ::testing::MatchesRegex;

// Rows show that "message" is required and must be a string. An optional field that is null reads
// as absent, but any other non-string type rejects the whole record. Unknown keys such as "other"
// are ignored, and arrays or non-JSON never read as a single record.
TEST(APIErrorReading, ObjectCases) {
  struct Case {
    const char* json;
    bool reads;
    APIError expected;
  };
  const Case cases[] = {
      {R"({"message":"Bad","code":"X1"})", true, {"Bad", std::nullopt, std::nullopt, "X1"}},
      {R"({"message":"Bad","description":"d","fieldId":"f","code":"c","other":5})", true, {"Bad", "d", "f", "c"}},
      {R"({"message":"Bad","code":null,"fieldId":null})", true, {"Bad", std::nullopt, std::nullopt, std::nullopt}},
      {R"({"message":"Bad","code":42})", false, {}},
      {R"({"message":"Bad","description":false})", false, {}},
      {R"({"code":"X1"})", false, {}},
      {R"({"message":null})", false, {}},
      {R"({"message":7})", false, {}},
      {R"(["message"])", false, {}},
      {"<html>", false, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.json);
    const auto read = readAPIError(c.json);
    // ASSERT ends the row when the read outcome differs, so a failed read is never dereferenced
    // below.
    ASSERT_EQ(read.hasValue(), c.reads);
    if (c.reads) {
      EXPECT_EQ(*read, c.expected);
    }
  }
}

// A list fails as a whole if any element fails; here the second element lacks "message". A lone
// object is not accepted as a list.
TEST(APIErrorReading, Lists) {
  EXPECT_TRUE(readAPIErrorList("[]")->empty());
  const auto two = readAPIErrorList(R"([{"message":"a"},{"message":"b","code":"c"}])");
  ASSERT_TRUE(two);
  ASSERT_EQ(two->size(), 2u);
  EXPECT_EQ((*two)[1].code, "c");
  EXPECT_FALSE(readAPIErrorList(R"([{"message":"a"},{"code":"c"}])"));
  EXPECT_FALSE(readAPIErrorList(R"({"message":"a"})"));
}

// Absent and empty-string fields differ in equality. Copies hash alike, and the same text placed
// in different fields must hash apart.
TEST(APIErrorValue, AbsentDiffersFromEmptyInEqualityHashAndId) {
  const APIError absent{"m", std::nullopt, std::nullopt, std::nullopt};
  const APIError empty{"m", "", std::nullopt, std::nullopt};
  EXPECT_NE(absent, empty);
  EXPECT_EQ(absent, (APIError{"m", std::nullopt, std::nullopt, std::nullopt}));
  EXPECT_EQ(std::hash<APIError>{}(absent), std::hash<APIError>{}(APIError{absent}));
  // Same texts in different fields must not collide either.
  EXPECT_NE(std::hash<APIError>{}(APIError{"m", "x", std::nullopt, std::nullopt}),
            std::hash<APIError>{}(APIError{"m", std::nullopt, "x", std::nullopt}));

  // Without a request argument the request is absent; passing "" gives an empty request text. The
  // two failures must differ in value and in id, while equal inputs give equal ids.
  const auto noRequest = APIFailure::failure(absent);
  const auto emptyRequest = APIFailure::failure(absent, "");
  EXPECT_NE(noRequest, emptyRequest);
  EXPECT_NE(noRequest.id(), emptyRequest.id());
  EXPECT_EQ(emptyRequest.id(), APIFailure::failure(absent, "").id());
  // Texts that would read alike if simply concatenated.
  EXPECT_NE(APIFailure::failure(APIError{"a,b", std::nullopt, std::nullopt, std::nullopt}).id(),
            APIFailure::failure(APIError{"a", "b", std::nullopt, std::nullopt}).id());
}

TEST(APIFailureForms, MessagesCodesAndRequestIds) {
  testing::ConfigurationScope configuration;
  // Builds the pattern " (XXXXXXXX) (version)" with eight uppercase letters or digits. Dots in the
  // version are escaped so they match literally, e.g. a version 9.0 becomes 9\.0.
  const std::string suffix = R"( \([0-9A-Z]{8}\) \()" + std::regex_replace(sdkVersion(), std::regex(R"(\.)"), R"(\.)") + R"(\))";

  // platformError keeps description, fieldId and code as given; only the message gets the suffix.
  // An empty request argument stays an empty text.
  const auto platform = APIFailure::platformError({"Card declined", "desc", "CARD", "C1"}, "");
  EXPECT_THAT(platform.error.message, MatchesRegex("Card declined" + suffix));
  EXPECT_EQ(platform.error.description, "desc");
  EXPECT_EQ(platform.error.fieldId, "CARD");
  EXPECT_EQ(platform.error.code, "C1");
  EXPECT_EQ(platform.request, "");

  const auto generic = APIFailure::genericAPIError();
  EXPECT_THAT(generic.error.message, MatchesRegex(localizedString("tvk_error_api_message") + suffix));
  EXPECT_EQ(generic.request, std::nullopt);
  // A fresh reference each time: the same cause gives two different failures.
  const auto again = APIFailure::genericAPIError();
  EXPECT_NE(generic, again);
  EXPECT_NE(generic.id(), again.id());

  // hostRejection uses its first argument as the code and its second as the message, leaving the
  // description absent.
  const auto host = APIFailure::hostRejection("QuoteAmountChanged", "The quote changed");
  EXPECT_THAT(host.error.message, MatchesRegex("The quote changed" + suffix));
  EXPECT_EQ(host.error.code, "QuoteAmountChanged");
  EXPECT_EQ(host.error.description, std::nullopt);

  // These two factories add no suffix, so two calls compare equal; genericAPIError does not.
  EXPECT_EQ(APIFailure::invalidURL(), APIFailure::failure({"Invalid URL", std::nullopt, std::nullopt, std::nullopt}));
  EXPECT_EQ(APIFailure::eventNotSendable().error.message, "Precodition failed");
  // The description logged for a failure names the type only, never the platform's answer.
  EXPECT_EQ(platform.localizedDescription(), generic.localizedDescription());
  EXPECT_EQ(platform.localizedDescription().find("Card declined"), std::string::npos);

  // Switching to Spanish changes what localizedString returns. The network error message is the
  // localized text exactly, with no suffix.
  configuration->setIsSpanish(true);
  EXPECT_EQ(APIFailure::networkError().error.message, localizedString("tvk_network_error"));
  EXPECT_EQ(APIFailure::networkError().error.message,
            "Sin conexión a internet. Revisa tu conexión e inténtalo de nuevo.");
  // Expired card session: localized message, fixed code "EXPIRED", and no request.
  const auto expired = APIFailure::expiredCardSession();
  EXPECT_EQ(expired.error.message, localizedString("tvk_expired_cc_token"));
  EXPECT_EQ(expired.error.code, "EXPIRED");
  EXPECT_EQ(expired.request, std::nullopt);
}

// Returns the queued values front first. The script must hold at least as many values as there are
// draws, and the test checks afterwards that none are left.
struct ScriptedSource final : platform::RandomSource {
  explicit ScriptedSource(std::deque<std::uint64_t> v) : values(std::move(v)) {}
  std::uint64_t next() override {
    const auto v = values.front();
    values.pop_front();
    return v;
  }
  std::deque<std::uint64_t> values;
};

TEST(ErrorReference, DrawsByMultiplyAndRejectThenUpperCases) {
  // Index k is the high half of value * 62: a value near (k + 1/2) * 2^64 / 62 gives k. The value
  // 0 leaves a low half below 16 and is redrawn.
  auto valueFor = [](unsigned k) {
    // (2k+1)·2^63/62 equals (k+½)·2^64/62, computed in 128 bits so the shift cannot overflow.
    // Multiplying the result by 62 then lands in the middle of slot k.
    return static_cast<std::uint64_t>((static_cast<unsigned __int128>(2 * k + 1) << 63) / 62);
  };
  // Trace: 0 is redrawn; slots 0, 9, 10 and 35 give "09AZ"; 36 and 61 upper-case to "AZ"; two more
  // zeros are redrawn; slot 1 gives "1". UINT64_MAX·62 has high half 61 and a large low half, so
  // it is accepted as "Z".
  ScriptedSource source({0, valueFor(0), valueFor(9), valueFor(10), valueFor(35), valueFor(36), valueFor(61), 0, 0,
                         valueFor(1), UINT64_MAX});
  EXPECT_EQ(makeErrorReference(source), "09AZAZ1Z");
  // Every scripted value is consumed, which confirms the three zeros were redrawn rather than
  // mapped.
  EXPECT_TRUE(source.values.empty());
}

TEST(ErrorReference, ShapeAndLetterFrequency) {
  std::unordered_set<std::string> seen;
  // Fifty draws from the default source; requiring more than 45 distinct references leaves room
  // for a few repeats.
  for (int i = 0; i < 50; ++i) {
    const auto reference = makeErrorReference();
    EXPECT_THAT(reference, MatchesRegex("[0-9A-Z]{8}"));
    seen.insert(reference);
  }
  EXPECT_GT(seen.size(), 45u);

  // A fixed seed keeps the 160,000 counted characters reproducible.
  platform::SeededRandomSource seeded(20240305);
  long digits = 0, letters = 0;
  for (int i = 0; i < 20000; ++i) {
    for (char c : makeErrorReference(seeded)) (c >= '0' && c <= '9' ? digits : letters)++;
  }
  // Each of 26 letters is drawn with probability 2/62, each of 10 digits with 1/62.
  const double perLetterOverPerDigit = (letters / 26.0) / (digits / 10.0);
  // Allows ±0.1 around the expected ratio of 2 between per-letter and per-digit frequency.
  EXPECT_NEAR(perLetterOverPerDigit, 2.0, 0.1);
}

}  // namespace
}  // namespace tivaro
