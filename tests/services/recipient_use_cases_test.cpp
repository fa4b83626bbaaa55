/*
 * Tests the recipient use cases over a ScriptedService that answers every request with one fixed
 * body. The recipient and account field use cases must keep every field set in order and drop
 * hidden optional fields unless another field's options source refers to them. The wallet provider
 * use case must read its options from the first provider field found. valueOf reads whatever a
 * publisher delivers synchronously while subscribed.
 */
#include "services/recipient_use_cases.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "services/api_base_url.hpp"
#include "support/configuration_scope.hpp"
#include "support/scripted_service.hpp"

namespace tivaro {
namespace {

using testing::ScriptedService;

// Two sets with a hidden optional field each (dropped by the display filter), a field another
// field's options source depends on (kept), and a set without a fields list.
constexpr const char* kSchema = R"({"fieldSets": [
  {"fieldSetId": "RECIPIENT", "fields": [
    {"fieldId": "FIRST_NAME", "isRequired": true},
    {"fieldId": "NICKNAME", "isRequired": false, "visibility": "HIDE_AND_OPTIONAL"},
    {"fieldId": "STATE", "isRequired": false, "visibility": "HIDE_AND_OPTIONAL"},
    {"fieldId": "CITY", "isRequired": true, "optionsSource": "/v1/options/cities?state={STATE}"}]},
  {"fieldSetId": "ADDRESS", "fields": [
    {"fieldId": "LINE_2", "isRequired": false, "visibility": "HIDE_AND_OPTIONAL"},
    {"fieldId": "LINE_3", "isRequired": false, "visibility": "SHOW_AND_OPTIONAL"}]},
  {"fieldSetId": "EMPTY"}]})";

// "SET: FIELD FIELD", "SET: (no list)"
std::vector<std::string> describeRecipients(const std::vector<FieldSets>& sets) {
  std::vector<std::string> out;
  for (const auto& set : sets) {
    std::string line = set.fieldSetId + ":";
    // A set with no fields list is reported as "(no list)" rather than as an empty set.
    if (!set.fields) line += " (no list)";
    for (const auto& field : set.fields.value_or(std::vector<RecipientFields>{})) line += " " + field.fieldId;
    out.push_back(line);
  }
  return out;
}

// Returns nullopt if the publisher delivers nothing before sink returns; the subscription ends
// when the function returns.
template <class T>
std::optional<T> valueOf(const APIPublisher<T>& publisher) {
  std::optional<T> value;
  auto subscription = publisher.sink([&](T v) { value = std::move(v); });
  return value;
}

class RecipientUseCases : public ::testing::Test {
 protected:
  void answerAll(std::string body) {
    // Every request gets the same body, so the recipient and account field use cases both parse
    // this schema.
    service->answer = [body](const ScriptedService::Sent&) { return ScriptedService::Answer(body); };
  }

  testing::ConfigurationScope configuration;
  std::shared_ptr<ScriptedService> service = std::make_shared<ScriptedService>();
  std::shared_ptr<RecipientRepositoryProtocol> repository = std::make_shared<RecipientRepository>(service);
};

TEST_F(RecipientUseCases, FieldSchemasKeepEverySetInOrderWithItsDisplayedFields) {
  answerAll(kSchema);
  // NICKNAME and LINE_2 are hidden optional and dropped; STATE is hidden too but kept because
  // CITY's options source contains {STATE}; LINE_3 is shown optional; EMPTY keeps its missing
  // list.
  const std::vector<std::string> expected = {"RECIPIENT: FIRST_NAME STATE CITY", "ADDRESS: LINE_3", "EMPTY: (no list)"};

  const auto recipientSets = valueOf(FetchRecipientFieldsUseCase(repository).execute("MEX", "MXN", "CASH_PICKUP"));
  ASSERT_TRUE(recipientSets);
  EXPECT_EQ(describeRecipients(*recipientSets), expected);

  const auto accountSets = valueOf(FetchRecipientAccountFieldsUseCase(repository).execute("MEX", "MXN", "CASH_PICKUP"));
  ASSERT_TRUE(accountSets);
  EXPECT_EQ(describeRecipients(*accountSets), expected);
  // The second request sent was the account fields query, under the configured API base URL.
  EXPECT_TRUE(service->sent()[1].url.starts_with(apiBaseURL() + "/v1/recipient-account-fields?"));
}

TEST_F(RecipientUseCases, WalletProvidersComeFromTheFirstProviderFieldOfAnySet) {
  struct Case {
    const char* name;
    std::string schema;
    std::vector<std::string> providers;  // "id=name"
  };
  // In the first case the first provider field wins even though it is hidden optional, the second
  // one (GCASH) is ignored, and an unknown code gets an empty brand name.
  const std::vector<Case> cases = {
      {"codes with and without a brand, in option order, from the second set",
       R"({"fieldSets": [
           {"fieldSetId": "ACCOUNT", "fields": [{"fieldId": "PHONE", "isRequired": true}]},
           {"fieldSetId": "WALLET", "fields": [
             {"fieldId": "MOBILE_WALLET_PROVIDER", "isRequired": false, "visibility": "HIDE_AND_OPTIONAL",
              "options": [{"id": "PH010198", "name": "g"}, {"id": "ZZ_UNKNOWN", "name": "Unknown wallet"},
                          {"id": "PH010197", "name": "m"}]},
             {"fieldId": "MOBILE_WALLET_PROVIDER", "isRequired": true, "options": [{"id": "GCASH", "name": "x"}]}]}]})",
       {"PH010198=" + MobileWalletProvider::brandName("PH010198"), "ZZ_UNKNOWN=",
        "PH010197=" + MobileWalletProvider::brandName("PH010197")}},
      {"provider field without options", R"({"fieldSets": [{"fieldSetId": "W", "fields": [
           {"fieldId": "MOBILE_WALLET_PROVIDER", "isRequired": true}]}]})",
       {}},
      {"no provider field", R"({"fieldSets": [{"fieldSetId": "W"}]})", {}},
  };
  // Guards the first case: if brandName did not know PH010198, the expectations would compare
  // empty names and prove nothing.
  ASSERT_FALSE(MobileWalletProvider::brandName("PH010198").empty());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    answerAll(c.schema);
    const auto providers = valueOf(FetchMobileWalletProvidersUseCase(repository).execute());
    ASSERT_TRUE(providers);
    std::vector<std::string> got;
    // Providers are compared as "id=name" in option order.
    for (const auto& p : *providers) got.push_back(p.id + "=" + p.name);
    EXPECT_EQ(got, c.providers);
  }
}

}  // namespace
}  // namespace tivaro
