/*
 * Tests the JSON form of TransferRequest and RequestField, and the bridge that passes a transfer
 * submission to the host's delegate. toJSON writes compact JSON with eight fixed keys and adds the
 * optional keys only when they are set. RequestField::decode needs all five keys as strings.
 * SubmissionBridgeTest builds a Tivaro instance over a test scheduler and a recording logger, and
 * submitTransfer hands the request to the launched delegate. Each success or failure callback from
 * the host logs a postTransfers event and completes the caller.
 */
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <regex>
#include <string>
#include <vector>

#include "core/localization.hpp"
#include "core/sdk_version.hpp"
#include "platform/async/test_scheduler.hpp"
#include "sdk/tivaro_internals.hpp"
#include "support/configuration_scope.hpp"
#include "support/fake_host.hpp"
#include "support/recording_logger.hpp"
#include "support/resolver_scope.hpp"

namespace tivaro {
namespace {

using Json = nlohmann::json;
using Field = Tivaro::RequestField;

// Arguments in order are destination country, destination currency, source currency, transfer
// method, quote basis, amount, fee and recipient id, followed by four optionals that are left
// unset here.
std::shared_ptr<Tivaro::TransferRequest> minimalRequest() {
  return std::make_shared<Tivaro::TransferRequest>("MEX", "MXN", "USD", "BANK_ACCOUNT", "SEND_AMOUNT", 10050, 399,
                                                   "r/1", std::nullopt, std::nullopt, std::nullopt, std::nullopt);
}

// If toJSON gives nothing, the test fails and "null" is parsed instead, so the caller gets a null
// JSON value rather than an exception.
Json parsed(const Tivaro::TransferRequest& request) {
  auto text = request.toJSON();
  EXPECT_TRUE(text.has_value());
  return Json::parse(text.value_or("null"));
}

TEST(TransferRequestJSON, MinimalRequestWritesExactlyTheEightAlwaysPresentKeys) {
  const auto request = minimalRequest();
  const std::string text = request->toJSON().value();
  // The raw text is searched before parsing, because parsing would hide the escaped slash.
  EXPECT_NE(text.find(R"("r\/1")"), std::string::npos) << text;  // "/" written as "\/"
  EXPECT_EQ(text.find(' '), std::string::npos) << "compact";
  EXPECT_EQ(Json::parse(text), (Json{{"dstCountryIso3Code", "MEX"},
                                     {"dstCurrencyIso3Code", "MXN"},
                                     {"srcCurrencyIso3Code", "USD"},
                                     {"transferMethod", "BANK_ACCOUNT"},
                                     {"quoteBy", "SEND_AMOUNT"},
                                     {"amount", 10050},
                                     {"fee", 399},
                                     {"recipientId", "r/1"}}));
}

TEST(TransferRequestJSON, OptionalFieldsAppearOnlyWhenPresent) {
  Tivaro::TransferRequest request("GTM", "GTQ", "USD", "CASH_PICKUP", "RECEIVE_AMOUNT", -5, 0, "r2", "acc-1",
                                  std::vector<Field>{Field("F1", "Name", "TEXT", "v", "V"),
                                                     Field("F2", "Other", "SELECT", "", "")},
                                  "qh-7", std::nullopt);
  request.setSourceAccountId("src-9");
  const Json json = parsed(request);
  // The 8 fixed keys plus recipientAccountId, fields, quoteHistoryId and sourceAccountId make 12,
  // and the negative amount passes through unchanged.
  EXPECT_EQ(json.size(), 12u);
  EXPECT_EQ(json["amount"], -5);
  EXPECT_EQ(json["recipientAccountId"], "acc-1");
  EXPECT_EQ(json["quoteHistoryId"], "qh-7");
  EXPECT_EQ(json["sourceAccountId"], "src-9");
  EXPECT_EQ(json["fields"], Json::parse(R"([{"id":"F1","name":"Name","type":"TEXT","value":"v","displayText":"V"},
                                            {"id":"F2","name":"Other","type":"SELECT","value":"","displayText":""}])"));

  Tivaro::TransferRequest empty("GTM", "GTQ", "USD", "CASH_PICKUP", "SEND_AMOUNT", 1, 0, "r2", std::nullopt,
                                std::vector<Field>{}, std::nullopt, std::nullopt);
  // An empty fields vector still writes the key as an empty array; only an absent vector drops it.
  EXPECT_EQ(parsed(empty)["fields"], Json::array());
  // Clearing the source account through the setter removes its key again.
  request.setSourceAccountId(std::nullopt);
  EXPECT_FALSE(parsed(request).contains("sourceAccountId"));
}

TEST(RequestFieldJSON, DecodingNeedsAllFiveTexts) {
  const Json complete = {{"id", "F"}, {"name", "N"}, {"type", "T"}, {"value", "a/b"}, {"displayText", "D"}};
  auto field = Field::decode(complete);
  ASSERT_TRUE(field.has_value());
  EXPECT_EQ(*field, Field("F", "N", "T", "a/b", "D"));
  Json encoded = Json::object();
  // Encoding the decoded field must give back the complete object unchanged.
  field->encode(encoded);
  EXPECT_EQ(encoded, complete);

  // A missing key, a null and a value of another type each fail, naming the key.
  struct Case {
    std::string key;
    std::optional<Json> value;  // absent: the key is removed
  };
  for (const auto& c : {Case{"displayText", std::nullopt}, Case{"type", Json()}, Case{"value", Json(5)},
                        Case{"id", Json::array()}, Case{"name", Json(false)}}) {
    Json broken = complete;
    if (c.value) {
      broken[c.key] = *c.value;
    } else {
      broken.erase(c.key);
    }
    // decode writes its reason here, and that reason must name the bad key.
    std::string error;
    EXPECT_FALSE(Field::decode(broken, &error).has_value()) << c.key;
    EXPECT_NE(error.find(c.key), std::string::npos) << error;
  }
}

class SubmissionBridgeTest : public ::testing::Test {
 protected:
  // Appends every completion to results, so a test can count how often the bridge completes.
  void submit() {
    TivaroInternals::submitTransfer(*tivaro, request,
                                    [this](TransferSubmission result) { results.push_back(std::move(result)); });
  }

  // "<message> (XXXXXXXX) (<version>)"
  static std::regex suffixed(const std::string& message) {
    // Matches the whole message: the text, a space, eight digits or capitals in brackets, a space,
    // then the SDK version in brackets.
    return std::regex(literal(message) + " \\([0-9A-Z]{8}\\) \\(" + literal(sdkVersion()) + "\\)");
  }
  static std::string literal(const std::string& text) {
    // Escapes regex metacharacters so the text matches literally; for example "1.2" becomes
    // "1\.2".
    return std::regex_replace(text, std::regex(R"([.^$|()\[\]{}*+?\\])"), R"(\$&)");
  }

  testing::ConfigurationScope config;
  testing::ResolverScope resolverScope;
  platform::TestScheduler scheduler;
  std::shared_ptr<testing::RecordingLogger> logger = std::make_shared<testing::RecordingLogger>();
  // The instance logs to logger and schedules its work on the test scheduler.
  std::unique_ptr<Tivaro> tivaro = TivaroInternals::make({.logger = logger, .mainScheduler = &scheduler});
  std::shared_ptr<testing::FakeDelegate> delegate = std::make_shared<testing::FakeDelegate>();
  std::shared_ptr<Tivaro::TransferRequest> request = minimalRequest();
  std::vector<TransferSubmission> results;
};

TEST_F(SubmissionBridgeTest, HostSuccessLogsTheIdAndCompletesWithIt) {
  // launch installs the delegate that submit will call.
  tivaro->launch(std::make_shared<testing::FakeNavigation>(), delegate);
  submit();
  ASSERT_EQ(delegate->submissions.size(), 1u);
  EXPECT_EQ(delegate->submissions[0].request, request);
  // Nothing completes until the host answers.
  EXPECT_TRUE(results.empty()) << "waits for the host";

  delegate->submissions[0].success("T-9/1");
  ASSERT_EQ(results.size(), 1u);
  EXPECT_EQ(results[0].value(), "T-9/1");
  EXPECT_EQ(logger->events().back().operation, EventOperation::postTransfers);
  EXPECT_EQ(logger->events().back().outcome, EventOutcome::success("id: T-9/1"));

  delegate->submissions[0].success("T-9/1");  // each call repeats event and completion
  EXPECT_EQ(results.size(), 2u);
  // Only the two host successes logged, so launch and submit add no event of their own.
  EXPECT_EQ(logger->events().size(), 2u);
}

TEST_F(SubmissionBridgeTest, HostFailureKeepsTheCodeAndDecoratesTheMessage) {
  tivaro->launch(std::make_shared<testing::FakeNavigation>(), delegate);
  submit();
  delegate->submissions[0].failure("Rate moved", "QuoteAmountChanged");

  ASSERT_EQ(results.size(), 1u);
  ASSERT_FALSE(results[0].hasValue());
  const APIFailure failure = results[0].error();
  // The caller sees the decorated message, while the logged failure below keeps the raw message
  // and code.
  EXPECT_TRUE(std::regex_match(failure.error.message, suffixed("Rate moved"))) << failure.error.message;
  EXPECT_EQ(failure.error.code, "QuoteAmountChanged");
  EXPECT_EQ(failure.error.description, std::nullopt);
  EXPECT_EQ(failure.error.fieldId, std::nullopt);
  // The failure carries no request.
  EXPECT_EQ(failure.request, std::nullopt);
  EXPECT_EQ(logger->events(),
            (std::vector<testing::RecordingLogger::Event>{
                {EventOperation::postTransfers, EventOutcome::failure("code: QuoteAmountChanged, message: Rate moved"),
                 std::nullopt}}));

  delegate->submissions[0].failure("Rate moved", "QuoteAmountChanged");
  ASSERT_EQ(results.size(), 2u);
  // The bracketed code changes from call to call, so two failures with the same text give
  // different messages.
  EXPECT_NE(results[1].error().error.message, failure.error.message) << "a new reference each time";
}

TEST_F(SubmissionBridgeTest, WithoutDelegateFailsAtOnceWithTheGenericMessage) {
  // Without launch there is no delegate, so the bridge fails at once without waiting.
  submit();
  ASSERT_EQ(results.size(), 1u);
  ASSERT_FALSE(results[0].hasValue());
  const APIError& error = results[0].error().error;
  EXPECT_TRUE(std::regex_match(error.message, suffixed(localizedString("tvk_error_api_message")))) << error.message;
  // This fallback failure has no code.
  EXPECT_EQ(error.code, std::nullopt);
  EXPECT_EQ(results[0].error().request, std::nullopt);
  ASSERT_EQ(logger->events().size(), 1u);
  EXPECT_EQ(logger->events()[0].operation, EventOperation::postTransfers);
  // Unlike a host failure, the logged text here is the full decorated message.
  EXPECT_EQ(logger->events()[0].outcome, EventOutcome::failure(error.message));
}

}  // namespace
}  // namespace tivaro
