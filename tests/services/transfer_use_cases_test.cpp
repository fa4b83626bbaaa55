/*
 * Tests the transfer use cases over a real TransferRepository whose ScriptedService returns the
 * body each test sets. The first test sends several field-set bodies through
 * FetchTransferFieldsUseCase. It checks that the first set of each known kind is picked with its
 * hidden optional field dropped, that allFields keeps every set in the order received with that
 * field still in it, and that the request URL is right. The second test shows that
 * CancelTransferUseCase reads the sender id on each call. ConfigurationScope resets the shared
 * configuration around each test.
 */
#include "services/transfer_use_cases.hpp"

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

// A set whose hidden optional field the display filter drops.
std::string set(const std::string& id, const std::string& keptField) {
  // Each set has the given required field plus a HIDDEN optional field with visibility
  // HIDE_AND_OPTIONAL. For example, set("CASH_PICKUP_FIELDS", "PAYER") is expected to read
  // "CASH_PICKUP_FIELDS: PAYER" when picked, but "CASH_PICKUP_FIELDS: PAYER HIDDEN" in allFields.
  return R"({"fieldSetId": ")" + id + R"(", "fields": [
      {"fieldId": ")" + keptField + R"(", "isRequired": true},
      {"fieldId": "HIDDEN", "isRequired": false, "visibility": "HIDE_AND_OPTIONAL"}]})";
}

// "ID: FIELD FIELD", or "-" for an absent set.
std::string describe(const std::optional<FieldSets>& fieldSet) {
  // An absent set becomes "-", so a case expects "-" wherever the answer has no set of that kind.
  if (!fieldSet) return "-";
  std::string line = fieldSet->fieldSetId + ":";
  // A set without a fields list counts as empty and gives just "ID:", with no trailing space.
  for (const auto& field : fieldSet->fields.value_or(std::vector<RecipientFields>{})) line += " " + field.fieldId;
  return line;
}

// Members are built in declaration order, so the configuration is reset before the service and
// repository exist, and it is reset again after they are destroyed.
class TransferUseCases : public ::testing::Test {
 protected:
  testing::ConfigurationScope configuration;
  std::shared_ptr<ScriptedService> service = std::make_shared<ScriptedService>();
  // The repository is held through its protocol type because the use cases take it in that form.
  std::shared_ptr<TransferRepositoryProtocol> repository = std::make_shared<TransferRepository>(service);
};

// Each case checks the picked transfer set, the picked cash-pickup set and the full list, in that
// order.
TEST_F(TransferUseCases, TransferFieldsPickTheFirstSetOfEachKindAndKeepAllSetsAsReceived) {
  struct Case {
    const char* name;
    std::string sets;
    std::string transfer;
    std::string cashPickup;
    std::vector<std::string> all;
  };
  // "two transfer sets" shows that the first set of a kind wins, "both kinds among others" shows
  // that an unknown kind (OTHER) is kept only in allFields, and "no sets" gives both picks absent
  // and an empty list.
  const std::vector<Case> cases = {
      {"only cash pickup", set("CASH_PICKUP_FIELDS", "PAYER"), "-", "CASH_PICKUP_FIELDS: PAYER",
       {"CASH_PICKUP_FIELDS: PAYER HIDDEN"}},
      {"two transfer sets", set("TRANSFER_FIELDS", "PURPOSE") + "," + set("TRANSFER_FIELDS", "SOURCE_OF_FUNDS"),
       "TRANSFER_FIELDS: PURPOSE", "-",
       {"TRANSFER_FIELDS: PURPOSE HIDDEN", "TRANSFER_FIELDS: SOURCE_OF_FUNDS HIDDEN"}},
      {"both kinds among others", set("OTHER", "X") + "," + set("CASH_PICKUP_FIELDS", "PAYER") + "," +
                                      set("TRANSFER_FIELDS", "PURPOSE"),
       "TRANSFER_FIELDS: PURPOSE", "CASH_PICKUP_FIELDS: PAYER",
       {"OTHER: X HIDDEN", "CASH_PICKUP_FIELDS: PAYER HIDDEN", "TRANSFER_FIELDS: PURPOSE HIDDEN"}},
      {"no sets", "", "-", "-", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // An empty case gives {"fieldSets": []}, which must still yield a value with nothing picked.
    const std::string body = R"({"fieldSets": [)" + c.sets + "]}";
    // The body is captured by value, so the answer does not depend on the loop variable after this
    // iteration.
    service->answer = [body](const ScriptedService::Sent&) { return ScriptedService::Answer(body); };
    std::optional<TransferFields> fields;
    // The scripted service answers at once, so `fields` is filled before sink returns; the
    // subscription is kept until the end of the iteration.
    auto subscription = FetchTransferFieldsUseCase(repository).execute("MEX", "MXN", "CASH_PICKUP").sink(
        [&](TransferFields f) { fields = std::move(f); });
    // ASSERT stops this case before `fields` would be dereferenced empty.
    ASSERT_TRUE(fields);
    EXPECT_EQ(describe(fields->transfer), c.transfer);
    EXPECT_EQ(describe(fields->cashPickup), c.cashPickup);
    std::vector<std::string> all;
    for (const auto& s : fields->allFields) all.push_back(describe(s));
    EXPECT_EQ(all, c.all);
  }
  // Only the last request is checked because every case calls with the same arguments.
  // recipientType=PERSON is added even though execute takes no recipient type.
  EXPECT_EQ(service->sent().back().url,
            apiBaseURL() + "/v1/transfer-fields?dstCountryIso3Code=MEX&dstCurrencyIso3Code=MXN"
                           "&transferMethod=CASH_PICKUP&recipientType=PERSON");
}

// One CancelTransferUseCase object is used for both calls, so any change in the body must come
// from reading the configuration per call.
TEST_F(TransferUseCases, CancellingSendsTheSenderIdLoadedAtTheTimeOfTheCall) {
  // A network failure is enough here, because only the bodies that were sent are checked.
  service->answer = [](const ScriptedService::Sent&) { return ScriptedService::Answer(APIFailure::networkError()); };
  CancelTransferUseCase cancel(repository);

  // An empty handler is passed; the subscription is still kept so the request goes out.
  auto before = cancel.execute("t-1").sink({});
  configuration->setSenderId("snd-42");
  auto after = cancel.execute("t-1").sink({});

  const auto sent = service->sent();
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0].url, apiBaseURL() + "/v1/transfers/t-1/cancel");
  EXPECT_EQ(sent[0].method, HTTPMethod::POST);
  // Before setSenderId, the reset configuration gives an empty sender id. The cancellation reason
  // is NO_RCV_LOC in both requests.
  EXPECT_EQ(sent[0].body, R"({"cancellationReason":"NO_RCV_LOC","senderId":""})");
  EXPECT_EQ(sent[1].body, R"({"cancellationReason":"NO_RCV_LOC","senderId":"snd-42"})");
}

}  // namespace
}  // namespace tivaro
