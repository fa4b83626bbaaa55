/*
 * Renders the bank recipient screen in the container against a fake host and checks what a user
 * can do. A valid form submits exactly once, the error banner retries, and a stored account's
 * summary continues without a request. Change switches to the form, back returns to the summary,
 * and leaving hands the values back to the factory that built the screen. The screen also stays
 * inert while its schema loads. A standalone test covers bankSummaryRows. The fixture seeds the
 * delivery flow. open() pushes the bank step and by default answers the schema; continueTap()
 * waits past the button's guard, so each tap is seen.
 */
#include "features/recipient_accounts/bank/recipient_bank_view.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "forms/values/field_value.hpp"
#include "forms/values/string_value.hpp"
#include "sdk/tivaro_view_factory.hpp"
#include "support/container_session.hpp"
#include "support/flow_fixtures.hpp"
#include "support/fake_host.hpp"
#include "support/snapshots.hpp"
#include "ui/loading_views.hpp"

namespace tivaro {
namespace {

using namespace platform;

constexpr const char* kBankSchemaPath =
    "/v1/recipient-account-fields?dstCountryIso3Code=MEX&dstCurrencyIso3Code=MXN&transferMethod=BANK_ACCOUNT"
    "&recipientType=PERSON";
constexpr const char* kBankAccountsPath = "/v1/recipients/R-1/accounts";

// An inline account type dropdown and an 18-digit number field; its label CLABE is how the tests
// detect that the form is on screen.
std::string bankViewSchema() {
  return nlohmann::json{
      {"fieldSets",
       {{{"fieldSetId", "BANK_ACCOUNT_DETAILS"},
         {"fieldSetName", "Bank account"},
         {"fields",
          {{{"fieldId", "BANK_ACCOUNT_TYPE"},
            {"name", "Account type"},
            {"fieldType", "DROPDOWN"},
            {"isRequired", true},
            {"options", {{{"id", "C"}, {"name", "Checking"}}}}},
           {{"fieldId", "BANK_ACCOUNT_NUMBER"},
            {"name", "CLABE"},
            {"fieldType", "TEXT"},
            {"isRequired", true},
            {"minLength", 18},
            {"maxLength", 18},
            {"regex", "^[0-9]{18}$"}}}}}}}}
      .dump();
}

// The saved account a POST answer returns; its id is what the flow is expected to hold afterwards.
std::string bankViewAccountJson(const std::string& id) {
  return nlohmann::json{{"recipientAccountId", id},
                        {"transferMethod", "BANK_ACCOUNT"},
                        {"dstCountryIso3Code", "MEX"},
                        {"fields",
                         {{{"id", "BANK_ACCOUNT_NUMBER"}, {"type", "TEXT"}, {"name", "CLABE"}, {"value", "0021"}}}}}
      .dump();
}

RecipientAccount storedBankAccount() {
  RecipientAccount account;
  account.recipientAccountId = "ACC-9";
  account.transferMethod = "BANK_ACCOUNT";
  account.dstCountryIso3Code = "MEX";
  // The stored number ends in 0021, which the summary shows as * 0021.
  account.fields = {{"TEXT", "BANK_ACCOUNT_NUMBER", std::string("CLABE"), DynamicFieldValue::string("0021"), "0021"}};
  return account;
}

AdditionalField field(const std::string& id, std::optional<std::string> name, DynamicFieldValue value) {
  return AdditionalField{"TEXT", id, std::move(name), std::move(value), std::nullopt};
}

TEST(BankSummaryRowsTest, DropsTheBankSortsByIdAndLabelsByNameOrId) {
  const auto rows = bankSummaryRows({
      field("BANK_NAME", std::nullopt, DynamicFieldValue::string("Second")),
      field("BANK", "Bank", DynamicFieldValue::string("BBVA")),
      field("PHONE_NUMBER", "Phone", DynamicFieldValue::phoneNumber(PhoneNumber{"MEX", 52, "5512345678"})),
      field("BANK_BRANCH", std::nullopt, DynamicFieldValue::string("Centro")),
      field("BANK_NAME", "Name", DynamicFieldValue::string("Third")),
      field("ACCOUNT_NUMBER", std::nullopt, DynamicFieldValue::string("0021")),
  });
  // BANK is dropped and rows sort by id. A label is the name when given, else the id in title
  // words, e.g. ACCOUNT_NUMBER gives Account Number. Both BANK_NAME rows stay in input order, and
  // a phone shows its calling code in brackets.
  EXPECT_EQ(rows, (std::vector<BankSummaryRow>{{"Account Number", "0021"},
                                               {"Bank Branch", "Centro"},
                                               {"Bank Name", "Second"},
                                               {"Name", "Third"},
                                               {"Phone", "(+52) 5512345678"}}));
}

class RecipientBankViewTest : public ::testing::Test, public testing::ContainerScreens {
 protected:
  RecipientBankViewTest() {
    show();
    testing::seedDeliveryFlow(flow());
  }

  // Pushes the bank step as the flow does and answers its schema.
  RecipientBankView& open(bool answer = true) {
    push(StateStep::bank());
    if (answer) {
      requests().answer(HTTPMethod::GET, kBankSchemaPath, bankViewSchema());
      settle();
    }
    auto* view = top<RecipientBankView>();
    EXPECT_NE(view, nullptr);
    return *view;
  }
  // Counts only POSTs to the accounts path, so schema loads do not affect it.
  std::size_t posts() const { return session.services.requests->sentCount(HTTPMethod::POST, kBankAccountsPath); }
  std::shared_ptr<AnyValue> value(RecipientBankView& view, const std::string& id) {
    for (const auto& v : view.viewModel()->fields.get()) {
      if (v->fieldReadonlyData().id() == id) return v;
    }
    return nullptr;
  }
  // The default number is 18 digits and so matches both the length limits and the pattern.
  void fill(RecipientBankView& view, const std::string& clabe = "002180700123456789") {
    std::dynamic_pointer_cast<PickerFieldValue<OptionsSet>>(value(view, "BANK_ACCOUNT_TYPE"))
        ->setValue(OptionsSet{std::nullopt, "C", "Checking"});
    std::dynamic_pointer_cast<StringValue>(value(view, "BANK_ACCOUNT_NUMBER"))->setValue(clabe);
  }
  bool continueTap() {
    const bool tapped = host().tap(byId("continueButton"));
    host().advance(Duration(1.1));  // past the button's own one-second guard
    return tapped;
  }
};

TEST_F(RecipientBankViewTest, TheFormSubmitsOnceAndAnInvalidFormNotAtAll) {
  auto& view = open();
  EXPECT_TRUE(host().exists(byText("CLABE")));
  continueTap();  // empty form: invalid
  EXPECT_EQ(posts(), 0u);
  // An invalid form never enters creating.
  EXPECT_FALSE(view.viewModel()->isCreating.get());

  fill(view);
  continueTap();
  continueTap();  // still saving: ignored
  EXPECT_EQ(posts(), 1u);
  // Both taps are tracked even though the second sends nothing.
  EXPECT_EQ(trackedCount("RecipientBank - Continue Tapped"), 2);
  requests().answer(HTTPMethod::POST, kBankAccountsPath, bankViewAccountJson("ACC-1"));
  host().advance(Duration::zero());
  EXPECT_EQ(root->router()->stepsStack().back(), StateStep::review());
  EXPECT_EQ(flow().recipientAccount->recipientAccountId, "ACC-1");
  // Once the router has acted on the next step it is reset to undefined.
  EXPECT_EQ(view.viewModel()->nextStep.get(), StateStep::undefined());
}

TEST_F(RecipientBankViewTest, AFailedSaveShowsTheBannerWhoseButtonSavesAgain) {
  auto& view = open();
  fill(view);
  continueTap();
  requests().fail(HTTPMethod::POST, kBankAccountsPath,
                  APIFailure::failure(APIError{"Account rejected", std::nullopt, std::nullopt, "E4"}, "rq-3"));
  host().advance(Duration::zero());
  // The failure's message is shown in the banner, and creating ends so the button works again.
  EXPECT_TRUE(host().exists(byText("Account rejected")));
  EXPECT_FALSE(view.viewModel()->isCreating.get());

  // Try again saves again after a short delay and tracks the error being shown.
  ASSERT_TRUE(host().tap(byText("Try again")));
  host().advance(Duration(0.2));
  EXPECT_EQ(session.services.analyticsClient->tracked().back().text, "RecipientBank - Error Tapped");
  EXPECT_EQ(session.services.analyticsClient->tracked().back().properties,
            (AnalyticsProperties{{"error", "Account rejected"}}));
  EXPECT_EQ(posts(), 2u);

  // With the error gone by the time the button acts, the property is empty.
  requests().fail(HTTPMethod::POST, kBankAccountsPath,
                  APIFailure::failure(APIError{"Again", std::nullopt, std::nullopt, "E4"}));
  host().advance(Duration::zero());
  ASSERT_TRUE(host().tap(byText("Try again")));
  // Cleared between the tap and its delayed action, so the tracked property reflects the error
  // when the action runs.
  view.viewModel()->error = std::nullopt;
  host().advance(Duration(0.2));
  EXPECT_EQ(session.services.analyticsClient->tracked().back().properties, (AnalyticsProperties{{"error", ""}}));

  // Continue works again after a failure.
  requests().fail(HTTPMethod::POST, kBankAccountsPath, APIFailure::failure(APIError{"x", {}, {}, "E4"}));
  host().advance(Duration::zero());
  continueTap();
  // Continue, two retries and this continue make four posts.
  EXPECT_EQ(posts(), 4u);
}

TEST_F(RecipientBankViewTest, TheSummaryContinuesWithoutARequestAndChangeEditsIt) {
  flow().recipientAccount = storedBankAccount();
  auto& view = open();
  // The stored account is summarised by its masked number, with no error banner.
  EXPECT_TRUE(host().exists(byText("* 0021")));
  EXPECT_FALSE(host().exists(byId("errorBanner")));
  const auto sent = requests().sent().size();
  continueTap();
  // Continuing from the summary sends no request and goes straight to review.
  EXPECT_EQ(requests().sent().size(), sent);
  EXPECT_FALSE(view.viewModel()->isCreating.get());
  EXPECT_EQ(root->router()->stepsStack().back(), StateStep::review());
  root->router()->pop();
  host().advance(Duration::zero());

  // Change shows the form; back while editing shows the summary again and stays, untracked.
  ASSERT_TRUE(host().tap(byText("Change")));
  requests().answer(HTTPMethod::GET, kBankSchemaPath, bankViewSchema());
  host().advance(Duration::zero());
  EXPECT_TRUE(host().exists(byText("CLABE")));
  EXPECT_FALSE(host().exists(byText("* 0021")));
  auto bar = host().find(byKind(NodeKind::navigationBar));
  // The navigation bar's button is back; while editing it returns to the summary instead of
  // leaving the step.
  ASSERT_TRUE(bar.find(byKind(NodeKind::button)).tap());
  host().advance(Duration::zero());
  EXPECT_TRUE(host().exists(byText("* 0021")));
  EXPECT_EQ(root->router()->stepsStack().back(), StateStep::bank());
  EXPECT_EQ(trackedCount("RecipientBank - Back Tapped"), 0);
}

TEST_F(RecipientBankViewTest, LeavingBackwardsHandsTheValuesToTheFactoryThatBuiltTheScreen) {
  // The container makes a factory per destination; one factory building two bank screens
  // prefills the second with the values the first handed back.
  auto factory = std::make_shared<TivaroViewFactory>();
  const auto first = testing::viewIn<RecipientBankView>(factory->makeView(StateStep::bank(), root->router()));
  ASSERT_NE(first, nullptr);
  host().show(Node(first));
  host().advance(Duration::zero());
  requests().answer(HTTPMethod::GET, kBankSchemaPath, bankViewSchema());
  host().advance(Duration::zero());
  const auto values = first->viewModel()->fields.get();
  ASSERT_EQ(values.size(), 2u);

  // Going back tracks the tap and stores the current field values on the factory that made the
  // screen.
  first->back();
  host().advance(Duration::zero());
  EXPECT_EQ(tracked().back(), "RecipientBank - Back Tapped");
  ASSERT_TRUE(factory->recipientAccountFields.has_value());
  EXPECT_EQ(*factory->recipientAccountFields, values);

  const auto second = testing::viewIn<RecipientBankView>(factory->makeView(StateStep::bank(), root->router()));
  ASSERT_NE(second, nullptr);
  host().advance(Duration::zero());
  requests().answer(HTTPMethod::GET, kBankSchemaPath, bankViewSchema());
  host().advance(Duration::zero());
  EXPECT_EQ(second->viewModel()->fields.get(), values);  // the same objects
}

TEST_F(RecipientBankViewTest, WhileLoadingNothingTakesATapAndTheFormWaitsForTheCountry) {
  auto& view = open(/*answer=*/false);
  EXPECT_TRUE(view.viewModel()->isLoading.get());
  EXPECT_FALSE(host().exists(byText("CLABE")));
  // While loading, continue cannot be hit and the back button refuses the tap, so the step stays
  // on the stack.
  EXPECT_FALSE(host().find(byId("continueButton")).hittable());
  auto bar = host().find(byKind(NodeKind::navigationBar));
  EXPECT_FALSE(bar.find(byKind(NodeKind::button)).tap());
  EXPECT_EQ(root->router()->stepsStack().back(), StateStep::bank());
  requests().answer(HTTPMethod::GET, kBankSchemaPath, bankViewSchema());
  host().advance(Duration::zero());
  EXPECT_TRUE(host().exists(byText("CLABE")));
  // Saves snapshots only when the run asks for them.
  testing::saveSnapshotsIfAsked(host(), "recipient-bank-form");
}

}  // namespace
}  // namespace tivaro
