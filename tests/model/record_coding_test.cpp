// The record-level coding rules every platform record follows, shown once on a few records.
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>

#include "model/corridor.hpp"
#include "model/country.hpp"
#include "model/get_recipient_fields.hpp"
#include "model/loggable_model.hpp"
#include "model/options_set.hpp"
#include "model/transfer_type.hpp"

namespace tivaro {
namespace {

// These records are loggable; the ones in the next check are not. Only a single record or a shared
// pointer to one takes the response's id, never a list.
static_assert(LoggableModel<Country> && LoggableModel<Corridor> && LoggableModel<GetRecipientFields> &&
              LoggableModel<OptionsSet>);
static_assert(!LoggableModel<Currency> && !LoggableModel<FieldSets> && !LoggableModel<TransferType>);
static_assert(takesResponseRequestId<std::shared_ptr<Country>> && !takesResponseRequestId<std::vector<Country>>);

// The body carries its own top-level request id and a nested one, so each test can tell which id
// wins under each decoding path.
constexpr const char* kCorridor = R"({
  "requestId": "body-id",
  "destinationCountry": {"name": "Mexico", "iso3Code": "MEX", "requestId": "nested-id"},
  "sourceCurrency": [{"name": "US Dollar", "iso3Code": "USD", "symbol": "$", "decimalPlaces": 2}],
  "destinationCurrency": [],
  "transferMethod": "CASH_PICKUP"
})";

TEST(RecordCoding, AWholeResponseTakesTheResponsesRequestIdWhileNestedRecordsKeepTheirOwn) {
  const auto withId = decodeResponse<Corridor>(kCorridor, std::string("resp-1"));
  ASSERT_TRUE(withId) << withId.error().message();
  EXPECT_EQ(withId->requestId, "resp-1");
  EXPECT_EQ(withId->destinationCountry.requestId, "nested-id");

  // With no response id, the top-level id becomes an empty string instead of the body's value.
  const auto withoutId = decodeResponse<Corridor>(kCorridor, std::nullopt);
  ASSERT_TRUE(withoutId);
  EXPECT_EQ(withoutId->requestId, "");

  // A list response is not a record: its elements keep what they carried.
  const auto list = decodeResponse<std::vector<OptionsSet>>(R"([{"id":"1","name":"A","requestId":"x"},{"id":"2","name":"B"}])",
                                                            std::string("resp-2"));
  ASSERT_TRUE(list);
  EXPECT_EQ((*list)[0].requestId, "x");
  EXPECT_EQ((*list)[1].requestId, std::nullopt);

  // A shared pointer to a record is handled like the record itself and takes the response id.
  const auto shared = decodeResponse<std::shared_ptr<Country>>(R"({"name":"Peru","iso3Code":"PER"})", std::string("r3"));
  ASSERT_TRUE(shared);
  EXPECT_EQ((*shared)->requestId, "r3");

  // Plain decoding (resources, nested use) keeps the body's value.
  EXPECT_EQ(platform::decodeJsonText<Corridor>(kCorridor)->requestId, "body-id");
}

TEST(RecordCoding, MissingAndNullOptionalsAreAbsentAndNeverWritten) {
  // A missing key and an explicit null both decode to none, and encoding omits the key, so both
  // inputs write the same text.
  for (const char* json : {R"({"name":"Peru","iso3Code":"PER"})", R"({"name":"Peru","iso3Code":"PER","requestId":null})"}) {
    SCOPED_TRACE(json);
    const auto country = platform::decodeJsonText<Country>(json);
    ASSERT_TRUE(country);
    EXPECT_EQ(country->requestId, std::nullopt);
    EXPECT_EQ(*platform::encodeJsonText(*country), R"({"name":"Peru","iso3Code":"PER"})");
  }
  // This record is not loggable, yet it follows the same rule: its null optional name is dropped
  // when written.
  const auto set = platform::decodeJsonText<FieldSets>(R"({"fieldSetId":"S","fieldSetName":null})");
  ASSERT_TRUE(set);
  EXPECT_EQ(*platform::encodeJsonText(*set), R"({"fieldSetId":"S"})");
}

TEST(RecordCoding, UnknownKeysAreIgnored) {
  // Unknown keys of any shape, nested objects and arrays included, are skipped without error.
  const auto option = platform::decodeJsonText<OptionsSet>(R"({"id":"1","name":"A","colour":"red","nested":{"x":[1]}})");
  ASSERT_TRUE(option);
  EXPECT_EQ(option->name, "A");
}

TEST(RecordCoding, AnyStructuralFaultFailsTheWholeResponse) {
  struct Case {
    const char* json;
    platform::JsonErrorKind kind;
    const char* path;
  };
  // Each case expects an error kind plus a path, dotted for nested keys and indexed for list
  // elements, that points at the failing value.
  const Case cases[] = {
      // a required key missing, null, or of another JSON type
      {R"({"sourceCurrency":[],"destinationCurrency":[],"transferMethod":"X"})", platform::JsonErrorKind::keyNotFound,
       "destinationCountry"},
      {R"({"destinationCountry":null,"sourceCurrency":[],"destinationCurrency":[],"transferMethod":"X"})",
       platform::JsonErrorKind::valueNotFound, "destinationCountry"},
      {R"({"destinationCountry":{"name":"Mexico"},"sourceCurrency":[],"destinationCurrency":[],"transferMethod":"X"})",
       platform::JsonErrorKind::keyNotFound, "destinationCountry.iso3Code"},
      // one bad element fails its list and the record that holds it
      {R"({"destinationCountry":{"name":"M","iso3Code":"MEX"},"sourceCurrency":[{"name":"D","iso3Code":"USD","symbol":"$","decimalPlaces":"2"}],"destinationCurrency":[],"transferMethod":"X"})",
       platform::JsonErrorKind::typeMismatch, "sourceCurrency[0].decimalPlaces"},
      {R"({"destinationCountry":{"name":"M","iso3Code":"MEX"},"destinationCurrency":[],"transferMethod":"X"})",
       platform::JsonErrorKind::keyNotFound, "sourceCurrency"},
      // an optional key of the wrong type still fails
      {R"({"requestId":7,"destinationCountry":{"name":"M","iso3Code":"MEX"},"sourceCurrency":[],"destinationCurrency":[],"transferMethod":"X"})",
       platform::JsonErrorKind::typeMismatch, "requestId"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.json);
    // Failures come back through decodeResponse as well, even when a response id is given.
    const auto corridor = decodeResponse<Corridor>(c.json, std::string("id"));
    ASSERT_FALSE(corridor);
    EXPECT_EQ(corridor.error().kind, c.kind);
    EXPECT_EQ(corridor.error().path, c.path);
  }
}

TEST(RecordCoding, EnumerationsTakeOnlyTheirListedTexts) {
  // TransferType accepts only its listed pairs of name and id. A different id, different casing,
  // an unlisted name, a numeric id or a missing id all fail.
  EXPECT_TRUE(platform::decodeJsonText<TransferType>(R"({"name":"tvk_transfer_type_push_transfer","id":"PUSH_TO_CARD"})"));
  for (const char* json : {R"({"name":"tvk_transfer_type_push_transfer","id":"CARD"})",
                           R"({"name":"tvk_transfer_type_push_transfer","id":"push_to_card"})",
                           R"({"name":"Push","id":"PUSH_TO_CARD"})",
                           R"({"name":"tvk_transfer_type_push_transfer","id":3})",
                           R"({"name":"tvk_transfer_type_push_transfer"})"}) {
    SCOPED_TRACE(json);
    EXPECT_FALSE(platform::decodeJsonText<TransferType>(json));
  }
}

}  // namespace
}  // namespace tivaro
