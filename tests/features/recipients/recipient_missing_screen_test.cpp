/*
 * Drives the recipient missing-information screen through the container's host, router and
 * scripted request service, checking what the update request carries, how a failure and a retry
 * behave, how continue is guarded, and how back and next steps change the router stack. Each test
 * first calls choose to seed the flow state with a transfer choice and a recipient, then open to
 * push the recipient list and missing steps and let the host build the view. Typing, tapping and
 * advancing the host's clock then drive the screen. Scripted answers or failures settle the PUT
 * requests that updates() collects.
 */
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "core/localization.hpp"
#include "features/recipients/recipient_missing_interactor.hpp"
#include "features/recipients/recipient_missing_view.hpp"
#include "forms/values/string_value.hpp"
#include "support/container_session.hpp"
#include "support/snapshots.hpp"
#include "recipient_form_support.hpp"

namespace tivaro {
namespace {

using nlohmann::json;
using namespace platform;
using testing::decodeSets;
using testing::fieldSet;
using testing::PostedEvent;
using testing::schemaField;
using StepKinds = std::vector<StateStep::Kind>;

// Every update the screen sends is expected as a PUT to this path; R-7 matches the recipientId
// that choose and answer use.
constexpr const char* kUpdatePath = "/v1/recipients/R-7";

// A stored recipient field in the shape the recipient JSON carries it, always typed TEXT; sent
// field lists are compared against these objects, so the shape must match what the screen sends.
json storedField(const std::string& id, const std::string& value) {
  return json{{"type", "TEXT"}, {"id", id}, {"value", value}};
}

// The fields the corridor asks for and the recipient lacks: a required middle name and an
// optional city, in two sets.
std::vector<FieldSets> missingSets() {
  return decodeSets(json::array({fieldSet("PERSONAL", json::array({schemaField("MIDDLE_NAME", true)})),
                                 fieldSet("CONTACT", json::array({schemaField("ADDRESS_CITY", false)}))}));
}

// The missing-information screen built by the container's view factory over scripted answers.
class RecipientMissingScreenTest : public ::testing::Test, public testing::ContainerScreens {
 protected:
  // Each test starts from the container seeded with two recipients; the screen under test is only
  // built later, by open.
  RecipientMissingScreenTest() { show({.recipients = 2}); }

  // A bank-account choice for Mexico and a recipient holding `stored` (absent: no list at all).
  void choose(std::optional<json> stored, std::string method = "BANK_ACCOUNT") {
    Quote quote;
    quote.quoteHistoryId = "QH-1";
    quote.destinationCurrencyISO3Code = "MXN";
    quote.receiveAmount.currency.iso3Code = "XXX";  // this form reads the quote's destination currency
    Corridor corridor;
    // The country name is what the description is expected to name, and MEX is the code the update
    // body carries as dstCountryIso3Code.
    corridor.destinationCountry = Country{std::nullopt, "Mexico", "MEX"};
    flow().setTransferChoice(TransferType(method), quote, Quote::QuoteType::sendAmount, corridor, std::nullopt,
                             std::nullopt, std::nullopt, std::nullopt);
    json recipient{{"recipientId", "R-7"}, {"firstName", "Ana"}, {"lastName", "Ruiz"}};
    // An absent `stored` leaves the fields key out entirely, which differs from an empty array;
    // the first test covers both cases.
    if (stored) recipient["fields"] = *stored;
    // Decodes the recipient from JSON text, as a server answer would be decoded; value() assumes
    // decoding succeeds.
    flow().recipient = platform::decodeJsonText<RecipientData>(recipient.dump()).value();
  }
  void open() {
    // The recipient list sits beneath the missing step so that back has somewhere to pop to; the
    // stack checks expect these two kinds in this order.
    router().push(StateStep::recipientList(true));
    router().push(StateStep::missing(missingSets()));
    // Advancing by zero lets the host run pending work and build the pushed screen; without it no
    // RecipientMissingView is on top, and the assertion prints the host's tree.
    host().advance(Duration::zero());
    ASSERT_NE(view(), nullptr) << host().dump();
  }

  RecipientMissingView* view() { return top<RecipientMissingView>(); }
  RecipientMissingViewModel& vm() { return *view()->viewModel(); }

  std::string text(std::size_t index) {
    // Reads the form value at `index` as text; the cast gives null for a non-string field, so this
    // only suits StringValue fields such as the middle name at index 0.
    return std::dynamic_pointer_cast<StringValue>(vm().fields.get().at(index))->value();
  }
  void tapContinue() {
    // Waiting one second first matters: a second tap within the second is ignored, as the guard
    // test shows, so without this wait repeated continues could be swallowed.
    host().advance(Duration(1.0));
    ASSERT_TRUE(host().tap(byId("recipientMissingButtonContinue")));
    host().advance(Duration::zero());
  }
  // Collects the body of every PUT to the update path, in sending order, parsing a missing body as
  // JSON null; the request log is not cleared between loop cases, so the list keeps growing.
  std::vector<json> updates() const {
    std::vector<json> out;
    for (const auto& r : session.services.requests->sent()) {
      if (r.method == HTTPMethod::PUT && r.target == kUpdatePath) out.push_back(json::parse(r.body.value_or("null")));
    }
    return out;
  }
  StepKinds stack() { return testing::stackKinds(router()); }
  // A server answer for R-7 whose fields list is `fields`, in the same shape choose decodes.
  static std::string answer(const json& fields) {
    return json{{"recipientId", "R-7"}, {"firstName", "Ana"}, {"lastName", "Ruiz"}, {"fields", fields}}.dump();
  }
};

TEST_F(RecipientMissingScreenTest, TheUpdateSendsTheStoredFieldsThenTheTypedOnes) {
  const json stored = json::array({storedField("LAST_NAME", "Ruiz"), storedField("FIRST_NAME", "Ana"),
                                   storedField("MIDDLE_NAME", "old")});
  const json typed = storedField("MIDDLE_NAME", "Luz");
  struct Case {
    std::string name;
    std::optional<json> stored;
    json sent;
  };
  // The body is expected to keep the stored fields in their order, even the stale MIDDLE_NAME, and
  // to append the typed middle name; with no list or an empty one, only the typed field goes out.
  const std::vector<Case> cases = {
      // Nothing replaced and no duplicate looked for; the empty optional city is left out.
      {"stored fields first, unchanged", stored, json::array({stored[0], stored[1], stored[2], typed})},
      {"no stored list", std::nullopt, json::array({typed})},
      {"an empty stored list", json::array(), json::array({typed})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    choose(c.stored);
    open();
    ASSERT_TRUE(host().type(byId("MIDDLE_NAME"), "Luz"));
    tapContinue();
    ASSERT_FALSE(updates().empty());
    // Besides the fields, the body carries the corridor's country code, the quote's destination
    // currency, the transfer method and a PERSON user type.
    EXPECT_EQ(updates().back(), (json{{"dstCountryIso3Code", "MEX"},
                                      {"dstCurrencyIso3Code", "MXN"},
                                      {"transferMethod", "BANK_ACCOUNT"},
                                      {"userType", "PERSON"},
                                      {"fields", c.sent}}));
    // Failing the outstanding PUT and emptying the router stack resets things, so the next case
    // opens a fresh screen and updates().back() is its newest request.
    requests().fail(HTTPMethod::PUT, kUpdatePath, APIFailure::networkError());
    while (!router().stepsStack().empty()) router().pop();
    host().advance(Duration::zero());
  }
}

TEST_F(RecipientMissingScreenTest, AFailureKeepsEverythingAndTheRetrySendsTheSameList) {
  choose(json::array({storedField("FIRST_NAME", "Ana")}));
  open();
  ASSERT_TRUE(host().type(byId("MIDDLE_NAME"), "Luz"));
  tapContinue();
  // Loading is raised as soon as the PUT goes out, before any answer.
  EXPECT_TRUE(vm().isLoading.get());
  const APIFailure failure = APIFailure::failure(APIError{"Update rejected", "raw", "MIDDLE_NAME", "E422"});
  requests().fail(HTTPMethod::PUT, kUpdatePath, failure);
  host().advance(Duration::zero());

  // The failure is expected to be posted once under the endpoint name, with its localized
  // description and an empty request id.
  EXPECT_EQ(session.services.logger->postedEvents(),
            (std::vector<PostedEvent>{{"PUT /recipients", failure.localizedDescription(), ""}}));
  EXPECT_FALSE(vm().isLoading.get());
  EXPECT_EQ(vm().error.get(), failure);
  EXPECT_TRUE(host().exists(byText("Update rejected")));
  EXPECT_EQ(text(0), "Luz");
  // The flow's recipient still holds its single stored field, because nothing is written back
  // until an update succeeds.
  EXPECT_TRUE(flow().recipient->fields->size() == 1);
  EXPECT_EQ(stack(), (StepKinds{StateStep::Kind::recipientList, StateStep::Kind::missing}));
  testing::saveSnapshotsIfAsked(host(), "recipient-missing-failure");

  // The banner's button tracks only its own event and sends the same list again.
  ASSERT_TRUE(host().tap(byText(localizedString("tvk_error_try_again"))));
  host().advance(Duration(0.2));
  // The retry is a second PUT whose body equals the first.
  ASSERT_EQ(updates().size(), 2u);
  EXPECT_EQ(updates()[0], updates()[1]);
  EXPECT_EQ(trackedCount(RecipientMissingView::errorActionTappedEvent), 1);
  EXPECT_EQ(trackedCount(RecipientMissingView::continueTappedEvent), 1);
}

TEST_F(RecipientMissingScreenTest, ASuccessfulUpdateBecomesTheFlowsRecipientAndMovesOnByTheFlowRules) {
  struct Case {
    std::string name;
    bool hasAccount;
    StateStep::Kind next;
  };
  // Where the screen moves after a successful answer depends on the flow: without a recipient
  // account it pushes the bank step, and with one it goes straight to review.
  const std::vector<Case> cases = {
      {"no account yet", false, StateStep::Kind::bank},
      {"a saved bank account", true, StateStep::Kind::review},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    choose(json::array({storedField("FIRST_NAME", "Ana")}));
    if (c.hasAccount) {
      RecipientAccount account;
      account.recipientAccountId = "A-1";
      flow().recipientAccount = account;
    }
    open();
    ASSERT_TRUE(host().type(byId("MIDDLE_NAME"), "Luz"));
    tapContinue();
    const json saved = json::array({storedField("FIRST_NAME", "Ana"), storedField("MIDDLE_NAME", "Luz")});
    // The answer's fields, not the typed values, become the flow's recipient, and the answer's
    // request id rq-put is expected on the posted success event.
    requests().answer(HTTPMethod::PUT, kUpdatePath, answer(saved), "rq-put");
    host().advance(Duration::zero());

    ASSERT_TRUE(flow().recipient->fields.has_value());
    EXPECT_EQ(flow().recipient->fields->size(), 2u);
    EXPECT_EQ(stack(), (StepKinds{StateStep::Kind::recipientList, StateStep::Kind::missing, c.next}));
    EXPECT_EQ(session.services.logger->postedEvents().back(), (PostedEvent{"PUT /recipients", "", "rq-put"}));
    while (!router().stepsStack().empty()) router().pop();
    // The account is reset so that the next case starts without one.
    flow().recipientAccount.reset();
    host().advance(Duration::zero());
  }
}

TEST_F(RecipientMissingScreenTest, AnInvalidFormSendsNothingAndContinueIsGuardedForASecond) {
  choose(json::array());
  open();
  tapContinue();  // the middle name is required
  EXPECT_TRUE(updates().empty());
  EXPECT_FALSE(vm().isLoading.get());
  EXPECT_FALSE(testing::spinnerShown(host()));
  // The failed validation sits on the first form field, the required middle name.
  EXPECT_TRUE(std::dynamic_pointer_cast<StringValue>(vm().fields.get()[0])->validation().isFail());
  EXPECT_EQ(trackedCount(RecipientMissingView::continueTappedEvent), 1);

  ASSERT_TRUE(host().type(byId("MIDDLE_NAME"), "Luz"));
  tapContinue();
  ASSERT_TRUE(host().tap(byId("recipientMissingButtonContinue")));  // within the second: ignored
  host().advance(Duration::zero());
  // Only one PUT went out although continue was tapped three times; the tracked count of two shows
  // that the guarded tap is not tracked either.
  EXPECT_EQ(updates().size(), 1u);
  EXPECT_EQ(trackedCount(RecipientMissingView::continueTappedEvent), 2);
}

TEST_F(RecipientMissingScreenTest, TheExplanationNamesTheCountryAndTheFormWaitsForIt) {
  choose(json::array());
  open();
  EXPECT_EQ(trackedCount(RecipientMissingView::viewedEvent), 1);
  EXPECT_TRUE(host().exists(byText(localizedString("tvk_additional_information"))));
  EXPECT_EQ(host().find(byId("recipientMissingDescription")).text(),
            localizedString("tvk_additional_information_description", {"Mexico"}));
  EXPECT_TRUE(host().exists(byId("MIDDLE_NAME")));
  testing::saveSnapshotsIfAsked(host(), "recipient-missing");

  // Clearing the view model's country redraws the description with an empty name and, as the next
  // check shows, hides the form fields.
  vm().country = std::nullopt;
  host().settle();
  EXPECT_EQ(host().find(byId("recipientMissingDescription")).text(),
            localizedString("tvk_additional_information_description", {""}));
  EXPECT_FALSE(host().exists(byId("MIDDLE_NAME")));
  EXPECT_EQ(trackedCount(RecipientMissingView::viewedEvent), 1);  // once, when loaded, not per drawing
}

TEST_F(RecipientMissingScreenTest, BackHandsOverTheRecipientAndAccountThenPopsAndNextStepsArePushedOnce) {
  choose(json::array());
  open();
  auto state = view()->viewModel();

  // `undefined` pushes nothing; another step is pushed once and the request cleared.
  state->nextStep = StateStep::undefined();
  host().settle();
  EXPECT_EQ(stack().size(), 2u);
  state->nextStep = StateStep::review();
  host().advance(Duration::zero());
  EXPECT_EQ(stack(), (StepKinds{StateStep::Kind::recipientList, StateStep::Kind::missing, StateStep::Kind::review}));
  // After pushing, the view model resets its request to undefined, so the same step is not pushed
  // again.
  EXPECT_EQ(state->nextStep.get().kind(), StateStep::Kind::undefined);
  // Popping the review step returns to the missing screen for the hand-over part.
  router().pop();
  host().advance(Duration::zero());

  // The factory's screen ignores the hand-over; one given a callback receives it before the pop,
  // also while an update is still out.
  ASSERT_TRUE(host().type(byId("MIDDLE_NAME"), "Luz"));
  tapContinue();
  std::vector<std::pair<std::string, std::size_t>> handed;
  // A second screen on the same router shares the factory screen's interactor, so its back tap
  // sees the same recipient and the pending update; the callback records the recipient id and the
  // stack size at the moment it runs.
  RecipientMissingView screen(root->router(), [&](std::optional<RecipientData> r, std::optional<RecipientAccount> a) {
    handed.emplace_back(r ? r->recipientId : "none", stack().size());
    EXPECT_FALSE(a.has_value());
  });
  screen.setInteractor(view()->interactor());
  screen.backTapped();
  host().advance(Duration::zero());
  // A stack size of two shows the callback ran before the missing step was popped.
  EXPECT_EQ(handed, (std::vector<std::pair<std::string, std::size_t>>{{"R-7", 2u}}));
  // Back pops only the missing step and leaves the recipient list.
  EXPECT_EQ(stack(), (StepKinds{StateStep::Kind::recipientList}));
  EXPECT_EQ(trackedCount(RecipientMissingView::backTappedEvent), 1);
}

}  // namespace
}  // namespace tivaro
