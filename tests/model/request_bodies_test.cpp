/*
 * Checks that each outgoing request record is encoded to JSON text with its keys in declaration
 * order, including nested field objects and the card-session customization, and that empty strings
 * and lists are still written. One field list, holding a plain text field and a phone-number
 * field, is shared by the recipient bodies. Further tests cover three more points. A recipient
 * request writes long wire names and decodes back. The account and card-account bodies write
 * identical JSON. A sender card account fails to decode when one key is absent.
 */
#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>

#include "model/cancel_transfer_request.hpp"
#include "model/create_card_session_request.hpp"
#include "model/recipient_account_request.hpp"
#include "model/recipient_card_account_request.hpp"
#include "model/recipient_request.hpp"
#include "model/sender_card_account_request.hpp"

namespace tivaro {
namespace {

// Encodes a body into a JSON value and records a test failure if encoding fails. In that case it
// returns an empty JSON value, so the calling test can still go on comparing.
template <class Body>
platform::Json encoded(const Body& body) {
  auto json = platform::encodeJson(body);
  EXPECT_TRUE(json);
  return json ? *json : platform::Json();
}

// The parse result is dereferenced without a check, so this is only used with text the test itself
// writes as valid JSON.
platform::Json parsed(const char* text) { return *platform::parseJson(text); }

// The first field has no name and no display value, so its encoded object carries only type, id
// and value. The second sets both, showing where name and displayValue fall in the key order.
const std::vector<AdditionalField> kFields{
    {"TEXT", "FIRST_NAME", std::nullopt, DynamicFieldValue::string("Ana"), std::nullopt},
    {"PHONE_NUMBER", "PHONE_NUMBER", std::string("Phone"), DynamicFieldValue::phoneNumber({"MEX", 52, "55"}),
     std::string("+52 55")},
};
// The fields as they go out: each object's keys in the order the field record writes them.
constexpr const char* kFieldsText =
    R"([{"type":"TEXT","id":"FIRST_NAME","value":"Ana"},)"
    R"({"type":"PHONE_NUMBER","id":"PHONE_NUMBER","name":"Phone",)"
    R"("value":{"countryIso3Code":"MEX","countryPhoneCode":52,"number":"55"},"displayValue":"+52 55"}])";

// Every request body, byte for byte as it is sent: keys in the order the record declares them,
// inside nested objects too, whatever their alphabetical order.
TEST(RequestBodies, EveryBodyIsWrittenInItsRecordsOrder) {
  // Each case pairs a label for the failure trace with a deferred encoding call and the exact text
  // it must produce. Comparing strings rather than parsed JSON is what makes key order count.
  struct Case {
    const char* name;
    std::function<platform::JsonResult<std::string>()> encode;
    std::string text;
  };
  const std::string fields = kFieldsText;
  // Built outside the case list so the lambda can capture it by copy. Its customization nests two
  // font objects whose keys must also come out in declaration order.
  CreateCardSessionRequest session;
  session.entityMode = "RECIPIENT";
  session.customization = {"#0A7D5F", "Save card", "es-MX", {"Inter", 16, "400"}, {"Inter", 14, "500"},
                           8, "Card", "Funds are credited"};
  const std::vector<Case> cases = {
      {"RecipientRequest",
       [] { return platform::encodeJsonText(RecipientRequest{"MEX", "MXN", "BANK_ACCOUNT", "PERSON", kFields}); },
       R"({"dstCountryIso3Code":"MEX","dstCurrencyIso3Code":"MXN","transferMethod":"BANK_ACCOUNT",)"
       R"("userType":"PERSON","fields":)" + fields + "}"},
      {"RecipientAccountRequest",
       [] { return platform::encodeJsonText(RecipientAccountRequest{"PHL", "PHP", "MOBILE_WALLET", kFields}); },
       R"({"dstCountryIso3Code":"PHL","dstCurrencyIso3Code":"PHP","transferMethod":"MOBILE_WALLET","fields":)" +
           fields + "}"},
      {"RecipientCardAccountRequest",
       [] { return platform::encodeJsonText(RecipientCardAccountRequest{"MEX", "MXN", "PUSH_TO_CARD", kFields}); },
       R"({"dstCountryIso3Code":"MEX","dstCurrencyIso3Code":"MXN","transferMethod":"PUSH_TO_CARD","fields":)" +
           fields + "}"},
      {"SenderCardAccountRequest",
       [] {
         // This body carries its own one-field list rather than the shared fields, so its expected
         // text spells that field out inline.
         return platform::encodeJsonText(SenderCardAccountRequest{
             "USA", "USD", "CARD", "sender-1", "9xz1",
             {{"TEXT", "CARD_ID", std::nullopt, DynamicFieldValue::string("card-9xz1"), std::nullopt}}});
       },
       R"({"countryIso3Code":"USA","currencyIso3Code":"USD","accountType":"CARD","accountHolderId":"sender-1",)"
       R"("name":"9xz1","fields":[{"type":"TEXT","id":"CARD_ID","value":"card-9xz1"}]})"},
      {"CreateCardSessionRequest", [session] { return platform::encodeJsonText(session); },
       R"({"entityMode":"RECIPIENT","customization":{"primaryColor":"#0A7D5F","submitButtonLabel":"Save card",)"
       R"("locale":"es-MX","texts":{"family":"Inter","size":16,"weight":"400"},)"
       R"("inputs":{"family":"Inter","size":14,"weight":"500"},"submitBorderRadius":8,"title":"Card",)"
       R"("description":"Funds are credited"}})"},
      {"CancelTransferRequest", [] { return platform::encodeJsonText(CancelTransferRequest{"NO_RCV_LOC", "S1"}); },
       R"({"cancellationReason":"NO_RCV_LOC","senderId":"S1"})"},
      // Empty texts and lists are written, never left out.
      {"empty RecipientRequest", [] { return platform::encodeJsonText(RecipientRequest{}); },
       R"({"dstCountryIso3Code":"","dstCurrencyIso3Code":"","transferMethod":"","userType":"","fields":[]})"},
      {"empty RecipientAccountRequest", [] { return platform::encodeJsonText(RecipientAccountRequest{}); },
       R"({"dstCountryIso3Code":"","dstCurrencyIso3Code":"","transferMethod":"","fields":[]})"},
      {"empty SenderCardAccountRequest", [] { return platform::encodeJsonText(SenderCardAccountRequest{}); },
       R"({"countryIso3Code":"","currencyIso3Code":"","accountType":"","accountHolderId":"","name":"","fields":[]})"},
  };
  // SCOPED_TRACE tags any failure with the case name. ASSERT stops at a failed encoding, because
  // dereferencing that result would be invalid.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto text = c.encode();
    ASSERT_TRUE(text);
    EXPECT_EQ(*text, c.text);
  }
}

TEST(RequestBodies, RecipientRequestRenamesItsKeysAndReadsBack) {
  const RecipientRequest body{"MEX", "MXN", "BANK_ACCOUNT", "PERSON", kFields};
  const auto json = encoded(body);
  // None of the four short names may appear as keys, so the encoded object must use the wire names
  // such as dstCountryIso3Code.
  for (const char* key : {"country", "currency", "method", "type"}) EXPECT_FALSE(json.contains(key)) << key;
  // Decoding the encoder's own text and checking type and the two fields confirms the wire names
  // are read back into the same members.
  const auto back = platform::decodeJsonText<RecipientRequest>(*platform::encodeJsonText(body));
  ASSERT_TRUE(back);
  EXPECT_EQ(back->type, "PERSON");
  EXPECT_EQ(back->fields.size(), 2u);
}

TEST(RequestBodies, AccountAndCardAccountRequestsWriteTheSameJson) {
  const RecipientAccountRequest account{"PHL", "PHP", "MOBILE_WALLET", kFields};
  const RecipientCardAccountRequest card{"PHL", "PHP", "MOBILE_WALLET", kFields};
  // The two record types must produce byte-identical text. The next check compares parsed JSON, so
  // the line break inside the literal does not matter.
  EXPECT_EQ(*platform::encodeJsonText(account), *platform::encodeJsonText(card));
  EXPECT_EQ(encoded(card), parsed((std::string(R"({"dstCountryIso3Code":"PHL","dstCurrencyIso3Code":"PHP",
      "transferMethod":"MOBILE_WALLET","fields":)") + kFieldsText + "}").c_str()));
}

TEST(RequestBodies, SenderCardAccountRequestNeedsEveryKeyToDecode) {
  // The text has every key except name, and decoding must fail. So each key of this body is
  // required when decoding, even though empty values are written when encoding.
  EXPECT_FALSE(platform::decodeJsonText<SenderCardAccountRequest>(
      R"({"countryIso3Code":"USA","currencyIso3Code":"USD","accountType":"CARD","accountHolderId":"s","fields":[]})"));
}

}  // namespace
}  // namespace tivaro
