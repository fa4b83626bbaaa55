/*
 * Tests of the mobile wallet screen inside a container of screens. The fixture shows the container
 * and seeds the Philippine wallet flow; open pushes the mobile wallet step and returns the view at
 * the top. Tests answer or fail the schema request, drive the screen by taps and by advancing the
 * host clock, and check rows found by id or text, the tracked analytics names, the requests sent
 * and the router's step stack.
 */
#include "features/recipient_accounts/mobile_wallet/mobile_wallet_view.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "forms/values/country_calling_code_value.hpp"
#include "forms/values/field_value.hpp"
#include "support/container_session.hpp"
#include "support/flow_fixtures.hpp"
#include "support/snapshots.hpp"

namespace tivaro {
namespace {

using namespace platform;

// Must equal the schema target the screen's view model sends, since answers are matched on method
// and target.
constexpr const char* kWalletSchemaPath =
    "/v1/recipient-account-fields?dstCountryIso3Code=PHL&dstCurrencyIso3Code=PHP&transferMethod=MOBILE_WALLET"
    "&recipientType=PERSON";
constexpr const char* kWalletAccountsPath = "/v1/recipients/R-1/accounts";

// Phone first, an optional note, provider last; the screen still shows the provider above the
// phone, and without the note the provider is the first form value.
std::string walletViewSchema(bool withNote = true) {
  nlohmann::json fields = nlohmann::json::array();
  fields.push_back({{"fieldId", "PHONE_NUMBER"}, {"name", "Phone number"}, {"fieldType", "PHONE_NUMBER"},
                    {"isRequired", true}, {"minLength", 7}, {"maxLength", 15}});
  if (withNote) {
    fields.push_back({{"fieldId", "NOTE"}, {"name", "Note"}, {"fieldType", "TEXT"}, {"isRequired", false},
                      {"visibility", "SHOW_AND_OPTIONAL"}});
  }
  fields.push_back({{"fieldId", "MOBILE_WALLET_PROVIDER"},
                    {"name", "Wallet provider"},
                    {"fieldType", "DROPDOWN"},
                    {"isRequired", true},
                    {"options", {{{"id", "GCASH"}, {"name", "Gcash"}}, {{"id", "PAYMAYA"}, {"name", "PayMaya"}}}}});
  // A single field set with no fieldSetName.
  return nlohmann::json{{"fieldSets", {{{"fieldSetId", "WALLET"}, {"fields", fields}}}}}.dump();
}

class MobileWalletViewTest : public ::testing::Test, public testing::ContainerScreens {
 protected:
  MobileWalletViewTest() {
    show();
    testing::seedDeliveryFlow(flow(), testing::philippineWalletChoice());
  }

  // Pushes the mobile wallet step through the container and returns the view now on top.
  MobileWalletView& open() {
    push(StateStep::mobileWallet());
    auto* view = top<MobileWalletView>();
    EXPECT_NE(view, nullptr);
    return *view;
  }
  void answerSchema(bool withNote = true) {
    requests().answer(HTTPMethod::GET, kWalletSchemaPath, walletViewSchema(withNote));
    // Advancing by zero delivers the answer and lets the screen redraw.
    host().advance(Duration::zero());
  }
  void setNumber(MobileWalletView& view, const std::string& number) {
    // Every phone value in the form gets the number, then settle redraws the screen.
    for (const auto& v : view.viewModel()->state->fields.get()) {
      if (auto p = std::dynamic_pointer_cast<FieldValue<CountryCallingCodeValue>>(v)) p->value()->setPhoneNumber(number);
    }
    host().settle();
  }
  // The phone change question is found by its id.
  bool alertShown() { return host().exists(byId("updatePhoneNumberAlert")); }
};

TEST_F(MobileWalletViewTest, RowsByKindProviderFirstOnceTheCountryIsKnown) {
  auto& view = open();
  // Opening the screen tracks the Viewed event before the schema is answered.
  EXPECT_EQ(tracked().back(), "MobileWallet - Viewed");
  // No provider row exists until the schema arrives.
  EXPECT_FALSE(host().exists(byId("providerField")));
  answerSchema();
  const auto rows = host().findAll(byId("providerField"));
  ASSERT_EQ(rows.size(), 1u);
  ASSERT_TRUE(host().exists(byId("phoneField")));
  // Provider row sits above the phone row, compared by frame y.
  EXPECT_LT(host().find(byId("providerField")).frame().y, host().find(byId("phoneField")).frame().y);
  EXPECT_FALSE(host().exists(byText("Note")));  // a text value takes no row

  // No country: an empty card whatever the form holds.
  view.viewModel()->state->country.reset();
  // Assigning the fields to themselves publishes a change, so the screen redraws with no country.
  view.viewModel()->state->fields = view.viewModel()->state->fields.get();
  host().settle();
  EXPECT_FALSE(host().exists(byId("providerField")));
  EXPECT_FALSE(host().exists(byId("phoneField")));
}

TEST_F(MobileWalletViewTest, TheNumberQuestionOpensStaysOpenWhileInvalidAndCancels) {
  auto& view = open();
  answerSchema(false);
  const auto sentBefore = requests().sent().size();  // the launch's loads and the schema
  // With the note left out, the first form value is the provider picker.
  std::dynamic_pointer_cast<PickerFieldValue<OptionsSet>>(view.viewModel()->state->fields.get().front())
      ->setValue(OptionsSet{std::nullopt, "GCASH", "Gcash"});
  // "12" is shorter than the schema's minimum of 7, so confirming will fail validation.
  setNumber(view, "12");
  ASSERT_TRUE(host().tap(byId("continueButton")));
  host().settle();
  ASSERT_TRUE(alertShown());
  // The modal is tracked once, when it opens.
  EXPECT_EQ(trackedCount("MobileWallet - Update Phone Number Modal Viewed"), 1);

  const auto confirm = byText("I understand");
  ASSERT_TRUE(host().tap(confirm));
  host().advance(Duration(1.0));
  EXPECT_TRUE(alertShown());  // invalid: open, nothing sent
  // Each confirm tap is tracked even when validation keeps the question open.
  EXPECT_EQ(trackedCount("MobileWallet - Phone Updated"), 1);
  EXPECT_EQ(requests().sent().size(), sentBefore);
  EXPECT_TRUE(host().tap(confirm));  // the buttons work again
  host().advance(Duration(1.0));
  EXPECT_EQ(trackedCount("MobileWallet - Phone Updated"), 2);
  // The modal was never closed, so its Viewed event is not tracked again.
  EXPECT_EQ(trackedCount("MobileWallet - Update Phone Number Modal Viewed"), 1);

  ASSERT_TRUE(host().tap(byText("Cancel")));
  host().advance(Duration(1.0));
  EXPECT_FALSE(alertShown());
  EXPECT_FALSE(view.viewModel()->state->hasChangedPhoneSheet.get());
  EXPECT_EQ(tracked().back(), "MobileWallet - Phone Update Cancelled");
  EXPECT_EQ(requests().sent().size(), sentBefore);
}

TEST_F(MobileWalletViewTest, TheBannerReloadsAFormThatFailedToLoadElseContinues) {
  auto& view = open();
  // A failed schema load shows its message in a banner with a Try again button.
  requests().fail(HTTPMethod::GET, kWalletSchemaPath, APIFailure::failure(APIError{"Schema down", {}, {}, "E1"}, "rq-1"));
  host().advance(Duration::zero());
  ASSERT_TRUE(host().exists(byText("Schema down")));
  // Without a form, Try again reloads the schema instead of continuing.
  ASSERT_TRUE(host().tap(byText("Try again")));
  host().advance(Duration(0.2));
  EXPECT_TRUE(requests().isPending(HTTPMethod::GET, kWalletSchemaPath));
  EXPECT_EQ(trackedCount("MobileWallet - Continue Tapped"), 0);
  answerSchema(false);
  EXPECT_FALSE(host().exists(byText("Schema down")));

  // With a form, the banner's button continues.
  std::dynamic_pointer_cast<PickerFieldValue<OptionsSet>>(view.viewModel()->state->fields.get().front())
      ->setValue(OptionsSet{std::nullopt, "GCASH", "Gcash"});
  setNumber(view, "9171234567");
  view.viewModel()->state->error = std::nullopt;  // the form's load leaves the old failure in place
  host().settle();
  // A new failure once the form exists brings the banner back, and now its button continues and
  // sends the account POST.
  view.viewModel()->state->error = APIFailure::failure(APIError{"Rejected", {}, {}, "E2"});
  host().settle();
  ASSERT_TRUE(host().tap(byText("Try again")));
  host().advance(Duration(0.2));
  EXPECT_EQ(trackedCount("MobileWallet - Continue Tapped"), 1);
  EXPECT_TRUE(requests().isPending(HTTPMethod::POST, kWalletAccountsPath));
}

TEST_F(MobileWalletViewTest, BackStaysEnabledWhileLoadingAndSavedAccountsMoveOn) {
  auto& view = open();
  // The schema has not been answered yet, so the screen is still loading.
  ASSERT_TRUE(view.viewModel()->state->isLoading.get());
  testing::saveSnapshotsIfAsked(host(), "mobile-wallet-loading");
  auto bar = host().find(byKind(NodeKind::navigationBar));
  // The first button in the navigation bar is back; tapping it while loading pops the step and
  // leaves the stack empty.
  ASSERT_TRUE(bar.find(byKind(NodeKind::button)).tap());
  host().advance(Duration::zero());
  EXPECT_EQ(trackedCount("MobileWallet - Back Tapped"), 1);
  EXPECT_TRUE(root->router()->stepsStack().empty());

  auto& again = open();
  answerSchema(false);  // the first screen's request: nobody listens any more
  answerSchema(false);
  ASSERT_FALSE(again.viewModel()->state->fields.get().empty());
  std::dynamic_pointer_cast<PickerFieldValue<OptionsSet>>(again.viewModel()->state->fields.get().front())
      ->setValue(OptionsSet{std::nullopt, "GCASH", "Gcash"});
  setNumber(again, "9171234567");
  testing::saveSnapshotsIfAsked(host(), "mobile-wallet-form");
  ASSERT_TRUE(host().tap(byId("continueButton")));
  host().advance(Duration::zero());
  // The saved account's answer is delivered; the router then moves to the review step.
  requests().answer(HTTPMethod::POST, kWalletAccountsPath,
                    R"({"recipientAccountId":"ACC-3","transferMethod":"MOBILE_WALLET","fields":[]})");
  host().advance(Duration::zero());
  ASSERT_FALSE(root->router()->stepsStack().empty());
  EXPECT_EQ(root->router()->stepsStack().back(), StateStep::review());
  // The next step is cleared again once the navigation has happened.
  EXPECT_EQ(again.viewModel()->nextStep.get(), StateStep::undefined());
}

}  // namespace
}  // namespace tivaro
