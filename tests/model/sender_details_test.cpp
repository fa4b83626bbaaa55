/*
 * Tests the sender details record: which keys decoding requires, strict reading of the
 * funding-source enumeration, exact round trips of a full document, and the display helpers for
 * full name, address text and phone number. kMinimal holds only the three required keys.
 * withFunding builds a minimal document around a given customerFundingSource value.
 */
#include "model/sender_details.hpp"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "model/loggable_model.hpp"

namespace tivaro {
namespace {

using platform::decodeJsonText;
using Funding = SenderDetails::CustomerFundingSource;

static_assert(LoggableModel<SenderDetails>);

// Encoding this document after decoding it must give it back exactly, so absent optional keys are
// left out rather than written as null.
constexpr const char* kMinimal = R"({"fields": [], "senderId": "s1", "senderType": "INDIVIDUAL"})";

// The funding text is inserted raw, so callers pass JSON literals with their quotes, or null.
std::string withFunding(const char* funding) {
  return std::string(R"({"fields": [], "senderId": "s1", "senderType": "I", "customerFundingSource": )") + funding + "}";
}

TEST(SenderDetails, RequiredAndOptionalKeys) {
  auto minimal = decodeJsonText<SenderDetails>(kMinimal);
  ASSERT_TRUE(minimal) << minimal.error().message();
  EXPECT_EQ(minimal->senderId, "s1");
  EXPECT_EQ(minimal->firstName, std::nullopt);
  EXPECT_EQ(minimal->kycStatus, std::nullopt);
  EXPECT_EQ(minimal->customerFundingSource, std::nullopt);
  EXPECT_EQ(*platform::encodeJson(*minimal), nlohmann::json::parse(kMinimal));

  // Each text drops one required key, makes fields null, or gives kycStatus a number, and each
  // must fail.
  for (const char* text : {R"({"senderId": "s1", "senderType": "I"})", R"({"fields": null, "senderId": "s1", "senderType": "I"})",
                           R"({"fields": [], "senderType": "I"})", R"({"fields": [], "senderId": "s1"})",
                           R"({"fields": [], "senderId": "s1", "senderType": "I", "kycStatus": 1})"}) {
    EXPECT_FALSE(decodeJsonText<SenderDetails>(text)) << text;
  }
}

TEST(SenderDetails, FundingSourceIsStrict) {
  EXPECT_EQ(decodeJsonText<SenderDetails>(withFunding(R"("ACCOUNTFUNDING")"))->customerFundingSource, Funding::account);
  EXPECT_EQ(decodeJsonText<SenderDetails>(withFunding(R"("PREFUNDING")"))->customerFundingSource, Funding::prefunding);
  EXPECT_EQ(decodeJsonText<SenderDetails>(withFunding("null"))->customerFundingSource, std::nullopt);
  // Matching is case-sensitive and limited to the two listed names. A lowercase or unknown value
  // fails the whole decode, while null reads as absent.
  EXPECT_FALSE(decodeJsonText<SenderDetails>(withFunding(R"("accountfunding")")));
  EXPECT_FALSE(decodeJsonText<SenderDetails>(withFunding(R"("CARD")")));
  // rawValue gives the wire text of an enumerator, the same text decoding accepts.
  EXPECT_EQ(rawValue(Funding::account), "ACCOUNTFUNDING");
}

TEST(SenderDetails, EncodingGivesBackEveryPresentValue) {
  const char* full = R"({"requestId": "r1", "fields": [{"type": "PHONE", "id": "PHONE_NUMBER",
      "value": {"countryIso3Code": "MEX", "countryPhoneCode": 52, "number": "555"}}],
      "senderId": "s1", "senderType": "INDIVIDUAL", "firstName": "Ana", "lastName": "Ruiz",
      "companyName": "ACME", "kycStatus": "APPROVED", "customerId": "c1", "customerName": "Bank",
      "customerFundingSource": "ACCOUNTFUNDING"})";
  auto details = decodeJsonText<SenderDetails>(full);
  ASSERT_TRUE(details) << details.error().message();
  EXPECT_EQ(details->requestId, "r1");  // a key like any other here
  // Re-encoding and decoding again must give back the full input, the nested phone value included.
  auto again = decodeJsonText<SenderDetails>(*platform::encodeJsonText(*details));
  ASSERT_TRUE(again);
  EXPECT_EQ(*platform::encodeJson(*again), nlohmann::json::parse(full));
}

TEST(SenderDetails, DisplayTexts) {
  const auto text = [](std::string id, std::string value) {
    return AdditionalField{"TEXT", std::move(id), std::nullopt, DynamicFieldValue::string(std::move(value)), std::nullopt};
  };
  SenderDetails sender;
  // With no names set, fullName still joins the two parts with a space, giving a lone space.
  EXPECT_EQ(sender.fullName(), " ");
  EXPECT_EQ(sender.addressText(), std::nullopt);
  EXPECT_EQ(sender.phoneNumber(), std::nullopt);
  sender.firstName = "Ana";
  EXPECT_EQ(sender.fullName(), "Ana ");
  sender.lastName = "Ruiz";
  EXPECT_EQ(sender.fullName(), "Ana Ruiz");

  sender.fields = {text("ADDRESS_CITY", "C"), text("ADDRESS_STATE", "S"), text("ADDRESS_ZIP", "Z")};
  EXPECT_EQ(sender.addressText(), std::nullopt);  // no first line, no address
  // The parts are joined as line one, newline, city, comma and space, state, newline, zip. The
  // missing state leaves an empty slot and the later ADDRESS_LINE_1 is ignored, giving "L\nC,
  // \nZ".
  sender.fields = {text("ADDRESS_LINE_1", "L"), text("ADDRESS_CITY", "C"), text("ADDRESS_ZIP", "Z"),
                   text("ADDRESS_LINE_1", "later")};
  EXPECT_EQ(sender.addressText(), "L\nC, \nZ");
  // An empty first line still counts as present, so only the separators appear.
  sender.fields = {text("ADDRESS_LINE_1", "")};
  EXPECT_EQ(sender.addressText(), "\n, \n");

  sender.fields = {{"PHONE", "PHONE_NUMBER", std::nullopt, DynamicFieldValue::phoneNumber({"MEX", 52, "555"}), std::nullopt}};
  // The phone value is written as a plus sign, the country code, a space and the number.
  EXPECT_EQ(sender.phoneNumber(), "+52 555");
}

}  // namespace
}  // namespace tivaro
