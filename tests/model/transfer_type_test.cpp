/*
 * Checks how TransferType turns method codes into an id and a name, gives a label in the
 * configured language, compares and hashes, and matches search text. It then checks how wallet
 * provider codes get brand names and how providers are read from a recipient-fields schema.
 * Parsing, raw-value lookups and provider reading are each tried with both known and unknown
 * input.
 */
#include "model/transfer_type.hpp"

#include <gtest/gtest.h>

#include <unordered_set>

#include "model/get_recipient_fields.hpp"
#include "model/mobile_wallet_provider.hpp"
#include "platform/text/locale.hpp"
#include "support/configuration_scope.hpp"

namespace tivaro {
namespace {

using Id = TransferType::TransferId;
using Name = TransferType::TransferName;

TEST(TransferType, ParsesMethodCodesExactlyWithLabelsInTheSelectedLanguage) {
  testing::ConfigurationScope configuration;
  struct Case {
    const char* code;
    Id id;
    Name name;
    const char* english;
    const char* spanish;
  };
  // The last three rows show that parsing is exact. A lowercase code, an empty code or one with a
  // trailing space gives undefined, whose label is empty in both languages.
  const Case cases[] = {
      {"BANK_ACCOUNT", Id::bankTransfer, Name::bankTransfer, "Bank deposit", "Depósito bancario"},
      {"CASH_PICKUP", Id::cashPickup, Name::cashPickup, "Cash pickup", "Retiro en efectivo"},
      {"PUSH_TO_CARD", Id::pushToCard, Name::pushToCard, "Debit card deposit", "Depósito a tarjeta de débito"},
      {"MOBILE_WALLET", Id::mobileWallet, Name::mobileWallet, "Mobile wallet", "Billetera móvil"},
      {"bank_account", Id::undefined, Name::undefined, "", ""},
      {"", Id::undefined, Name::undefined, "", ""},
      {"BANK_ACCOUNT ", Id::undefined, Name::undefined, "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    const TransferType type(c.code);
    EXPECT_EQ(type.id, c.id);
    EXPECT_EQ(type.name, c.name);
    // The language is switched after the type is built, so label() reads the configuration on each
    // call rather than at construction.
    configuration->setIsSpanish(false);
    EXPECT_EQ(type.label(), c.english);
    configuration->setIsSpanish(true);
    EXPECT_EQ(type.label(), c.spanish);
  }
  // labelKey yields the localisation key for a known code and nullopt for an unknown one.
  EXPECT_EQ(TransferType("CASH_PICKUP").labelKey(), "tvk_cash_pickup_label");
  EXPECT_EQ(TransferType("x").labelKey(), std::nullopt);
}

TEST(TransferType, TextsOfIdsAndNames) {
  EXPECT_EQ(rawValue(Id::pushToCard), "PUSH_TO_CARD");
  // A name's raw value is its key, which need not echo the id: cashPickup's key ends in
  // cash_transfer.
  EXPECT_EQ(rawValue(Name::cashPickup), "tvk_transfer_type_cash_transfer");
  EXPECT_EQ(rawValue(Id::undefined), "");
  EXPECT_EQ(transferIdFromRawValue("MOBILE_WALLET"), Id::mobileWallet);
  // The undefined id's raw value is empty, so an empty text gives undefined. An unknown text such
  // as lowercase gives nullopt, which tells an absent method from an unreadable one.
  EXPECT_EQ(transferIdFromRawValue(""), Id::undefined);
  EXPECT_EQ(transferIdFromRawValue("mobile_wallet"), std::nullopt);
  EXPECT_EQ(transferNameFromRawValue("tvk_transfer_type_mobile_wallet"), Name::mobileWallet);
  // Id texts and name keys are separate: an id text is not accepted as a name key.
  EXPECT_EQ(transferNameFromRawValue("MOBILE_WALLET"), std::nullopt);
}

TEST(TransferType, EqualityAndHashingGoByIdAlone) {
  // a and b have different names but the same id, so they compare equal and the set keeps one. a
  // still differs from the bank-account type, even though a's name is bankTransfer.
  const TransferType a(Name::bankTransfer, Id::pushToCard);
  const TransferType b(Name::pushToCard, Id::pushToCard);
  EXPECT_EQ(a, b);
  EXPECT_NE(a, TransferType("BANK_ACCOUNT"));
  EXPECT_EQ(std::unordered_set<TransferType>({a, b}).size(), 1u);
}

TEST(TransferType, SearchesTheNameKeyNotItsTranslation) {
  testing::ConfigurationScope configuration;
  configuration->setIsSpanish(true);
  // Spanish is on and the locale is Mexican, yet matching works on the name keys. efectivo, which
  // is in the Spanish cash label, finds nothing, while transfer matches all four types, as keys
  // like tvk_transfer_type_cash_transfer contain it.
  platform::ScopedLocale locale("es_MX");
  const TransferType all[] = {TransferType("BANK_ACCOUNT"), TransferType("CASH_PICKUP"), TransferType("PUSH_TO_CARD"),
                              TransferType("MOBILE_WALLET")};
  auto found = [&](const char* query) {
    std::vector<Id> ids;
    for (const auto& type : all) {
      if (type.matches(query)) ids.push_back(type.id);
    }
    return ids;
  };
  EXPECT_EQ(found("cash"), std::vector<Id>{Id::cashPickup});
  EXPECT_EQ(found("mobile"), std::vector<Id>{Id::mobileWallet});
  EXPECT_EQ(found("transfer").size(), 4u);
  EXPECT_TRUE(found("efectivo").empty());
  // A default-built type matches nothing, not even a single letter.
  EXPECT_FALSE(TransferType().matches("t"));
}

TEST(MobileWalletProvider, BrandNamesAndKnownKeys) {
  struct Case {
    const char* code;
    const char* brand;
    bool known;
  };
  // brandName and isKnownWalletProviderKey are independent. A code can have a brand name without
  // being a known key, two codes for one brand can spell it differently, and a lowercase or empty
  // code gets an empty name and is unknown.
  const Case cases[] = {
      {"PH010198", "GCash", false},   {"GCASH", "Gcash", true},        {"GH22000004", "AirtelTipo", false},
      {"PAYMAYA", "Paymaya", true},   {"MTN_MOBILE_MONEY", "MTN Mobile Money", true},
      {"COINS", "Coins.ph", true},    {"ph010198", "", false},         {"", "", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(MobileWalletProvider::brandName(c.code), c.brand);
    EXPECT_EQ(isKnownWalletProviderKey(c.code), c.known);
  }
}

TEST(MobileWalletProvider, ProvidersComeFromTheFirstProviderFieldInOptionOrder) {
  // Set A has no fields and still decodes. Only the first MOBILE_WALLET_PROVIDER field counts, so
  // the option in the second one is ignored.
  const auto schema = platform::decodeJsonText<GetRecipientFields>(R"({"fieldSets": [
    {"fieldSetId": "A"},
    {"fieldSetId": "B", "fields": [
      {"fieldId": "PHONE_NUMBER", "isRequired": true},
      {"fieldId": "MOBILE_WALLET_PROVIDER", "isRequired": true,
       "options": [{"id": "GCASH", "name": "g"}, {"id": "ZZZ", "name": "z"}, {"id": "PH010197", "name": "m"}]},
      {"fieldId": "MOBILE_WALLET_PROVIDER", "isRequired": true, "options": [{"id": "COINS", "name": "c"}]}]}]})");
  ASSERT_TRUE(schema) << schema.error().message();
  const auto providers = mobileWalletProviders(*schema);
  // Options keep their order, and each name comes from brandName of the id, not from the option's
  // own name. So ZZZ gets an empty name, and the first name is not g.
  ASSERT_EQ(providers.size(), 3u);
  EXPECT_EQ(providers[0].id, "GCASH");
  EXPECT_EQ(providers[0].name, "Gcash");
  EXPECT_EQ(providers[1].name, "");
  EXPECT_EQ(providers[2].name, "Maya");
  // An empty schema yields no providers.
  EXPECT_TRUE(mobileWalletProviders(GetRecipientFields{}).empty());
}

}  // namespace
}  // namespace tivaro
