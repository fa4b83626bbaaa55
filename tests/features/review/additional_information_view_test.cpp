/*
 * Tests for the additional-information step, opened through the container's router on a flow whose
 * recipient, account, quote and transfer field set each test sets up. Builders make schema fields,
 * field sets, a recipient and accounts. Each test reads the form from the top screen's view model,
 * or types and taps on the host, then checks the flow's stored values and the router's step stack.
 * The form is rebuilt from the field set unless the flow holds values filled for that same set.
 * The explanatory message depends on method and country, and Continue must validate before storing
 * and pushing the review.
 */
#include "features/review/additional_information_view.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/tivaro_configuration.hpp"
#include "features/review/filled_transfer_fields.hpp"
#include "forms/values/string_value.hpp"
#include "support/container_session.hpp"
#include "review_snapshots.hpp"

namespace tivaro {
namespace {

using namespace platform;

// Event names counted with trackedCount for Viewed, Continue and Back.
constexpr const char* kViewed = "AdditionalTransferInformation - Viewed";
constexpr const char* kContinueTapped = "AdditionalTransferInformation - Continue Tapped";
constexpr const char* kBackTapped = "AdditionalTransferInformation - Back Tapped";

// The label is the id plus " label". A DROPDOWN gets one option, so the form has something to
// offer for it.
RecipientFields infoSchemaField(std::string id, std::string type, bool required = true) {
  RecipientFields field;
  field.fieldId = std::move(id);
  field.name = field.fieldId + " label";
  field.fieldType = std::move(type);
  field.isRequired = required;
  if (field.fieldType == "DROPDOWN") field.options = std::vector<OptionsSet>{{std::nullopt, "SALARY", "Salary"}};
  return field;
}

// The name given here becomes each form value's group, as the first test checks.
FieldSets infoFieldSet(std::vector<RecipientFields> fields, std::string name = "About this transfer") {
  return FieldSets{"TRANSFER_FIELDS", std::move(name), std::move(fields)};
}

// A required note, a dropdown, a field of a kind the form does not offer, and a phone number.
FieldSets mixedSet() {
  return infoFieldSet({infoSchemaField("NOTE", "TEXT"), infoSchemaField("PURPOSE", "DROPDOWN"), infoSchemaField("BIRTH", "DATE"),
                   infoSchemaField("PHONE", "PHONE_NUMBER", false)});
}

RecipientData ana() {
  RecipientData recipient;
  recipient.recipientId = "R1";
  recipient.firstName = "Ana";
  recipient.lastName = "Diaz";
  return recipient;
}

RecipientAccount infoAccount(std::optional<std::string> method, std::optional<std::string> country,
                         std::vector<AdditionalField> fields = {}) {
  RecipientAccount out;
  out.recipientAccountId = "A1";
  out.transferMethod = std::move(method);
  out.dstCountryIso3Code = std::move(country);
  out.fields = std::move(fields);
  return out;
}

Quote quoteTo(std::string country, std::string method) {
  Quote quote;
  quote.destinationCountryISO3Code = std::move(country);
  quote.transferMethod = std::move(method);
  return quote;
}

std::vector<std::string> idsOf(const FormValues& values) {
  std::vector<std::string> ids;
  for (const auto& value : values) ids.push_back(value->fieldReadonlyData().id());
  return ids;
}

// The reference dynamic_cast throws std::bad_cast if the value is not a StringValue.
StringValue& text(const std::shared_ptr<AnyValue>& value) { return dynamic_cast<StringValue&>(*value); }

// The screen built by the container's view factory for the additional-information step.
class AdditionalInformationViewTest : public ::testing::Test, public testing::ContainerScreens {
 protected:
  AdditionalInformationViewTest() { show({.recipients = 2}); }

  // Pushes the step over whatever the stack holds and returns its screen.
  AdditionalInformationView* open() {
    push(StateStep::additionalInfo());
    auto* view = top<AdditionalInformationView>();
    EXPECT_NE(view, nullptr) << host().dump();
    return view;
  }
  // Reads the live form from the top screen's view model, so it reflects entries made on the host.
  FormValues shownForm() { return host().topScreen().viewAs<AdditionalInformationView>()->viewModel()->transferFields.get(); }
  std::string message() { return host().find(byId("additionalInformationMessage")).text(); }
};

TEST_F(AdditionalInformationViewTest, FormComesFromTheFieldSetUnlessValuesWereFilledForThatSet) {
  // Without a recipient or without a set there is nothing to present.
  flow().transferFields = mixedSet();
  ASSERT_NE(open(), nullptr);
  EXPECT_TRUE(shownForm().empty());
  popAll();
  flow().recipient = ana();
  flow().transferFields.reset();
  ASSERT_NE(open(), nullptr);
  EXPECT_TRUE(shownForm().empty());
  popAll();

  // A new form: one value per field kind the form knows, positions and group from the set.
  flow().transferFields = mixedSet();
  ASSERT_NE(open(), nullptr);
  const FormValues fresh = shownForm();
  ASSERT_EQ(idsOf(fresh), (std::vector<std::string>{"NOTE", "PURPOSE", "PHONE"}));
  std::vector<std::optional<std::int64_t>> orders;
  for (const auto& value : fresh) {
    orders.push_back(value->fieldReadonlyData().order());
    EXPECT_EQ(value->fieldReadonlyData().group(), "About this transfer");
  }
  // BIRTH, at index 2, gets no value because the form has no DATE kind, so PHONE keeps its set
  // position 3.
  EXPECT_EQ(orders, (std::vector<std::optional<std::int64_t>>{0, 1, 3}));
  text(fresh[0]).setValue("rent");
  // Storing the fresh values as filled makes the next open reuse them.
  flow().filledTransferFields = fresh;
  popAll();

  // Values filled for this very set come back as the same objects, with their entries.
  ASSERT_NE(open(), nullptr);
  const FormValues again = shownForm();
  ASSERT_EQ(again.size(), fresh.size());
  // Shared pointers compare by address, so this checks for the very same objects rather than equal
  // copies.
  for (std::size_t i = 0; i < fresh.size(); ++i) EXPECT_EQ(again[i], fresh[i]);
  EXPECT_EQ(host().find(byId("NOTE")).text(), "rent");
  popAll();

  // Values filled for another set (an earlier transfer's, kept across a reset) are not shown.
  for (auto other : {infoFieldSet({infoSchemaField("NOTE", "TEXT")}), infoFieldSet({infoSchemaField("PURPOSE", "DROPDOWN"),
                                                                          infoSchemaField("NOTE", "TEXT"),
                                                                          infoSchemaField("PHONE", "PHONE_NUMBER")})}) {
    flow().transferFields = other;
    ASSERT_NE(open(), nullptr);
    const FormValues shown = shownForm();
    // Both sets differ from mixedSet, the second only in order and content, so a reused form would
    // show the wrong ids.
    EXPECT_EQ(idsOf(shown), idsOf(formValuesFromFieldSet(other)));
    // None of the earlier objects may appear in the new form.
    for (const auto& value : shown) EXPECT_TRUE(std::find(fresh.begin(), fresh.end(), value) == fresh.end());
    popAll();
  }

  // An empty filled list belongs to a set without fields; it is reused, and gives an empty form.
  flow().transferFields = infoFieldSet({});
  flow().filledTransferFields = FormValues{};
  ASSERT_NE(open(), nullptr);
  EXPECT_TRUE(shownForm().empty());
}

TEST_F(AdditionalInformationViewTest, ExplanatoryTextFollowsTheDeliveryMethod) {
  // A wallet's message names the provider's value, here "GCash".
  const AdditionalField provider{"DROPDOWN", "MOBILE_WALLET_PROVIDER", std::string("Provider"),
                                 DynamicFieldValue::string("GCash"), std::nullopt};
  struct Case {
    std::string name;
    std::optional<RecipientData> recipient;
    std::optional<RecipientAccount> account;
    std::optional<Quote> quote;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"cash pickup without an account: the quote's destination", ana(), std::nullopt, quoteTo("GTM", "CASH_PICKUP"),
       "So Ana Diaz can pick up the cash in Guatemala, we need a little more information."},
      {"no account, a bank quote", ana(), std::nullopt, quoteTo("GTM", "BANK_ACCOUNT"), ""},
      {"no account, no quote", ana(), std::nullopt, std::nullopt, ""},
      {"an account of cash pickup", ana(), infoAccount("CASH_PICKUP", "GTM"), quoteTo("GTM", "CASH_PICKUP"), ""},
      {"an account without a method", ana(), infoAccount(std::nullopt, "MEX"), std::nullopt, ""},
      {"bank", ana(), infoAccount("BANK_ACCOUNT", "mex"), std::nullopt,
       "To deposit the money into Ana Diaz's bank account in Mexico, we need a little more information."},
      {"card", ana(), infoAccount("PUSH_TO_CARD", "COL"), std::nullopt,
       "To send the money to Ana Diaz's debit card in Colombia, we need a little more information."},
      {"wallet", ana(), infoAccount("MOBILE_WALLET", "PHL", {provider}), std::nullopt,
       "To send the money to Ana Diaz's GCash in Philippines, we need a little more information."},
      {"wallet without a provider field", ana(), infoAccount("MOBILE_WALLET", "PHL"), std::nullopt,
       "To send the money to Ana Diaz's  in Philippines, we need a little more information."},
      {"a code outside the table", ana(), infoAccount("BANK_ACCOUNT", "ZZZ"), std::nullopt,
       "To deposit the money into Ana Diaz's bank account in , we need a little more information."},
      // Without a recipient nothing is presented: the quote still names the country.
      {"no recipient", std::nullopt, std::nullopt, quoteTo("GTM", "CASH_PICKUP"),
       "So  can pick up the cash in Guatemala, we need a little more information."},
  };
  // Codes are matched regardless of case ("mex" gives Mexico). A missing provider or an unknown
  // code leaves an empty slot, hence the double space and the bare "in ,".
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    flow().recipient = c.recipient;
    flow().recipientAccount = c.account;
    flow().quote = c.quote;
    // Each case gets a one-field set, so the form is never what decides the message.
    flow().transferFields = infoFieldSet({infoSchemaField("NOTE", "TEXT")});
    auto* view = open();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->viewModel()->informationMessage(), c.expected);
    // Shown under the title, present also when empty.
    EXPECT_EQ(message(), c.expected);
    EXPECT_TRUE(host().exists(byText("Additional information")));
    popAll();
  }
}

TEST_F(AdditionalInformationViewTest, RegionNamesInTheSelectedLanguage) {
  struct Case {
    std::string code;
    std::string english;
    std::string spanish;
  };
  const std::vector<Case> cases = {
      {"mex", "Mexico", "México"}, {"GTM", "Guatemala", "Guatemala"}, {"XKX", "Kosovo", "Kosovo"},
      {"ZZZ", "", ""},             {"MX", "", ""},                    {"", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    TivaroConfiguration::shared().languageSelected("en_US");
    // The name is looked up again after each language switch. Unknown, two-letter and empty codes
    // give "".
    EXPECT_EQ(regionDisplayName(c.code), c.english);
    TivaroConfiguration::shared().languageSelected("es_MX");
    EXPECT_EQ(regionDisplayName(c.code), c.spanish);
  }
}

TEST_F(AdditionalInformationViewTest, ContinueValidatesStoresAndOpensTheReview) {
  flow().recipient = ana();
  flow().transferFields = infoFieldSet({infoSchemaField("NOTE", "TEXT"), infoSchemaField("COMMENT", "TEXT", false)});
  auto* view = open();
  ASSERT_NE(view, nullptr);
  const auto& vm = *view->viewModel();

  // Invalid: the screen stays with the field's message; nothing is stored.
  ASSERT_TRUE(host().tap(byId("continueButton")));
  // Advancing by zero lets the tap's handling finish before the checks.
  host().advance(Duration::zero());
  EXPECT_EQ(trackedCount(kContinueTapped), 1);
  EXPECT_EQ(router().stepsStack(), std::vector<StateStep>{StateStep::additionalInfo()});
  EXPECT_FALSE(flow().filledTransferFields.has_value());
  EXPECT_FALSE(vm.isCreating.get());
  EXPECT_FALSE(vm.isLoading.get());
  // Only the required NOTE gets a validation result; the optional COMMENT stays at none.
  EXPECT_NE(text(vm.transferFields.get()[0]).validation(), ValidationResult::none());
  EXPECT_EQ(text(vm.transferFields.get()[1]).validation(), ValidationResult::none());

  // A tap while a Continue is being handled is ignored altogether.
  host().advance(Duration(1.5));
  // The view model is forced into the creating state to stand for a Continue already in progress.
  view->viewModel()->isCreating = true;
  text(vm.transferFields.get()[0]).setValidation(ValidationResult::none());
  ASSERT_TRUE(host().tap(byId("continueButton")));
  host().advance(Duration::zero());
  EXPECT_EQ(trackedCount(kContinueTapped), 1);
  // The cleared validation stays none, showing that validation never ran for the ignored tap.
  EXPECT_EQ(text(vm.transferFields.get()[0]).validation(), ValidationResult::none());
  EXPECT_EQ(router().stepsStack().size(), 1u);
  // Reset, so the next tap is handled normally.
  view->viewModel()->isCreating = false;

  // Valid: the form's own objects are stored and the review is pushed.
  ASSERT_TRUE(host().type(byId("NOTE"), "rent"));
  host().advance(Duration(1.5));
  ASSERT_TRUE(host().tap(byId("continueButton")));
  host().advance(Duration::zero());
  EXPECT_EQ(trackedCount(kContinueTapped), 2);
  ASSERT_TRUE(flow().filledTransferFields.has_value());
  // The stored list is the same list of pointers the form holds, not copies.
  EXPECT_EQ(*flow().filledTransferFields, vm.transferFields.get());
  EXPECT_EQ(text(flow().filledTransferFields->at(0)).value(), "rent");
  EXPECT_EQ(router().stepsStack(), (std::vector<StateStep>{StateStep::additionalInfo(), StateStep::review()}));
  EXPECT_FALSE(vm.isCreating.get());
}

TEST_F(AdditionalInformationViewTest, AnEmptySetOrNoInteractorStillOpensTheReview) {
  // A set without fields: an empty list is stored.
  flow().recipient = ana();
  flow().transferFields = infoFieldSet({});
  ASSERT_NE(open(), nullptr);
  ASSERT_TRUE(host().tap(byId("continueButton")));
  host().advance(Duration::zero());
  ASSERT_TRUE(flow().filledTransferFields.has_value());
  EXPECT_TRUE(flow().filledTransferFields->empty());
  EXPECT_EQ(router().stepsStack().back(), StateStep::review());
  popAll();

  // A screen without an interactor stores nothing but moves on all the same.
  flow().filledTransferFields.reset();
  // The screen is built directly, without the container's factory, so it has no interactor.
  auto bare = std::make_shared<AdditionalInformationView>();
  bare->continueTapped();
  // Even so, Continue pushes the review on the shared router, and Back pops it again.
  EXPECT_EQ(router().stepsStack(), std::vector<StateStep>{StateStep::review()});
  EXPECT_FALSE(flow().filledTransferFields.has_value());
  bare->backTapped();
  EXPECT_TRUE(router().stepsStack().empty());
}

TEST_F(AdditionalInformationViewTest, BackForgetsTheValuesAndViewedIsSentOnEveryAppearance) {
  flow().recipient = ana();
  flow().transferFields = infoFieldSet({infoSchemaField("NOTE", "TEXT")});
  // A step below is pushed first, so that Back has somewhere to return and lastStep can be
  // checked.
  router().push(StateStep::startTransfer());
  ASSERT_NE(open(), nullptr);
  EXPECT_EQ(trackedCount(kViewed), 1);
  ASSERT_TRUE(host().type(byId("NOTE"), "rent"));
  ASSERT_TRUE(host().tap(byId("continueButton")));
  host().advance(Duration::zero());
  ASSERT_EQ(router().stepsStack().back(), StateStep::review());

  // Back from the review: the screen appears again, with the entry.
  router().pop();
  host().advance(Duration::zero());
  // Returning from the review counts as a new appearance and tracks Viewed again.
  EXPECT_EQ(trackedCount(kViewed), 2);
  EXPECT_EQ(host().find(byId("NOTE")).text(), "rent");

  // Its own back button forgets the values and pops.
  ASSERT_TRUE(host().tap(byId("additionalInformationBackButton")));
  host().advance(Duration::zero());
  EXPECT_EQ(trackedCount(kBackTapped), 1);
  EXPECT_FALSE(flow().filledTransferFields.has_value());
  EXPECT_EQ(router().stepsStack(), std::vector<StateStep>{StateStep::startTransfer()});
  EXPECT_EQ(flow().lastStep, StateStep::startTransfer());

  // Built again, the form has no entries.
  ASSERT_NE(open(), nullptr);
  // Because Back cleared the filled values, the form is rebuilt from the set with no entries.
  EXPECT_EQ(host().find(byId("NOTE")).text(), "");
  EXPECT_EQ(trackedCount(kViewed), 3);
}

TEST_F(AdditionalInformationViewTest, LayoutAndLoadingOverlay) {
  flow().recipient = ana();
  flow().recipientAccount = infoAccount("BANK_ACCOUNT", "MEX");
  flow().transferFields = infoFieldSet({infoSchemaField("SOURCE_OF_FUNDS", "DROPDOWN"), infoSchemaField("NOTE", "TEXT")});
  auto* view = open();
  ASSERT_NE(view, nullptr);
  const auto screen = host().topScreen();
  // The system back button is hidden in favour of the screen's own button in the navigation bar.
  EXPECT_TRUE(screen.backButtonHidden);
  EXPECT_TRUE(host().find(byKind(NodeKind::navigationBar)).find(byId("additionalInformationBackButton")).exists());
  EXPECT_EQ(host().find(byId("continueButton")).find(byKind(NodeKind::text)).text(), "Continue");
  // The loading overlay is detected by the "spinner" image anywhere in the tree.
  auto spinnerShown = [&] {
    for (const auto& image : host().findAll(byKind(NodeKind::image))) {
      if (image.imageName() == "spinner") return true;
    }
    return false;
  };
  EXPECT_FALSE(spinnerShown());
  view->viewModel()->isLoading = true;
  host().advance(Duration::zero());
  EXPECT_TRUE(spinnerShown());

  // Pictures for a person to look at.
  view->viewModel()->isLoading = false;
  // One snapshot is saved for each of the light and dark styles, each after the layout settles.
  for (bool dark : {false, true}) {
    testing::ScopedSnapshotStyle style(dark);
    host().advance(Duration::zero());
    EXPECT_TRUE(host().saveSnapshot(testing::reviewSnapshotPath(dark ? "additional-information-dark"
                                                                     : "additional-information-light")));
  }
}

}  // namespace
}  // namespace tivaro
