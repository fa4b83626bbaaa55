#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "model/recipient_account_request.hpp"
#include "model/recipient_card_account_request.hpp"
#include "model/recipient_request.hpp"
#include "model/sender_card_account_request.hpp"

namespace tivaro {
namespace {

template <class Body>
platform::Json encoded(const Body& body) {
  auto json = platform::encodeJson(body);
  EXPECT_TRUE(json);
  return json ? *json : platform::Json();
}

platform::Json parsed(const char* text) { return *platform::parseJson(text); }

const std::vector<AdditionalField> kFields{
    {"TEXT", "FIRST_NAME", std::nullopt, DynamicFieldValue::string("Ana"), std::nullopt},
    {"PHONE_NUMBER", "PHONE_NUMBER", std::string("Phone"), DynamicFieldValue::phoneNumber({"MEX", 52, "55"}), std::nullopt},
};
constexpr const char* kFieldsJson = R"([{"type":"TEXT","id":"FIRST_NAME","value":"Ana"},
  {"type":"PHONE_NUMBER","id":"PHONE_NUMBER","name":"Phone","value":{"countryIso3Code":"MEX","countryPhoneCode":52,"number":"55"}}])";

TEST(RequestBodies, RecipientRequestRenamesItsKeys) {
  const RecipientRequest body{"MEX", "MXN", "BANK_ACCOUNT", "PERSON", kFields};
  EXPECT_EQ(encoded(body), parsed((std::string(R"({"dstCountryIso3Code":"MEX","dstCurrencyIso3Code":"MXN",
      "transferMethod":"BANK_ACCOUNT","userType":"PERSON","fields":)") + kFieldsJson + "}").c_str()));
  // Empty texts and lists are written, never left out.
  EXPECT_EQ(*platform::encodeJsonText(RecipientRequest{}),
            R"({"dstCountryIso3Code":"","dstCurrencyIso3Code":"","fields":[],"transferMethod":"","userType":""})");
  const auto back = platform::decodeJsonText<RecipientRequest>(*platform::encodeJsonText(body));
  ASSERT_TRUE(back);
  EXPECT_EQ(back->type, "PERSON");
  EXPECT_EQ(back->fields.size(), 2u);
}

TEST(RequestBodies, AccountAndCardAccountRequestsWriteTheSameJson) {
  const RecipientAccountRequest account{"PHL", "PHP", "MOBILE_WALLET", kFields};
  const RecipientCardAccountRequest card{"PHL", "PHP", "MOBILE_WALLET", kFields};
  const auto expected = parsed((std::string(R"({"dstCountryIso3Code":"PHL","dstCurrencyIso3Code":"PHP",
      "transferMethod":"MOBILE_WALLET","fields":)") + kFieldsJson + "}").c_str());
  EXPECT_EQ(encoded(account), expected);
  EXPECT_EQ(encoded(card), expected);
  EXPECT_EQ(*platform::encodeJsonText(RecipientAccountRequest{}),
            R"({"dstCountryIso3Code":"","dstCurrencyIso3Code":"","fields":[],"transferMethod":""})");
}

TEST(RequestBodies, SenderCardAccountRequest) {
  const SenderCardAccountRequest body{
      "USA", "USD", "CARD", "sender-1", "",
      {{"TEXT", "CARD_ID", std::nullopt, DynamicFieldValue::string("card-9"), std::nullopt}}};
  EXPECT_EQ(encoded(body), parsed(R"({"countryIso3Code":"USA","currencyIso3Code":"USD","accountType":"CARD",
      "accountHolderId":"sender-1","name":"","fields":[{"type":"TEXT","id":"CARD_ID","value":"card-9"}]})"));
  EXPECT_FALSE(platform::decodeJsonText<SenderCardAccountRequest>(
      R"({"countryIso3Code":"USA","currencyIso3Code":"USD","accountType":"CARD","accountHolderId":"s","fields":[]})"));
}

}  // namespace
}  // namespace tivaro
