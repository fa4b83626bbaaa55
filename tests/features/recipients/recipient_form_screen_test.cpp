/*
 * Tests the recipient details form: how the presenter turns decoded field sets into ordered form
 * values, and how the create/edit screen built by the container saves a recipient.
 * RecipientFormScreenTest starts a session with two recipients. Its tests call choose() to store
 * the method, quote, corridor and field sets in the flow, then open() to push the recipient list
 * and the form. Saves go through scripted requests, a POST to /v1/recipients for a create and a
 * PUT to its id for an update. Tests check the request body, the logger records, the step stack
 * and the rendered view, and one test drives RecipientInteractor with its own presenter and view
 * model and no screen.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "core/localization.hpp"
#include "features/recipients/recipient_interactor.hpp"
#include "features/recipients/recipient_presenter.hpp"
#include "features/recipients/recipient_view.hpp"
#include "forms/fields/phone_number_field.hpp"
#include "forms/values/string_value.hpp"
#include "support/container_session.hpp"
#include "support/snapshots.hpp"
#include "recipient_form_support.hpp"

namespace tivaro {
namespace {

using nlohmann::json;
using namespace platform;
using testing::decodeSets;
using testing::dropdownField;
using testing::fieldSet;
using testing::PostedEvent;
using testing::schemaField;
using StepKinds = std::vector<StateStep::Kind>;

// Prefix of both create and update targets; saves() keeps every non-GET request under it.
constexpr const char* kCreatePath = "/v1/recipients";

// Names, a middle name and a phone (both optional) and a required country dropdown.
json standardSets() {
  // BIRTH_DATE makes no value but still takes order 1 in CONTACT, which puts ADDRESS_COUNTRY at
  // order 2.
  return json::array({fieldSet("PERSONAL", json::array({schemaField("FIRST_NAME", true), schemaField("MIDDLE_NAME", false),
                                                        schemaField("LAST_NAME", true)})),
                      fieldSet("CONTACT", json::array({schemaField("PHONE_NUMBER", false, "PHONE_NUMBER"),
                                                       schemaField("BIRTH_DATE", false, "DATE"),
                                                       dropdownField("ADDRESS_COUNTRY", {"GTM", "MEX"})}))});
}

// Only the fields the form reads are set; other quote members keep their defaults.
Quote quote() {
  Quote q;
  q.quoteHistoryId = "QH-1";
  q.receiveAmount.currency.iso3Code = "MXN";
  q.destinationCurrencyISO3Code = "XXX";  // the create form reads the receive amount's currency
  return q;
}

// Renders a value as id@order/group, using -1 and - when absent, and adds =option id or =none for
// option pickers, for example ADDRESS_COUNTRY@2/CONTACT=MEX.
std::string describe(const AnyValue& value) {
  const auto& field = value.fieldReadonlyData();
  std::string out = field.id() + "@" + std::to_string(field.order().value_or(-1)) + "/" + field.group().value_or("-");
  if (const auto* picker = dynamic_cast<const PickerFieldValue<OptionsSet>*>(&value)) {
    out += "=" + (picker->value() ? picker->value()->id : std::string("none"));
  }
  return out;
}

// Fed straight to the presenter: orders restart at 0 in every set, and the country picker
// preselects the option whose id matches the given country.
TEST(RecipientFormValues, BuiltSetBySetWithOrdersPerSetAndThePreselectedCountry) {
  testing::ContainerSession session;  // the form values resolve the configuration and resources
  struct Case {
    std::string name;
    json sets;
    std::string country;
    std::vector<std::string> expected;
  };
  // In the third case, A (DATE) and B (CHECKBOX) add no values but still use orders 0 and 1, so C
  // comes out at 2, and sets that are absent or empty add nothing.
  const std::vector<Case> cases = {
      {"orders restart in every set", standardSets(), "MEX",
       {"FIRST_NAME@0/PERSONAL", "MIDDLE_NAME@1/PERSONAL", "LAST_NAME@2/PERSONAL", "PHONE_NUMBER@0/CONTACT",
        "ADDRESS_COUNTRY@2/CONTACT=MEX"}},
      {"no option of the country: nothing chosen", standardSets(), "COL",
       {"FIRST_NAME@0/PERSONAL", "MIDDLE_NAME@1/PERSONAL", "LAST_NAME@2/PERSONAL", "PHONE_NUMBER@0/CONTACT",
        "ADDRESS_COUNTRY@2/CONTACT=none"}},
      {"sets without fields and other kinds add nothing",
       json::array({fieldSet("ABSENT", std::nullopt), fieldSet("EMPTY", json::array()),
                    fieldSet("OTHER", json::array({schemaField("A", true, "DATE"), schemaField("B", true, "CHECKBOX"),
                                                   schemaField("C", true)}))}),
       "MEX", {"C@2/OTHER"}},
      {"nothing at all", json::array(), "MEX", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto viewModel = std::make_shared<RecipientViewModel>();
    RecipientPresenter presenter;
    presenter.viewModel = viewModel;
    // The country passed in is stored on the view model even when the form has no fields.
    presenter.presentFields(decodeSets(c.sets), Country{std::nullopt, "Somewhere", c.country});
    std::vector<std::string> shown;
    for (const auto& value : viewModel->fields.get()) shown.push_back(describe(*value));
    EXPECT_EQ(shown, c.expected);
    ASSERT_TRUE(viewModel->country.get().has_value());  // also for an empty form
    EXPECT_EQ(viewModel->country.get()->iso3Code, c.country);
  }
}

// The create and edit screen built by the container's view factory over scripted answers.
class RecipientFormScreenTest : public ::testing::Test, public testing::ContainerScreens {
 protected:
  // Every test starts from a container screen session that holds two recipients.
  RecipientFormScreenTest() { show({.recipients = 2}); }

  // The form reads this choice from the flow when it opens, so it must be set before open().
  void choose(const std::string& method, const json& sets = standardSets()) {
    Corridor corridor;
    corridor.destinationCountry = Country{std::nullopt, "Mexico", "MEX"};
    flow().setTransferChoice(TransferType(method), quote(), Quote::QuoteType::sendAmount, corridor, std::nullopt,
                             std::nullopt, decodeSets(sets), std::nullopt);
  }
  // The who-are-you-sending-to list, then the form over it.
  void open() {
    // The list step sits under the form, so Back from the form lands on it.
    router().push(StateStep::recipientList(true));
    router().push(StateStep::recipient());
    host().advance(Duration::zero());
    ASSERT_NE(view(), nullptr) << host().dump();
  }
  // Back to the root screen, with no recipient chosen.
  void close() {
    while (!router().stepsStack().empty()) router().pop();
    // Recipient and pickup fields are cleared so the next looped case starts with nothing chosen.
    flow().recipient.reset();
    flow().transferCashPickupFields.reset();
    host().advance(Duration::zero());
  }

  RecipientView* view() { return top<RecipientView>(); }
  RecipientViewModel& vm() { return *view()->viewModel(); }
  // The reference cast throws std::bad_cast if the interactor has another type.
  RecipientInteractor& scene() { return dynamic_cast<RecipientInteractor&>(*view()->interactor()); }

  // Returns the first value with the given field id; when none exists it records a test failure
  // and returns null.
  std::shared_ptr<AnyValue> value(const std::string& id) {
    for (const auto& v : vm().fields.get()) {
      if (v->fieldReadonlyData().id() == id) return v;
    }
    ADD_FAILURE() << "no value " << id;
    return nullptr;
  }
  void fillNames() {
    ASSERT_TRUE(host().type(byId("FIRST_NAME"), "Ana"));
    ASSERT_TRUE(host().type(byId("LAST_NAME"), "Ruiz"));
  }
  // A tap on Continue, a second after the last one so the button's own guard lets it through.
  void tapContinue() {
    host().advance(Duration(1.0));
    ASSERT_TRUE(host().tap(byId("recipientViewButtonContinue")));
    // A zero advance runs the validation and any request the tap starts.
    host().advance(Duration::zero());
  }
  std::vector<testing::ScriptedRequestable::Request> saves() const {
    std::vector<testing::ScriptedRequestable::Request> out;
    for (const auto& r : session.services.requests->sent()) {
      // rfind at position 0 is a prefix test, so both /v1/recipients and /v1/recipients/<id>
      // match.
      if (r.target.rfind(kCreatePath, 0) == 0 && r.method != HTTPMethod::GET) out.push_back(r);
    }
    return out;
  }
  // A save with no body parses as JSON null.
  json lastBody() const { return json::parse(saves().back().body.value_or("null")); }
  bool spinnerShown() { return testing::spinnerShown(host()); }
  StepKinds stack() { return testing::stackKinds(router()); }
  std::vector<PostedEvent> events() const { return session.services.logger->postedEvents(); }
  // Minimal server answer for a saved recipient with the given id and no extra fields.
  static std::string answer(const std::string& id) {
    return json{{"recipientId", id}, {"firstName", "Ana"}, {"lastName", "Ruiz"}, {"fields", json::array()}}.dump();
  }
};

// Checks the save body built by the interactor: values in form order, the phone only when a number
// is typed, and the method taken from the flow's choice.
TEST_F(RecipientFormScreenTest, TheBodyHoldsTheFilledValuesInFormOrderAndTheFlowsChoice) {
  const json names = json::array({{{"type", "TEXT"}, {"id", "FIRST_NAME"}, {"value", "Ana"}},
                                  {{"type", "TEXT"}, {"id", "LAST_NAME"}, {"value", "Ruiz"}}});
  const json country = {{"type", "DROPDOWN"},
                        {"id", "ADDRESS_COUNTRY"},
                        {"name", "ADDRESS_COUNTRY label"},
                        {"value", "MEX"},
                        {"displayValue", "MEX name"}};
  // Expected fields: the names, then the phone when given, then the country with its label and
  // display value.
  auto fields = [&](std::optional<json> phone) {
    json out = names;
    if (phone) out.push_back({{"type", "PHONE_NUMBER"}, {"id", "PHONE_NUMBER"}, {"value", *phone}});
    out.push_back(country);
    return out;
  };
  struct Case {
    std::string name;
    std::string method;
    std::optional<CountryCallingCode> code;
    std::string number;
    std::string sentMethod;
    json sentFields;
  };
  // "+52" is sent as the number 52; a phone with no code has an empty country and code 0; the
  // unknown method is sent as an empty string, and an empty number leaves the phone out.
  const std::vector<Case> cases = {
      {"a calling code read as a number", "BANK_ACCOUNT", CountryCallingCode{"Mexico", "MEX", "+52"}, "5512345678",
       "BANK_ACCOUNT",
       fields(json{{"countryIso3Code", "MEX"}, {"countryPhoneCode", 52}, {"number", "5512345678"}})},
      {"a phone without calling code", "CASH_PICKUP", std::nullopt, "5512345678", "CASH_PICKUP",
       fields(json{{"countryIso3Code", ""}, {"countryPhoneCode", 0}, {"number", "5512345678"}})},
      {"no phone, a method without a code", "SOMETHING_ELSE", std::nullopt, "", "", fields(std::nullopt)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The scene alone: a shown phone field would pick a calling code whenever it is drawn.
    auto state = std::make_shared<RecipientViewModel>();
    auto presenter = std::make_shared<RecipientPresenter>();
    presenter->viewModel = state;
    // Built over the standard sets, so the form indexes are 0 first name, 1 middle name, 2 last
    // name and 3 phone.
    auto scene = std::make_shared<RecipientInteractor>(GetRecipientFields{std::nullopt, decodeSets(standardSets())},
                                                       quote(), Country{std::nullopt, "Mexico", "MEX"},
                                                       TransferType(c.method), std::nullopt, std::nullopt);
    scene->presenter = presenter;
    scene->loadFields();
    const auto& form = state->fields.get();
    std::dynamic_pointer_cast<StringValue>(form[0])->setValue("Ana");
    std::dynamic_pointer_cast<StringValue>(form[2])->setValue("Ruiz");  // the middle name stays empty
    const auto& phone = std::dynamic_pointer_cast<PhoneFieldValue>(form[3])->value();
    phone->setCountryCallingCode(c.code);
    phone->setPhoneNumber(c.number);
    // Validation passes with the middle name empty because only the first and last names are
    // required.
    ASSERT_TRUE(state->validateFields());
    scene->saveRecipient(form);
    host().advance(Duration::zero());
    ASSERT_FALSE(saves().empty());
    EXPECT_EQ(saves().back().method, HTTPMethod::POST);
    // MXN comes from the quote's receive amount, and userType is PERSON in every case.
    EXPECT_EQ(lastBody(), (json{{"dstCountryIso3Code", "MEX"},
                                {"dstCurrencyIso3Code", "MXN"},
                                {"transferMethod", c.sentMethod},
                                {"userType", "PERSON"},
                                {"fields", c.sentFields}}));
  }
}

// For each method, a successful create sets the flow's recipient and pushes exactly one step for
// that method.
TEST_F(RecipientFormScreenTest, ACreateBecomesTheFlowsRecipientAndTheMethodsStepIsPushedOnce) {
  struct Case {
    std::string method;
    bool requiredPickupFields;
    StateStep::Kind next;
  };
  // Cash pickup leads to the cash step only when the flow holds pickup fields (here one required
  // REGION field); otherwise it leads to pany.
  const std::vector<Case> cases = {
      {"BANK_ACCOUNT", false, StateStep::Kind::bank},
      {"PUSH_TO_CARD", false, StateStep::Kind::card},
      {"MOBILE_WALLET", false, StateStep::Kind::mobileWallet},
      {"CASH_PICKUP", true, StateStep::Kind::cash},
      {"CASH_PICKUP", false, StateStep::Kind::pany},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.method);
    choose(c.method);
    if (c.requiredPickupFields) {
      const json required = json::array({schemaField("REGION", true)});
      flow().transferCashPickupFields = decodeSets(json::array({fieldSet("CASH_PICKUP_FIELDS", required)}))[0];
    }
    open();
    fillNames();
    tapContinue();
    // Right after Continue the save is in flight, and the spinner shows until the answer arrives.
    EXPECT_TRUE(vm().isLoading.get());
    EXPECT_TRUE(spinnerShown());
    // Each logged create record keeps the answer's request id, rq-created.
    requests().answer(HTTPMethod::POST, kCreatePath, answer("R-new"), "rq-created");
    host().advance(Duration::zero());

    ASSERT_TRUE(flow().recipient.has_value());
    EXPECT_EQ(flow().recipient->recipientId, "R-new");
    EXPECT_EQ(stack(), (StepKinds{StateStep::Kind::recipientList, StateStep::Kind::recipient, c.next}));
    if (c.next == StateStep::Kind::card) {
      // The card step asks for its card session at once and stays until that request ends.
      requests().fail(HTTPMethod::POST, "/v1/card-onboarding-sessions",
                      APIFailure::failure(APIError{"Sessions are down", {}, {}, "E500"}));
      host().advance(Duration::zero());
    }
    // close() empties the stack so the next case opens on a fresh form.
    close();
  }
  auto recipientEvents = events();
  // Keeps only the create records, one per case, each with empty details and the scripted request
  // id.
  std::erase_if(recipientEvents, [](const PostedEvent& e) { return e.operation != "POST /recipients"; });
  EXPECT_EQ(recipientEvents, std::vector<PostedEvent>(5, {"POST /recipients", "", "rq-created"}));
}

// After a successful create, the same interactor saves again as a PUT to the created id, sending
// only this screen's values.
TEST_F(RecipientFormScreenTest, ASecondSaveUpdatesTheCreatedRecipientWithOnlyTheTypedFields) {
  choose("BANK_ACCOUNT");
  open();
  // Kept here so they stay usable after the bank step is pushed on top of the form.
  auto form = view()->interactor();
  auto state = view()->viewModel();
  fillNames();
  tapContinue();
  requests().answer(HTTPMethod::POST, kCreatePath, answer("R-new"));
  host().advance(Duration::zero());
  ASSERT_EQ(stack().back(), StateStep::Kind::bank);
  EXPECT_TRUE(state->isCreating.get());  // kept after a successful save

  // The same scene saves again: an update of what it created, with only this screen's values.
  std::dynamic_pointer_cast<StringValue>(state->fields.get()[1])->setValue("Luz");
  form->saveRecipient(state->fields.get());
  host().advance(Duration::zero());
  ASSERT_EQ(saves().size(), 2u);
  EXPECT_EQ(saves()[1].method, HTTPMethod::PUT);
  EXPECT_EQ(saves()[1].target, "/v1/recipients/R-new");
  EXPECT_EQ(lastBody()["fields"].size(), 4u);  // first, middle and last name and the country
  requests().answer(HTTPMethod::PUT, "/v1/recipients/R-new", answer("R-new"), "rq-put");
  host().advance(Duration::zero());
  // The update's record uses the operation PUT /recipients and the answer's request id.
  EXPECT_EQ(events().back(), (PostedEvent{"PUT /recipients", "", "rq-put"}));
}

// A rejected create logs one record and shows the error banner with a retry button, while the
// typed values, flow and stack stay as they were.
TEST_F(RecipientFormScreenTest, AFailedSaveShowsItsBannerKeepsTheValuesAndLeavesTheFlowAlone) {
  choose("BANK_ACCOUNT");
  open();
  fillNames();
  tapContinue();
  // The failure carries a message, raw text, a field id and a code but no request id, so the
  // record's third column is empty.
  const APIFailure failure = APIFailure::failure(APIError{"Name rejected", "raw", "FIRST_NAME", "E422"});
  requests().fail(HTTPMethod::POST, kCreatePath, failure);
  host().advance(Duration::zero());

  EXPECT_EQ(events(), (std::vector<PostedEvent>{{"POST /recipients", failure.localizedDescription(), ""}}));
  EXPECT_FALSE(vm().isLoading.get());
  EXPECT_FALSE(vm().isCreating.get());
  EXPECT_EQ(vm().error.get(), failure);
  EXPECT_TRUE(host().exists(byText(localizedString("tvk_error_try_again"))));
  EXPECT_EQ(std::dynamic_pointer_cast<StringValue>(value("FIRST_NAME"))->value(), "Ana");
  EXPECT_FALSE(flow().recipient.has_value());
  EXPECT_EQ(stack(), (StepKinds{StateStep::Kind::recipientList, StateStep::Kind::recipient}));
  testing::saveSnapshotsIfAsked(host(), "recipient-form-failure");

  // The banner's button submits again even while Continue counts as taken.
  vm().isCreating = true;
  ASSERT_TRUE(host().tap(byText(localizedString("tvk_error_try_again"))));
  host().advance(Duration(0.2));
  EXPECT_EQ(saves().size(), 2u);
  // The retry is tracked as an error action only, and Continue's count stays at the first tap.
  EXPECT_EQ(trackedCount(RecipientView::errorActionTappedEvent), 1);
  EXPECT_EQ(trackedCount(RecipientView::continueTappedEvent), 1);
}

// With LAST_NAME empty, Continue is tracked and marks the field failed but sends nothing; once the
// field is filled, the next tap sends one save.
TEST_F(RecipientFormScreenTest, AnInvalidFormSendsNothingAndLeavesContinueUsable) {
  choose("BANK_ACCOUNT");
  open();
  ASSERT_TRUE(host().type(byId("FIRST_NAME"), "Ana"));
  tapContinue();
  EXPECT_TRUE(saves().empty());
  EXPECT_FALSE(vm().isLoading.get());
  EXPECT_FALSE(vm().isCreating.get());
  EXPECT_FALSE(spinnerShown());
  EXPECT_EQ(trackedCount(RecipientView::continueTappedEvent), 1);
  EXPECT_TRUE(std::dynamic_pointer_cast<StringValue>(value("LAST_NAME"))->validation().isFail());

  ASSERT_TRUE(host().type(byId("LAST_NAME"), "Ruiz"));
  tapContinue();
  EXPECT_EQ(saves().size(), 1u);
}

// Three more taps after a Continue that started a save produce no second request.
TEST_F(RecipientFormScreenTest, ContinueIsTakenOncePerAttempt) {
  choose("BANK_ACCOUNT");
  open();
  fillNames();
  testing::saveSnapshotsIfAsked(host(), "recipient-form");
  tapContinue();
  // Within the second the button ignores the tap; after it, the screen's own guard does.
  ASSERT_TRUE(host().tap(byId("recipientViewButtonContinue")));
  host().advance(Duration(0.5));
  // At 0.5 seconds the button still ignores this tap.
  ASSERT_TRUE(host().tap(byId("recipientViewButtonContinue")));
  host().advance(Duration(1.0));
  // This tap falls after the button's second and is tracked, giving a count of 2, but the screen
  // sends no second save.
  ASSERT_TRUE(host().tap(byId("recipientViewButtonContinue")));
  host().advance(Duration::zero());
  EXPECT_EQ(saves().size(), 1u);
  EXPECT_EQ(trackedCount(RecipientView::continueTappedEvent), 2);
}

// The form fields render only while a country is known; the header texts and Continue stay shown
// without it.
TEST_F(RecipientFormScreenTest, PageNavigationAndTheFormOnlyOnceTheCountryIsKnown) {
  choose("BANK_ACCOUNT");
  open();
  EXPECT_EQ(trackedCount(RecipientView::viewedEvent), 1);
  EXPECT_TRUE(host().exists(byId("FIRST_NAME")));

  // settle lets the view redraw after the country is cleared.
  vm().country = std::nullopt;
  host().settle();
  EXPECT_FALSE(host().exists(byId("FIRST_NAME")));
  for (const char* key : {"tvk_enter_recipient_details", "tvk_enter_details_for_easy_transfers",
                          "tvk_recipient_details_review_disclaimer", "tvk_continue_button"}) {
    EXPECT_TRUE(host().exists(byText(localizedString(key)))) << key;
  }

  // Back pops this screen only.
  ASSERT_TRUE(host().tap(byId("recipientBackButton")));
  host().advance(Duration::zero());
  EXPECT_EQ(stack(), (StepKinds{StateStep::Kind::recipientList}));
  EXPECT_EQ(trackedCount(RecipientView::backTappedEvent), 1);

  // `undefined` pushes nothing; another step is pushed once and the request cleared.
  router().push(StateStep::recipient());
  host().advance(Duration::zero());
  auto state = view()->viewModel();
  // undefined leaves the stack at two steps.
  state->nextStep = StateStep::undefined();
  host().settle();
  EXPECT_EQ(stack().size(), 2u);
  // A real step is pushed once, and nextStep is then reset to undefined so it cannot push again.
  state->nextStep = StateStep::review();
  host().advance(Duration::zero());
  EXPECT_EQ(stack(), (StepKinds{StateStep::Kind::recipientList, StateStep::Kind::recipient, StateStep::Kind::review}));
  EXPECT_EQ(state->nextStep.get().kind(), StateStep::Kind::undefined);
}

}  // namespace
}  // namespace tivaro
