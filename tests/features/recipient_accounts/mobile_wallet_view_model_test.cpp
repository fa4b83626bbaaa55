/*
 * Tests of the mobile wallet view model, driven through a scripted request service and a container
 * session whose host clock is advanced by zero to run queued work. The fixture seeds a Philippine
 * wallet flow, sets its last step and only then builds the view model. Its helpers load the
 * schema, find the phone and provider values among the form fields by dynamic cast, fill them as a
 * sender would, and read back the requests sent and the events logged. Each test follows the same
 * order: loadFields, settle, answer the schema GET, settle. It then acts through continueTapped,
 * confirmPhoneChange or cancelPhoneChange and checks the state, the flow and the requests.
 */
#include "features/recipient_accounts/mobile_wallet/mobile_wallet_view_model.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "forms/values/country_calling_code_value.hpp"
#include "forms/values/field_value.hpp"
#include "support/container_session.hpp"
#include "support/flow_fixtures.hpp"
#include "support/recording_logger.hpp"

namespace tivaro {
namespace {

using namespace platform;
using testing::PostedEvent;
using PhoneValue = FieldValue<CountryCallingCodeValue>;
using ProviderValue = PickerFieldValue<OptionsSet>;

// The schema target the view model sends for the seeded flow; answers and pending checks give a
// method and a target, so this string has to equal the sent target character for character.
constexpr const char* kSchemaPath =
    "/v1/recipient-account-fields?dstCountryIso3Code=PHL&dstCurrencyIso3Code=PHP&transferMethod=MOBILE_WALLET"
    "&recipientType=PERSON";
// Accounts target for recipient R-1: a POST here creates an account, and a PUT to this path plus
// "/" and the account id updates one, as the tests below expect.
constexpr const char* kAccountsPath = "/v1/recipients/R-1/accounts";

// Required provider dropdown with two options; the view model moves it to the front of the form
// whatever its place in the schema.
nlohmann::json providerField() {
  return {{"fieldId", "MOBILE_WALLET_PROVIDER"},
          {"name", "Wallet provider"},
          {"fieldType", "DROPDOWN"},
          {"isRequired", true},
          {"options", {{{"id", "GCASH"}, {"name", "Gcash"}}, {{"id", "PAYMAYA"}, {"name", "PayMaya"}}}}};
}
// Required phone field whose minLength of 7 is what makes the number "12" fail validation in the
// confirmation test.
nlohmann::json phoneField() {
  return {{"fieldId", "PHONE_NUMBER"}, {"name", "Phone number"}, {"fieldType", "PHONE_NUMBER"},
          {"isRequired", true},        {"minLength", 7},         {"maxLength", 15}};
}
// Optional text field, listed first in the first test to show that only the provider is moved
// ahead and the rest keep schema order.
nlohmann::json noteField() {
  return {{"fieldId", "NOTE"}, {"name", "Note"}, {"fieldType", "TEXT"}, {"isRequired", false},
          {"visibility", "SHOW_AND_OPTIONAL"}};
}

// Wraps the given fields in one field set and dumps it as the body of a schema answer.
std::string schema(std::vector<nlohmann::json> fields) {
  return nlohmann::json{{"fieldSets", {{{"fieldSetId", "WALLET"}, {"fieldSetName", "Mobile wallet"}, {"fields", fields}}}}}
      .dump();
}

// Body of an account answer; with no id the recipientAccountId key is left out entirely, so the
// parsed account has no id at all.
std::string accountJson(std::optional<std::string> id) {
  nlohmann::json account{{"transferMethod", "MOBILE_WALLET"}, {"dstCountryIso3Code", "PHL"},
                         {"fields", nlohmann::json::array()}};
  if (id) account["recipientAccountId"] = *id;
  return account.dump();
}

// Builds an account as the flow or the state would hold it: the provider, when given, becomes a
// DROPDOWN field with a string value, and the id defaults to "ACC-1" but may be passed as nullopt
// or as an empty string.
RecipientAccount walletAccount(std::optional<std::string> provider, std::optional<std::string> id = "ACC-1") {
  RecipientAccount account;
  account.recipientAccountId = std::move(id);
  account.transferMethod = "MOBILE_WALLET";
  account.dstCountryIso3Code = "PHL";
  if (provider) {
    account.fields.push_back(AdditionalField{"DROPDOWN", "MOBILE_WALLET_PROVIDER", std::nullopt,
                                             DynamicFieldValue::string(*provider), std::nullopt});
  }
  return account;
}

class MobileWalletViewModelTest : public ::testing::Test {
 protected:
  // The flow is seeded and its last step set before the view model is constructed; the settle then
  // runs whatever the construction queued.
  MobileWalletViewModelTest() {
    flow = Inject<TivaroFlowState>().wrappedValue();
    testing::seedDeliveryFlow(*flow, testing::philippineWalletChoice());
    flow->lastStep = StateStep::mobileWallet();
    vm = std::make_shared<MobileWalletViewModel>();
    settle();
  }

  testing::ScriptedRequestable& requests() { return *session.services.requests; }
  // Advancing by zero runs the work that is due now without moving the clock.
  void settle() { session.host.advance(Duration::zero()); }
  MobileWalletViewModel::State& state() { return *vm->state; }

  // Loads the form with the schema's answer.
  void load(std::vector<nlohmann::json> fields = {phoneField(), providerField()}) {
    // The first settle lets the GET go out, so the answer below finds a sent request to reply to.
    vm->loadFields();
    settle();
    requests().answer(HTTPMethod::GET, kSchemaPath, schema(std::move(fields)));
    settle();
  }
  std::vector<std::string> ids() {
    std::vector<std::string> out;
    // Field ids in form order, e.g. provider, note, phone after the view model reorders them.
    for (const auto& v : state().fields.get()) out.push_back(v->fieldReadonlyData().id());
    return out;
  }
  // Returns the first field whose value is a phone value, or null when the form has none.
  std::shared_ptr<PhoneValue> phone() {
    for (const auto& v : state().fields.get()) {
      if (auto p = std::dynamic_pointer_cast<PhoneValue>(v)) return p;
    }
    return nullptr;
  }
  // Returns the first field holding a picker of options, or null when the form has none.
  std::shared_ptr<ProviderValue> provider() {
    for (const auto& v : state().fields.get()) {
      if (auto p = std::dynamic_pointer_cast<ProviderValue>(v)) return p;
    }
    return nullptr;
  }
  // Fills the form as a sender would: a provider and a number under the form country's code.
  void fill(const std::string& number, const std::string& callingCode = "63") {
    provider()->setValue(OptionsSet{std::nullopt, "GCASH", "Gcash"});
    // Only the calling code is taken from the argument; the country stays Philippines and PHL, so
    // passing "1" changes just the prefix.
    phone()->value()->setCountryCallingCode(CountryCallingCode{"Philippines", "PHL", callingCode});
    phone()->value()->setPhoneNumber(number);
  }
  std::vector<std::string> sent() {
    std::vector<std::string> out;
    // Each entry reads as method and target, e.g. "GET " followed by the schema path.
    for (const auto& r : requests().sent()) out.push_back(std::string(methodText(r.method)) + " " + r.target);
    return out;
  }
  // Each PostedEvent holds an endpoint, details and a request id; successes carry "Unavailable" as
  // the id, failures the failure's id or an empty string.
  std::vector<PostedEvent> events() const { return session.services.logger->postedEvents(); }

  testing::ContainerSession session;
  std::shared_ptr<TivaroFlowState> flow;
  std::shared_ptr<MobileWalletViewModel> vm;
};

TEST_F(MobileWalletViewModelTest, LoadsTheWalletSchemaOfTheCorridorProviderFirst) {
  vm->loadFields();
  // Loading is raised synchronously by loadFields, before any settle, and the country is already
  // taken from the flow.
  EXPECT_TRUE(state().isLoading.get());
  ASSERT_TRUE(state().country.has_value());
  EXPECT_EQ(state().country->iso3Code, "PHL");
  settle();
  // Exactly one request: the schema GET for the seeded corridor.
  EXPECT_EQ(sent(), std::vector<std::string>{std::string("GET ") + kSchemaPath});
  requests().answer(HTTPMethod::GET, kSchemaPath, schema({noteField(), phoneField(), providerField()}));
  settle();

  // The schema lists note, phone, provider; the provider is moved first and the other two keep
  // their order.
  EXPECT_EQ(ids(), (std::vector<std::string>{"MOBILE_WALLET_PROVIDER", "NOTE", "PHONE_NUMBER"}));
  EXPECT_FALSE(state().isLoading.get());
  EXPECT_TRUE(state().isButtonDisabled.get());  // nothing chosen, no number
  // No flow account: nothing is prefilled, even with the recipient's stored phone.
  EXPECT_FALSE(provider()->value().has_value());
  EXPECT_EQ(phone()->value()->phoneNumber(), "");
  // A successful schema load logs one event whose details name the transfer method.
  EXPECT_EQ(events(), (std::vector<PostedEvent>{{"GET /recipient-account-fields", "transferMethod=MOBILE_WALLET", "Unavailable"}}));
}

TEST_F(MobileWalletViewModelTest, PrefillsFromTheStoredPhoneAndTheFlowAccount) {
  flow->recipientAccount = walletAccount("GCASH");
  load();
  ASSERT_TRUE(provider()->value().has_value());
  EXPECT_EQ(*provider()->value(), (OptionsSet{std::nullopt, "GCASH", "Gcash"}));
  const auto& number = *phone()->value();
  // The prefilled calling code has an empty country name, PHL and 63, with the number taken from
  // the seeded recipient's phone.
  EXPECT_EQ(number.countryCallingCode(), (CountryCallingCode{"", "PHL", "63"}));
  EXPECT_EQ(number.phoneNumber(), "9171234567");
  EXPECT_TRUE(number.didChange());  // set through the setter that marks the edit
  EXPECT_FALSE(state().isButtonDisabled.get());

  // A flow account without a provider leaves the dropdown empty (an empty choice would count as
  // filled and send an empty provider); the phone is still prefilled.
  flow->recipientAccount = walletAccount(std::nullopt);
  // Loading again rebuilds the form from the flow account as it is now.
  load();
  EXPECT_FALSE(provider()->value().has_value());
  EXPECT_EQ(phone()->value()->phoneNumber(), "9171234567");
  EXPECT_TRUE(state().isButtonDisabled.get());
}

TEST_F(MobileWalletViewModelTest, MissingFlowValuesOrAnEmptySchema) {
  // Without a quote, loadFields sends no request, clears loading and leaves continue disabled.
  flow->quote.reset();
  vm->loadFields();
  settle();
  EXPECT_TRUE(requests().sent().empty());
  EXPECT_FALSE(state().isLoading.get());
  EXPECT_TRUE(state().isButtonDisabled.get());

  // A quote carrying only the destination currency is enough to rebuild the same schema target.
  flow->quote = Quote{};
  flow->quote->destinationCurrencyISO3Code = "PHP";
  vm->loadFields();
  settle();
  // A field set with an empty fields array yields no form values.
  requests().answer(HTTPMethod::GET, kSchemaPath, R"({"fieldSets":[{"fieldSetId":"WALLET","fields":[]}]})");
  settle();
  EXPECT_TRUE(state().fields.get().empty());
  // With no fields nothing is left to fill, so continue is enabled.
  EXPECT_FALSE(state().isButtonDisabled.get());
}

TEST_F(MobileWalletViewModelTest, ContinueCreatesUnlessTheNumberChanged) {
  load();
  // The stored number under another calling code is no change: the account is created at once.
  fill("9171234567", "1");
  vm->continueTapped();
  EXPECT_FALSE(state().hasChangedPhoneSheet.get());
  EXPECT_TRUE(state().isLoading.get());
  settle();
  // Two requests: the schema GET from load and the account POST from continue.
  ASSERT_EQ(requests().sent().size(), 2u);
  const auto& post = requests().sent().back();
  EXPECT_EQ(post.target, kAccountsPath);
  // The provider field carries its schema name and the option's display name, and the phone value
  // carries the calling code as the number 1 set by fill, not the form country's 63.
  EXPECT_EQ(nlohmann::json::parse(*post.body),
            nlohmann::json::parse(R"({"dstCountryIso3Code":"PHL","dstCurrencyIso3Code":"PHP",
              "transferMethod":"MOBILE_WALLET","fields":[
              {"id":"MOBILE_WALLET_PROVIDER","type":"DROPDOWN","name":"Wallet provider","value":"GCASH","displayValue":"Gcash"},
              {"id":"PHONE_NUMBER","type":"PHONE_NUMBER",
               "value":{"countryIso3Code":"PHL","countryPhoneCode":1,"number":"9171234567"}}]})"));
  requests().answer(HTTPMethod::POST, kAccountsPath, accountJson("ACC-7"));
  settle();
  ASSERT_TRUE(state().createdAccount.has_value());
  // The created account is copied into the flow with the id from the answer.
  EXPECT_EQ(flow->recipientAccount->recipientAccountId, "ACC-7");
  // A successful save sets a next step.
  EXPECT_NE(vm->nextStep.get(), StateStep::undefined());
  EXPECT_FALSE(state().isLoading.get());
  EXPECT_EQ(events().back(),
            (PostedEvent{"POST /recipients/account", "transferMethod=MOBILE_WALLET;accountId=ACC-7", "Unavailable"}));

  // Another number opens the question and sends nothing; cancel closes it and sends nothing.
  phone()->value()->setPhoneNumber("9998887777");
  vm->continueTapped();
  EXPECT_TRUE(state().hasChangedPhoneSheet.get());
  vm->cancelPhoneChange();
  EXPECT_FALSE(state().hasChangedPhoneSheet.get());
  settle();
  // Still only the GET and the first POST: neither opening nor cancelling the sheet sends
  // anything.
  EXPECT_EQ(requests().sent().size(), 2u);
}

TEST_F(MobileWalletViewModelTest, ConfirmingAPhoneChangeValidatesThenUpdatesOrCreates) {
  load();
  fill("12");  // too short for the schema's 7
  vm->continueTapped();
  ASSERT_TRUE(state().hasChangedPhoneSheet.get());
  vm->confirmPhoneChange();
  settle();
  EXPECT_TRUE(state().hasChangedPhoneSheet.get());  // invalid: stays open, nothing sent
  // Only the schema GET has gone out; the invalid confirmation sent nothing.
  EXPECT_EQ(requests().sent().size(), 1u);
  // The confirmation ran validation, which left an error on the phone field.
  EXPECT_FALSE(phone()->validation().isNone());

  // Nothing saved here yet: a valid confirmation creates.
  phone()->value()->setPhoneNumber("9998887777");
  vm->confirmPhoneChange();
  // A valid confirmation closes the sheet at once, before the save request is even sent.
  EXPECT_FALSE(state().hasChangedPhoneSheet.get());
  settle();
  EXPECT_TRUE(requests().isPending(HTTPMethod::POST, kAccountsPath));
  requests().answer(HTTPMethod::POST, kAccountsPath, accountJson("ACC-7"));
  settle();

  // Saved here: a confirmed change updates that account.
  vm->nextStep = StateStep::undefined();
  phone()->value()->setPhoneNumber("9990001111");
  vm->continueTapped();
  vm->confirmPhoneChange();
  settle();
  // The update goes to the id the earlier POST answer returned, ACC-7, which the view model now
  // holds as the created account.
  EXPECT_TRUE(requests().isPending(HTTPMethod::PUT, std::string(kAccountsPath) + "/ACC-7"));
  requests().answer(HTTPMethod::PUT, std::string(kAccountsPath) + "/ACC-7", accountJson("ACC-7"));
  settle();
  EXPECT_EQ(events().back(), (PostedEvent{"PUT /recipients/account", "transferMethod=MOBILE_WALLET;accountId=ACC-7", "Unavailable"}));
  EXPECT_NE(vm->nextStep.get(), StateStep::undefined());
}

TEST_F(MobileWalletViewModelTest, AnAccountWithoutIdIsNeverUpdated) {
  load();
  fill("9171234567");
  vm->continueTapped();
  settle();
  // The create answer has no recipientAccountId, so the logged details end with "accountId=".
  requests().answer(HTTPMethod::POST, kAccountsPath, accountJson(std::nullopt));
  settle();
  EXPECT_EQ(events().back(), (PostedEvent{"POST /recipients/account", "transferMethod=MOBILE_WALLET;accountId=", "Unavailable"}));

  // Both an absent id and an empty id are tried; in each case the confirmed change keeps the sheet
  // open and sends nothing beyond the first two requests.
  for (const std::optional<std::string>& id : {std::optional<std::string>(), std::optional<std::string>("")}) {
    state().createdAccount = walletAccount("GCASH", id);
    phone()->value()->setPhoneNumber("9998887777");
    vm->continueTapped();
    vm->confirmPhoneChange();
    settle();
    EXPECT_TRUE(state().hasChangedPhoneSheet.get());
    EXPECT_EQ(requests().sent().size(), 2u);  // no PUT to ".../accounts/"
    // Cancelling closes the sheet so the next round opens it afresh.
    vm->cancelPhoneChange();
  }
}

TEST_F(MobileWalletViewModelTest, FailuresGoToTheStateAndAreLogged) {
  vm->loadFields();
  settle();
  requests().fail(HTTPMethod::GET, kSchemaPath,
                  APIFailure::failure(APIError{"Schema down", std::nullopt, std::nullopt, "E1"}, "rq-5"));
  settle();
  ASSERT_TRUE(state().error.get().has_value());
  EXPECT_EQ(state().error.get()->error.message, "Schema down");
  EXPECT_FALSE(vm->error.get().has_value());  // never the base's error
  EXPECT_FALSE(state().isLoading.get());
  // A failure logs its message as the details and the failure's request id, here "rq-5".
  EXPECT_EQ(events().back(), (PostedEvent{"GET /recipient-account-fields", "Schema down", "rq-5"}));

  // A failed load does not block a later load and save on the same view model.
  load();
  fill("9171234567");
  vm->continueTapped();
  settle();
  requests().fail(HTTPMethod::POST, kAccountsPath,
                  APIFailure::failure(APIError{"Rejected", std::nullopt, std::nullopt, "E2"}));
  settle();
  EXPECT_EQ(state().error.get()->error.message, "Rejected");
  EXPECT_FALSE(state().isLoading.get());
  EXPECT_FALSE(state().createdAccount.has_value());
  EXPECT_EQ(vm->nextStep.get(), StateStep::undefined());
  // A failure built without a request id logs an empty id.
  EXPECT_EQ(events().back(), (PostedEvent{"POST /recipients/account", "Rejected", ""}));
}

}  // namespace
}  // namespace tivaro
