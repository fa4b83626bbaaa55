/*
 * Exercises the bank account step's interactor, presenter and view model together against scripted
 * requests. It covers the field-schema load for the seeded corridor and which required dropdowns
 * are fetched from a source or presented inline. It also covers creating or updating an account
 * and the step that follows, reuse of a stored account, back and edit, and the error and log
 * output on failure. make() wires a real view model, presenter and interactor in that order and
 * settles once. Tests that need the exact presenter sequence swap in RecordingPresenter, which
 * turns each call into a string. load() answers the schema, so the schema request is always the
 * first one a load sends.
 */
#include "features/recipient_accounts/bank/recipient_bank_interactor.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "features/recipient_accounts/bank/recipient_bank_presenter.hpp"
#include "features/recipient_accounts/bank/recipient_bank_view_model.hpp"
#include "core/localization.hpp"
#include "forms/values/string_value.hpp"
#include "support/container_session.hpp"
#include "support/flow_fixtures.hpp"
#include "support/recording_logger.hpp"

namespace tivaro {
namespace {

using namespace platform;
using testing::PostedEvent;

// The query the interactor builds from the seeded corridor: GTM, GTQ, bank account and a person
// recipient.
constexpr const char* kSchemaPath =
    "/v1/recipient-account-fields?dstCountryIso3Code=GTM&dstCurrencyIso3Code=GTQ&transferMethod=BANK_ACCOUNT"
    "&recipientType=PERSON";
// The source URL as written in a schema; the scripted transport matches on its path and query
// alone, given in kBanksPath.
constexpr const char* kBanksURL = "https://options.example/banks?c=GTM";
constexpr const char* kBanksPath = "/banks?c=GTM";
constexpr const char* kAccountsPath = "/v1/recipients/R-1/accounts";

// ---- schema builders ----

nlohmann::json bankDropdown(const char* id, bool required, std::optional<std::string> source,
                        std::optional<nlohmann::json> options = std::nullopt) {
  // Only the keys the schema parser reads. An optional dropdown is additionally marked as shown
  // but optional.
  nlohmann::json field{{"fieldId", id}, {"name", id}, {"fieldType", "DROPDOWN"}, {"isRequired", required}};
  if (!required) field["visibility"] = "SHOW_AND_OPTIONAL";
  if (source) field["optionsSource"] = *source;
  if (options) field["options"] = *options;
  return field;
}

nlohmann::json text(const char* id) {
  // minLength 1 makes an empty value invalid, which the validation test relies on.
  return {{"fieldId", id}, {"name", id}, {"fieldType", "TEXT"}, {"isRequired", true}, {"minLength", 1}};
}

std::string schema(std::vector<nlohmann::json> fields) {
  // A single field set holding the given fields in order.
  return nlohmann::json{{"fieldSets", {{{"fieldSetId", "BANK"}, {"fieldSetName", "Bank account"}, {"fields", fields}}}}}
      .dump();
}

nlohmann::json option(const char* id, const char* name, std::optional<std::string> requestId = std::nullopt) {
  nlohmann::json o{{"id", id}, {"name", name}};
  // The requestId is set only when one is given; the banks fetch's posted event reports it in
  // place of a transport request id.
  if (requestId) o["requestId"] = *requestId;
  return o;
}

// With the defaults this is a bank account of GTM with an id, the only kind the reuse test expects
// to be reused.
RecipientAccount storedAccount(const char* method = "BANK_ACCOUNT", const char* country = "GTM") {
  RecipientAccount a;
  a.recipientAccountId = "ACC-9";
  a.transferMethod = method;
  a.dstCountryIso3Code = country;
  return a;
}

// The smallest account body a save answer needs: id, method, country and no fields.
std::string accountJson(const char* id) {
  return nlohmann::json{{"recipientAccountId", id}, {"transferMethod", "BANK_ACCOUNT"},
                        {"dstCountryIso3Code", "GTM"}, {"fields", nlohmann::json::array()}}
      .dump();
}

// The presenter calls in order, for the rules that decide what is presented.
class RecordingPresenter final : public RecipientBankPresentationLogic {
 public:
  void presentLoading() override { calls.push_back("loading"); }
  void hideLoading() override { calls.push_back("hideLoading"); }
  void presentError(const APIFailure& failure, bool reset) override {
    // The reset flag appears as a suffix only when it is true, so an error without reset reads
    // error:message.
    calls.push_back("error:" + failure.error.message + (reset ? ":reset" : ""));
  }
  void presentNextStep(StateStep step) override { calls.push_back("next:" + std::string(step.caseName())); }
  void presentFields(const std::vector<FieldSets>&, const Country&, const std::optional<FormValues>&) override {
    calls.push_back("fields");
  }
  void presentOptions(const FieldOptions& options) override {
    std::string call = "options:";
    // Each field id with its option count, e.g. TYPE(2); an empty map records just options:.
    for (const auto& [id, list] : options) call += id + "(" + std::to_string(list.size()) + ")";
    calls.push_back(call);
  }
  void presentEditing() override { calls.push_back("editing"); }
  void presentAccount(const std::optional<RecipientAccount>& account) override {
    // An account without an id records an empty name, and no account records none.
    calls.push_back("account:" + (account ? account->recipientAccountId.value_or("") : std::string("none")));
  }
  std::vector<std::string> calls;
};

class RecipientBankTest : public ::testing::Test {
 protected:
  RecipientBankTest() {
    // The injected flow state is shared with the interactor, so seeding it here sets the corridor,
    // quote and recipient it reads.
    flow = Inject<TivaroFlowState>().wrappedValue();
    testing::seedDeliveryFlow(*flow, {.countryName = "Guatemala", .country = "GTM", .currency = "GTQ"});
    flow->lastStep = StateStep::bank();
    make();
  }

  void make() {
    viewModel = std::make_shared<RecipientBankViewModel>();
    presenter = std::make_shared<RecipientBankPresenter>();
    presenter->viewModel = viewModel;
    interactor = std::make_shared<RecipientBankInteractor>();
    interactor->presenter = presenter;
    settle();  // the view model's first connection report, which clears its error
  }

  testing::ScriptedRequestable& requests() { return *session.services.requests; }
  // A zero advance runs whatever work the host has queued, including delivery of answered
  // requests.
  void settle() { session.host.advance(Duration::zero()); }
  std::vector<std::string> sent() {
    std::vector<std::string> out;
    // Rendered as a method and a target, such as a GET line, so whole request logs compare as
    // strings.
    for (const auto& r : requests().sent()) out.push_back(std::string(methodText(r.method)) + " " + r.target);
    return out;
  }
  // Loads the form and answers the schema.
  void load(const std::string& schemaJson, std::optional<FormValues> prefilled = std::nullopt) {
    interactor->loadFields(std::move(prefilled));
    settle();
    requests().answer(HTTPMethod::GET, kSchemaPath, schemaJson);
    settle();
  }
  std::shared_ptr<AnyValue> value(const std::string& id) {
    for (const auto& v : viewModel->fields.get()) {
      // Null when no field has that id; the helpers below cast and dereference the result, so
      // callers must name an existing field.
      if (v->fieldReadonlyData().id() == id) return v;
    }
    return nullptr;
  }
  std::vector<std::string> optionIds(const std::string& id) {
    std::vector<std::string> out;
    const auto v = value(id);
    // Only dropdowns carry options; other fields give an empty list.
    if (v && v->fieldReadonlyData().options()) {
      for (const auto& o : *v->fieldReadonlyData().options()) out.push_back(o.id);
    }
    return out;
  }
  // The posted event records.
  std::vector<PostedEvent> events() const { return session.services.logger->postedEvents(); }
  void fillForm() {
    // Ten digits satisfy the text field's minLength; the cast assumes BANK_ACCOUNT_NUMBER is a
    // StringValue.
    std::dynamic_pointer_cast<StringValue>(value("BANK_ACCOUNT_NUMBER"))->setValue("0123456789");
  }

  testing::ContainerSession session;
  std::shared_ptr<TivaroFlowState> flow;
  std::shared_ptr<RecipientBankViewModel> viewModel;
  std::shared_ptr<RecipientBankPresenter> presenter;
  std::shared_ptr<RecipientBankInteractor> interactor;
};

TEST_F(RecipientBankTest, WhichRequiredDropdownsAreFetchedOrPresented) {
  const auto inlineList = nlohmann::json::array({option("C", "Checking"), option("P", "Savings")});
  struct Row {
    const char* name;
    std::vector<nlohmann::json> fields;
    std::vector<std::string> fetched;
    std::vector<std::string> calls;  // after the schema's "fields" and "account:none"
  };
  // After the schema, an empty options: means nothing inline was presented. A fetch adds its own
  // loading before fields, and when a source is present the inline list is not presented. An empty
  // source behaves like no source.
  const Row rows[] = {
      {"required with a source fetches",
       {bankDropdown("BANK", true, kBanksURL)},
       {kBanksPath},
       {"options:", "loading", "fields", "account:none", "hideLoading"}},
      {"required inline is presented",
       {bankDropdown("TYPE", true, std::nullopt, inlineList)},
       {},
       {"options:TYPE(2)", "fields", "account:none", "hideLoading"}},
      {"both: fetched, the inline list not presented",
       {bankDropdown("BANK", true, kBanksURL, inlineList)},
       {kBanksPath},
       {"options:", "loading", "fields", "account:none", "hideLoading"}},
      {"not required never fetches",
       {bankDropdown("BANK", false, kBanksURL)},
       {},
       {"options:", "fields", "account:none", "hideLoading"}},
      {"an empty source without inline options does nothing",
       {bankDropdown("BANK", true, std::string())},
       {},
       {"options:", "fields", "account:none", "hideLoading"}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    auto recording = std::make_shared<RecordingPresenter>();
    // A fresh interactor per row keeps earlier rows' state out, and the recording presenter
    // replaces the real one, so the view model is untouched.
    interactor = std::make_shared<RecipientBankInteractor>();
    interactor->presenter = recording;
    const auto before = requests().sent().size();
    load(schema(row.fields));
    std::vector<std::string> fetched;
    // Index before is the schema request, so fetched holds only the dropdown fetches that followed
    // it.
    for (auto i = before + 1; i < requests().sent().size(); ++i) fetched.push_back(requests().sent()[i].target);
    EXPECT_EQ(fetched, row.fetched);
    ASSERT_FALSE(recording->calls.empty());
    // The first call is always the loading raised by loadFields itself.
    EXPECT_EQ(recording->calls.front(), "loading");
    EXPECT_EQ(std::vector<std::string>(recording->calls.begin() + 1, recording->calls.end()), row.calls);
    // Answering each fetch with an empty list leaves no request pending for the next row.
    for (const auto& target : row.fetched) requests().answer(HTTPMethod::GET, target, "[]");
    settle();
  }
}

TEST_F(RecipientBankTest, TwoSourcesRaiseAndLowerLoadingTwice) {
  auto recording = std::make_shared<RecordingPresenter>();
  interactor->presenter = recording;
  // The second source's path on the scripted transport is /b.
  load(schema({bankDropdown("BANK", true, kBanksURL), bankDropdown("BRANCH", true, std::string("https://options.example/b"))}));
  requests().answer(HTTPMethod::GET, "/b", nlohmann::json::array({option("B1", "Centro")}).dump());
  requests().fail(HTTPMethod::GET, kBanksPath, APIFailure::failure(APIError{"Unavailable", "", std::nullopt, std::nullopt}));
  settle();
  // The schema raises loading once and each source raises it once more, then fields and the
  // account are presented and the schema's loading is lowered. Each source answer lowers loading
  // once: the branch success presents its one option, and the bank failure presents its error
  // without reset.
  EXPECT_EQ(recording->calls,
            (std::vector<std::string>{"loading", "options:", "loading", "loading", "fields", "account:none",
                                      "hideLoading", "options:BRANCH(1)", "hideLoading", "error:Unavailable",
                                      "hideLoading"}));
}

TEST_F(RecipientBankTest, ASchemaLoadFetchesTheSourcedDropdownOnceAndShowsEachOptionOnce) {
  load(schema({bankDropdown("BANK", true, kBanksURL), text("BANK_ACCOUNT_NUMBER"),
               bankDropdown("BANK_ACCOUNT_TYPE", true, std::nullopt,
                        nlohmann::json::array({option("C", "Checking"), option("P", "Savings")})),
               bankDropdown("BRANCH", false, std::string("https://options.example/branches"))}));
  // Only the required sourced dropdown is fetched; the optional BRANCH source is never asked.
  EXPECT_EQ(sent(), (std::vector<std::string>{std::string("GET ") + kSchemaPath, std::string("GET ") + kBanksPath}));
  EXPECT_EQ(viewModel->country.get(), (Country{std::nullopt, "Guatemala", "GTM"}));
  // Inline options are already presented before the banks fetch is answered.
  EXPECT_EQ(optionIds("BANK_ACCOUNT_TYPE"), (std::vector<std::string>{"C", "P"}));

  // The third entry repeats BI, so the presented list keeps the first occurrence and reads BI,
  // BAM.
  requests().answer(HTTPMethod::GET, kBanksPath,
                    nlohmann::json::array({option("BI", "Banco Industrial", "opt-7"), option("BAM", "Agromercantil"),
                                           option("BI", "Banco Industrial", "opt-7")})
                        .dump());
  settle();
  EXPECT_FALSE(viewModel->isLoading.get());
  EXPECT_EQ(optionIds("BANK"), (std::vector<std::string>{"BI", "BAM"}));
  EXPECT_EQ(optionIds("BANK_ACCOUNT_TYPE"), (std::vector<std::string>{"C", "P"}));
  // The schema load logs the corridor codes, and Unavailable stands where no request id was given.
  // The banks fetch logs its transfer type and source URL with the options' requestId, opt-7.
  EXPECT_EQ(events(), (std::vector<PostedEvent>{
                          {"GET /recipient-account-fields", "CurrencyISOCode=GTQ;CountryISOCode=GTM", "Unavailable"},
                          {"GET /dynamic", std::string("transferType=BANK_ACCOUNT;url=") + kBanksURL, "opt-7"},
                      }));
}

TEST_F(RecipientBankTest, SourcesAreAskedOnlyOverHttpsAndFailuresAreShownAndLogged) {
  // A plain-http source is refused before any request is made.
  load(schema({bankDropdown("BANK", true, std::string("http://options.example/banks"))}));
  EXPECT_EQ(sent().size(), 1u);  // the schema only: nothing goes to a plain-http source
  // The refusal reaches the view model as an Invalid URL error.
  EXPECT_EQ(viewModel->error.get()->error.message, "Invalid URL");
  ASSERT_EQ(events().size(), 2u);
  // On failure the second part of an event carries the message instead of parameters.
  EXPECT_EQ(events()[1], (PostedEvent{"GET /dynamic", "Invalid URL", "Unavailable"}));
}

TEST_F(RecipientBankTest, CreatingSendsTheFormAndMovesOnByTheFlowRule) {
  load(schema({text("BANK_ACCOUNT_NUMBER")}));
  fillForm();
  // Set as the view does before saving; validate must pass, which needs the filled number.
  viewModel->isCreating = true;
  ASSERT_TRUE(viewModel->validate());
  interactor->saveAccount(viewModel->fields.get());
  settle();
  // The schema GET and then the POST. The body carries the corridor codes from the flow and each
  // field's id and value.
  ASSERT_EQ(requests().sent().size(), 2u);
  const auto& post = requests().sent()[1];
  EXPECT_EQ(post.method, HTTPMethod::POST);
  EXPECT_EQ(post.target, kAccountsPath);
  const auto body = nlohmann::json::parse(*post.body);
  EXPECT_EQ(body["dstCountryIso3Code"], "GTM");
  EXPECT_EQ(body["dstCurrencyIso3Code"], "GTQ");
  EXPECT_EQ(body["transferMethod"], "BANK_ACCOUNT");
  ASSERT_EQ(body["fields"].size(), 1u);
  EXPECT_EQ(body["fields"][0]["id"], "BANK_ACCOUNT_NUMBER");
  EXPECT_EQ(body["fields"][0]["value"], "0123456789");

  requests().answer(HTTPMethod::POST, kAccountsPath, accountJson("ACC-1"), "rq-post");
  settle();
  // The created account is stored in the shared flow and shown, and the next step is review for
  // this seeded flow.
  EXPECT_EQ(flow->recipientAccount->recipientAccountId, "ACC-1");
  EXPECT_EQ(viewModel->account.get()->recipientAccountId, "ACC-1");
  EXPECT_EQ(viewModel->nextStep.get(), StateStep::review());
  EXPECT_FALSE(viewModel->isLoading.get());
  // A successful save logs its transfer type with the request id the answer carried.
  EXPECT_EQ(events().back(), (PostedEvent{"POST /recipients/account", "transferType=BANK_ACCOUNT", "rq-post"}));
}

TEST_F(RecipientBankTest, EditingUpdatesTheStoredAccountAndThenEnds) {
  // A bank account of GTM with an id, so the load shows it instead of an empty form.
  flow->recipientAccount = storedAccount();
  load(schema({text("BANK_ACCOUNT_NUMBER")}));
  EXPECT_EQ(viewModel->account.get()->recipientAccountId, "ACC-9");  // the stored account is shown

  // edit starts editing at once and asks for the schema again, which is answered after the settle.
  interactor->edit();
  EXPECT_TRUE(interactor->isEditing());
  settle();
  requests().answer(HTTPMethod::GET, kSchemaPath, schema({text("BANK_ACCOUNT_NUMBER")}));
  settle();
  EXPECT_FALSE(viewModel->account.get().has_value());  // the form, not the account
  fillForm();
  interactor->saveAccount(viewModel->fields.get());
  settle();
  // While editing, saving updates the stored account by its id instead of creating a new one.
  EXPECT_EQ(sent().back(), "PUT /v1/recipients/R-1/accounts/ACC-9");
  requests().answer(HTTPMethod::PUT, "/v1/recipients/R-1/accounts/ACC-9", accountJson("ACC-9"), "rq-put");
  settle();
  // A successful update ends editing.
  EXPECT_FALSE(interactor->isEditing());
  EXPECT_EQ(viewModel->nextStep.get(), StateStep::review());
  EXPECT_EQ(events().back(), (PostedEvent{"PUT /recipients/account", "transferType=BANK_ACCOUNT", "rq-put"}));
}

TEST_F(RecipientBankTest, OnlyAStoredBankAccountOfTheCorridorIsReused) {
  struct Row {
    const char* name;
    RecipientAccount account;
    bool reused;
  };
  RecipientAccount withoutId = storedAccount();
  // An empty id alone is enough to make the account unusable.
  withoutId.recipientAccountId = "";
  const Row rows[] = {
      {"a saved bank account of the country", storedAccount(), true},
      {"a wallet", storedAccount("MOBILE_WALLET"), false},
      {"another country's account", storedAccount("BANK_ACCOUNT", "MEX"), false},
      {"an account without id", withoutId, false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    flow->recipientAccount = row.account;
    make();
    const auto before = requests().sent().size();
    load(schema({text("BANK_ACCOUNT_NUMBER")}));
    EXPECT_EQ(viewModel->account.get().has_value(), row.reused);
    fillForm();
    interactor->saveAccount(viewModel->fields.get());
    settle();
    // A reusable account is shown and saving sends nothing after the schema. Otherwise saving
    // posts a new account, which is failed so no request stays pending for the next row.
    EXPECT_EQ(requests().sent().size(), before + (row.reused ? 1 : 2));
    if (row.reused) {
      EXPECT_FALSE(viewModel->isLoading.get());
      EXPECT_EQ(viewModel->nextStep.get(), StateStep::review());
    } else {
      EXPECT_EQ(sent().back(), std::string("POST ") + kAccountsPath);
      requests().fail(HTTPMethod::POST, kAccountsPath, APIFailure::genericAPIError());
      settle();
    }

    // Continue with the stored account moves on only with a reusable one.
    viewModel->nextStep = StateStep::undefined();
    // Called with undefined set beforehand, so a change proves this call moved on.
    interactor->continueWithStoredAccount();
    EXPECT_EQ(viewModel->nextStep.get(), row.reused ? StateStep::review() : StateStep::undefined());
  }
}

TEST_F(RecipientBankTest, AFailedSaveEndsCreatingAndKeepsFormAndEditing) {
  flow->recipientAccount = storedAccount();
  load(schema({text("BANK_ACCOUNT_NUMBER")}));
  interactor->edit();
  settle();
  requests().answer(HTTPMethod::GET, kSchemaPath, schema({text("BANK_ACCOUNT_NUMBER")}));
  settle();
  fillForm();
  // The form objects before saving; a failed save must leave this very list in place.
  const auto form = viewModel->fields.get();
  viewModel->isCreating = true;
  interactor->saveAccount(form);
  settle();
  APIError error;
  error.message = "Bank account number is not valid";
  requests().fail(HTTPMethod::PUT, "/v1/recipients/R-1/accounts/ACC-9", APIFailure::failure(error, "rq-bad"));
  settle();
  // A failed save clears creating and loading and shows the server's message.
  EXPECT_FALSE(viewModel->isCreating.get());
  EXPECT_FALSE(viewModel->isLoading.get());
  EXPECT_EQ(viewModel->error.get()->error.message, "Bank account number is not valid");
  EXPECT_EQ(viewModel->fields.get(), form);
  // Editing survives the failure, so a retry updates again instead of creating.
  EXPECT_TRUE(interactor->isEditing());
  // The failure logs the message and the request id given with it.
  EXPECT_EQ(events().back(), (PostedEvent{"PUT /recipients/account", "Bank account number is not valid", "rq-bad"}));
}

TEST_F(RecipientBankTest, AFailedSchemaLoadIsShownWithoutEndingCreating) {
  viewModel->isCreating = true;
  interactor->loadFields(std::nullopt);
  settle();
  APIError error;
  error.message = "Service unavailable";
  requests().fail(HTTPMethod::GET, kSchemaPath, APIFailure::failure(error, "rq-5"));
  settle();
  // Unlike a failed save, a failed schema load leaves isCreating as it was.
  EXPECT_TRUE(viewModel->isCreating.get());
  EXPECT_FALSE(viewModel->isLoading.get());
  EXPECT_EQ(viewModel->error.get()->error.message, "Service unavailable");
  EXPECT_EQ(events(), (std::vector<PostedEvent>{{"GET /recipient-account-fields", "Service unavailable", "rq-5"}}));
}

TEST_F(RecipientBankTest, BackAbandonsAnEditAndClosesOtherwise) {
  flow->recipientAccount = storedAccount();
  load(schema({text("BANK_ACCOUNT_NUMBER")}));
  // When not editing, back returns true and the stored account stays shown.
  EXPECT_TRUE(interactor->back());
  EXPECT_EQ(viewModel->account.get()->recipientAccountId, "ACC-9");

  interactor->edit();
  settle();
  requests().answer(HTTPMethod::GET, kSchemaPath, schema({text("BANK_ACCOUNT_NUMBER")}));
  settle();
  EXPECT_FALSE(viewModel->account.get().has_value());
  // While editing, back returns false, ends editing and shows the stored account again.
  EXPECT_FALSE(interactor->back());
  EXPECT_FALSE(interactor->isEditing());
  EXPECT_EQ(viewModel->account.get()->recipientAccountId, "ACC-9");
}

TEST_F(RecipientBankTest, MissingFlowValuesSendNothingAndShowTheGenericError) {
  // Kept so each iteration can restore all three before removing one.
  const auto quote = flow->quote;
  const auto corridor = flow->usedCorridor;
  const auto recipient = flow->recipient;
  for (const char* missing : {"quote", "corridor", "recipient"}) {
    SCOPED_TRACE(missing);
    const std::string what = missing;
    flow->quote = quote;
    flow->usedCorridor = corridor;
    flow->recipient = recipient;
    if (what == "quote") flow->quote.reset();
    if (what == "corridor") flow->usedCorridor.reset();
    if (what == "recipient") flow->recipient.reset();
    make();
    // Without the quote or the corridor no schema request is sent; with only the recipient missing
    // it is sent and never answered.
    interactor->loadFields(std::nullopt);
    viewModel->isCreating = true;
    // Saving with a value missing from the flow fails before any request and ends both loading and
    // creating.
    interactor->saveAccount(viewModel->fields.get());
    settle();
    EXPECT_FALSE(viewModel->isLoading.get());
    EXPECT_FALSE(viewModel->isCreating.get());
    ASSERT_TRUE(viewModel->error.get().has_value());
    // The shown message begins with the localized generic API error text.
    EXPECT_TRUE(viewModel->error.get()->error.message.starts_with(localizedString("tvk_error_api_message")));
  }
  // Only the loads with both quote and corridor asked for the schema.
  EXPECT_EQ(requests().sent().size(), 1u);
}

TEST_F(RecipientBankTest, PresenterKeepsPrefilledValuesOnlyWhenThereAreSome) {
  load(schema({text("BANK_ACCOUNT_NUMBER")}));
  const auto first = viewModel->fields.get();
  ASSERT_EQ(first.size(), 1u);

  load(schema({text("BANK_ACCOUNT_NUMBER")}), FormValues{});  // empty: a fresh form
  ASSERT_EQ(viewModel->fields.get().size(), 1u);
  // An empty prefill gives new value objects, not the first load's.
  EXPECT_NE(viewModel->fields.get()[0], first[0]);

  load(schema({text("BANK_ACCOUNT_NUMBER"), text("IFSC")}), first);  // the same objects, unchanged
  EXPECT_EQ(viewModel->fields.get(), first);

  int published = 0;
  auto watch = viewModel->fields.publisher().sink([&](const FormValues&) { ++published; });
  // Options for a field id that does not exist still republish the fields list.
  presenter->presentOptions({{"NO_SUCH_FIELD", {OptionsSet{std::nullopt, "X", "X"}}}});
  EXPECT_EQ(published, 2);  // the current value, then the republished one
}

TEST_F(RecipientBankTest, ValidateKeepsLoadingOnlyForAValidForm) {
  load(schema({text("BANK_ACCOUNT_NUMBER")}));
  // An invalid form clears loading and marks the field with a validation message.
  EXPECT_FALSE(viewModel->validate());
  EXPECT_FALSE(viewModel->isLoading.get());
  EXPECT_FALSE(std::dynamic_pointer_cast<StringValue>(value("BANK_ACCOUNT_NUMBER"))->validation().isNone());

  fillForm();
  EXPECT_TRUE(viewModel->validate());
  // A valid form leaves loading on for the save that follows.
  EXPECT_TRUE(viewModel->isLoading.get());
}

TEST_F(RecipientBankTest, AnInteractorWithoutPresenterAndAPresenterWithoutViewStateDoNothing) {
  // Without a presenter, loading and saving reach nothing, and back still reports true.
  interactor->presenter = nullptr;
  load(schema({bankDropdown("BANK", true, kBanksURL)}));
  interactor->saveAccount({});
  EXPECT_TRUE(interactor->back());
  presenter->viewModel = nullptr;
  presenter->presentLoading();
  presenter->presentFields({}, Country{}, std::nullopt);
  // A presenter without a view model ignores presentLoading, so the flag stays false.
  EXPECT_FALSE(viewModel->isLoading.get());
}

}  // namespace
}  // namespace tivaro
