/*
 * Tests the sender's funding-card list, both the SenderAccountsViewModel on its own and the screen
 * built on it. CardsHarness sets sender id S-77, which forms kListPath. Its helpers push the list
 * step and answer the list request. A request only goes out on a run() turn, so every answer or
 * failure sits between run() calls. Model tests read the model's state fields (isLoading, cards,
 * error, details, showDetails) and its posted events. Screen tests tap the rendered host and check
 * the router stack, the analytics calls, the layout frames and optional snapshots.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "core/localization.hpp"
#include "features/sender/funding_cards/sender_accounts_page.hpp"
#include "features/sender/funding_cards/sender_accounts_view.hpp"
#include "features/sender/funding_cards/sender_accounts_view_model.hpp"
#include "card_steps.hpp"
#include "support/container_session.hpp"
#include "support/snapshots.hpp"
#include "ui/color_role.hpp"

namespace tivaro {
namespace {

using namespace platform;
using nlohmann::json;

// The account holder segment matches the sender id the harness constructor sets, so the model's
// GET is looked up under this exact path.
constexpr const char* kListPath = "/v1/accountHolders/S-77/accounts";

// Builds one account as the platform sends it: an accountId and an array of TEXT fields for brand,
// masked number, expiry and holder name. The expiry defaults to "1299". In kTwoCards, A2 gets
// "0120", and the tests treat that card as expired.
json cardJson(const std::string& id, const std::string& brand, const std::string& number,
              const std::string& expiry = "1299") {
  return {{"accountId", id},
          {"fields",
           {{{"type", "TEXT"}, {"id", "CARD_BRAND"}, {"value", brand}},
            {{"type", "TEXT"}, {"id", "PAYMENT_ACCOUNT_NUMBER"}, {"value", number}},
            {{"type", "TEXT"}, {"id", "EXPIRATION_DATE"}, {"value", expiry}},
            {{"type", "TEXT"}, {"id", "CARD_HOLDER_NAME"}, {"name", "Name on card"}, {"value", "Ana Ruiz"}}}}};
}

// Wraps the cards under an "accounts" key and serialises them as the response body of the list
// request.
std::string listJson(const std::vector<json>& cards) { return json{{"accounts", cards}}.dump(); }

const std::vector<json> kTwoCards = {cardJson("A1", "Visa", "************4242"),
                                     cardJson("A2", "Mastercard", "************5454", "0120")};

// Collects the accountIds in list order, so a comparison checks both which cards are listed and
// their order.
std::vector<std::string> ids(const std::vector<SenderAccount>& cards) {
  std::vector<std::string> out;
  for (const auto& c : cards) out.push_back(c.accountId);
  return out;
}

// Shared by the model and screen tests; TEST cases that loop build a fresh harness per case, so no
// request or flow state leaks between cases.
class CardsHarness : public testing::CardScreens {
 public:
  CardsHarness() { session.config->setSenderId("S-77"); }

  // The list screen pushed as a step, its first list request out.
  SenderAccountsView& open(bool isPreview) {
    show(StateStep::senderAccountList(isPreview));
    return *session.host.topScreen().viewAs<SenderAccountsView>();
  }
  // The second run() delivers the answer, so the model's state or the screen is updated before the
  // caller asserts.
  void answerList(const std::vector<json>& cards) {
    run();  // the request goes out on the next turn
    requests().answer(HTTPMethod::GET, kListPath, listJson(cards));
    run();
  }
};

class SenderAccountsModelTest : public ::testing::Test, public CardsHarness {
 protected:
  // The false argument selects the transfer mode, whose events use the "HowWouldYouLikeToPay - "
  // family.
  std::shared_ptr<SenderAccountsViewModel> model = std::make_shared<SenderAccountsViewModel>(false);
};

TEST_F(SenderAccountsModelTest, ListPhases) {
  model->fetchCards();
  // fetchCards sets isLoading at once, before any turn has run.
  EXPECT_TRUE(model->state->isLoading.get());
  answerList(kTwoCards);
  // Listed: the platform's order, the expired card included.
  EXPECT_FALSE(model->state->isLoading.get());
  EXPECT_EQ(ids(model->state->cards.get()), (std::vector<std::string>{"A1", "A2"}));
  EXPECT_FALSE(model->state->error.get());

  // A failure drops the cards shown before.
  model->fetchCards();
  // Sends the second list request so that it can be failed.
  run();
  requests().fail(HTTPMethod::GET, kListPath, testing::cardPlatformFailure("Accounts are down", "rq-3"));
  run();
  EXPECT_FALSE(model->state->isLoading.get());
  // On failure the cards list is emptied, not kept from the previous answer.
  EXPECT_TRUE(model->state->cards.get().empty());
  ASSERT_TRUE(model->state->error.get());
  EXPECT_EQ(model->state->error.get()->error.message, "Accounts are down");

  // An empty list is listed too, and clears the failure.
  model->fetchCards();
  answerList({});
  EXPECT_TRUE(model->state->cards.get().empty());
  EXPECT_FALSE(model->state->error.get());

  model->fetchCards();
  run();
  requests().fail(HTTPMethod::GET, kListPath, APIFailure::networkError());
  run();
  // One event per fetch, in order. The two answered fetches post an empty message with
  // "Unavailable". The platform failure posts its message and request id rq-3. The network error
  // posts its own message with no request id.
  EXPECT_EQ(posted(), (std::vector<testing::PostedEvent>{
                          {"GET /accountHolders/accounts", "", "Unavailable"},
                          {"GET /accountHolders/accounts", "Accounts are down", "rq-3"},
                          {"GET /accountHolders/accounts", "", "Unavailable"},
                          {"GET /accountHolders/accounts", APIFailure::networkError().error.message, ""},
                      }));
}

TEST_F(SenderAccountsModelTest, DeletesTheOpenCardAndReloads) {
  model->deleteCard();  // no card open: nothing
  // With no card open, deleteCard sends no request, never enters loading and posts no event.
  EXPECT_TRUE(requests().sent().empty());
  EXPECT_FALSE(model->state->isLoading.get());
  EXPECT_TRUE(posted().empty());

  model->fetchCards();
  answerList(kTwoCards);
  // Index 1 is A2, so the later DELETE targets /v1/accounts/A2.
  model->openDetails(model->state->cards.get()[1]);
  model->closeDetails();
  EXPECT_FALSE(model->state->showDetails.get());
  ASSERT_TRUE(model->state->details.get());  // closing keeps the card
  // Reopened so that deleteCard has a card and the sheet is showing during the failure case.
  model->openDetails(model->state->cards.get()[1]);

  // A failed deletion keeps the card, its sheet and the list.
  model->deleteCard();
  run();
  // isLoading is on while the DELETE is pending.
  EXPECT_TRUE(model->state->isLoading.get());
  requests().fail(HTTPMethod::DELETE, "/v1/accounts/A2", testing::cardPlatformFailure("Card in use", std::nullopt));
  run();
  EXPECT_FALSE(model->state->isLoading.get());
  EXPECT_EQ(model->state->error.get()->error.message, "Card in use");
  EXPECT_EQ(model->state->details.get()->accountId, "A2");
  EXPECT_TRUE(model->state->showDetails.get());
  EXPECT_EQ(model->state->cards.get().size(), 2u);
  // The failure has no request id, so the event's last field is empty.
  EXPECT_EQ(posted().back(), (testing::PostedEvent{"DELETE /sender/account", "Card in use", ""}));

  // A deletion closes the sheet, forgets the card and reloads; loading lasts until the list is in.
  model->deleteCard();
  run();
  requests().answer(HTTPMethod::DELETE, "/v1/accounts/A2", "{}");
  run();
  EXPECT_FALSE(model->state->showDetails.get());
  EXPECT_FALSE(model->state->details.get());
  // isLoading stays on after the DELETE succeeds because the reload GET is now pending; it only
  // clears once the list answer arrives.
  EXPECT_TRUE(model->state->isLoading.get());
  EXPECT_EQ(posted().back(), (testing::PostedEvent{"DELETE /sender/account", "", "Unavailable"}));
  ASSERT_TRUE(requests().isPending(HTTPMethod::GET, kListPath));
  answerList({kTwoCards[0]});
  EXPECT_FALSE(model->state->isLoading.get());
  EXPECT_EQ(ids(model->state->cards.get()), (std::vector<std::string>{"A1"}));
  EXPECT_FALSE(model->state->error.get());
}

// Each case uses a preview-mode model (true) on a flow whose last step is the list. The tapped
// card is expired. No quote opens only the details sheet. A quote chooses the card and moves to
// review. A quote plus a required transfer field moves to additionalInfo instead. The expired card
// is still chosen in both quote cases.
TEST(SenderAccountsModel, ATappedCardIsChosenOnlyInATransfer) {
  struct Case {
    const char* name;
    bool quote;
    bool requiredTransferField;
    std::optional<StateStep> next;  // none: only the details open
  };
  const std::vector<Case> cases = {
      {"no quote", false, false, std::nullopt},
      {"quote", true, false, StateStep::review()},
      {"quote with a required transfer field", true, true, StateStep::additionalInfo()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CardsHarness t;
    auto vm = std::make_shared<SenderAccountsViewModel>(true);
    t.flow->lastStep = StateStep::senderAccountList(true);
    if (c.quote) t.flow->quote = Quote{};
    if (c.requiredTransferField) {
      RecipientFields field;
      field.fieldId = "PURPOSE";
      field.isRequired = true;
      // A single required field is enough to make the next step additionalInfo rather than review.
      t.flow->transferFields = FieldSets{"TRANSFER_FIELDS", std::nullopt, std::vector<RecipientFields>{field}};
    }
    const SenderAccount expired =
        platform::decodeJsonText<SenderAccount>(cardJson("A9", "Visa", "4242", "0120").dump()).value();
    vm->cardTapped(expired);
    if (c.next) {
      ASSERT_TRUE(t.flow->senderAccount);
      EXPECT_EQ(t.flow->senderAccount->accountId, "A9");
      EXPECT_EQ(vm->nextStep.get(), *c.next);
      EXPECT_FALSE(vm->state->showDetails.get());
    } else {
      EXPECT_FALSE(t.flow->senderAccount);
      EXPECT_EQ(vm->nextStep.get(), StateStep::undefined());
      EXPECT_TRUE(vm->state->showDetails.get());
      EXPECT_EQ(vm->state->details.get()->accountId, "A9");
    }
  }
}

// Every action's event name is the mode's prefix plus a fixed suffix. Preview mode uses
// "PaymentMethods - " and transfer mode uses "HowWouldYouLikeToPay - ".
TEST_F(SenderAccountsModelTest, TheModeChoosesTheEventFamily) {
  for (const bool preview : {true, false}) {
    auto vm = std::make_shared<SenderAccountsViewModel>(preview);
    const std::string family = preview ? "PaymentMethods - " : "HowWouldYouLikeToPay - ";
    EXPECT_EQ(vm->viewedAction().eventName(), family + "Viewed");
    EXPECT_EQ(vm->backTappedAction().eventName(), family + "Back Tapped");
    EXPECT_EQ(vm->cardSelectedAction().eventName(), family + "Source Account Selected");
    EXPECT_EQ(vm->addCardTappedAction().eventName(), family + "New Source Account Tapped");
    EXPECT_EQ(vm->cardDeletedAction().eventName(), family + "Delete Tapped");
    EXPECT_EQ(vm->cardDetailsViewedAction().eventName(), family + "Source Account Details Opened");
    EXPECT_EQ(vm->cardDetailsHiddenAction().eventName(), family + "Source Account Details Closed");
  }
}

class SenderAccountsScreenTest : public ::testing::Test, public CardsHarness {};

// Mode times empty or non-empty gives four cases. In transfer mode the add control is a plain row.
// In preview mode it is a primary button when there are no cards and a secondary button when there
// are cards.
TEST(SenderAccountsScreen, FourLooks) {
  enum class Add { row, primaryButton, secondaryButton };
  struct Case {
    bool isPreview;
    std::vector<json> cards;
    const char* title;
    const char* subtitle;
    Add add;
  };
  const std::vector<Case> cases = {
      {false, {}, "tvk_how_would_you_like_to_pay", "tvk_add_debit_card_payment_transfer", Add::row},
      {false, kTwoCards, "tvk_how_would_you_like_to_pay", "tvk_choose_a_debit_card", Add::row},
      {true, {}, "tvk_payment_methods", "tvk_how_would_like_to_pay_empty_title", Add::primaryButton},
      {true, kTwoCards, "tvk_payment_methods", "tvk_how_would_like_to_pay_title", Add::secondaryButton},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.subtitle));
    CardsHarness t;
    t.open(c.isPreview);
    t.answerList(c.cards);
    auto& host = t.session.host;
    EXPECT_TRUE(host.exists(byText(localizedString(c.title))));
    EXPECT_TRUE(host.exists(byText(localizedString(c.subtitle))));
    // Each card row shows one "Debit card" title, so the count equals the number of cards
    // answered.
    EXPECT_EQ(host.count(byText("Debit card")), c.cards.size());
    ASSERT_EQ(host.count(byId("addNewCard")), 1u);
    const auto add = host.find(byId("addNewCard"));
    const auto addTitle = add.find(byText(localizedString("tvk_add_new_debit_card")));
    switch (c.add) {
      // The row case is checked by the node kind. The two button cases are told apart by the
      // colour of the add title.
      case Add::row: EXPECT_NE(add.kind(), NodeKind::button); break;
      case Add::primaryButton: EXPECT_EQ(addTitle.foreground(), ViewColor(ColorRole::buttonText)); break;
      case Add::secondaryButton: EXPECT_EQ(addTitle.foreground(), ViewColor(ColorRole::buttonColor)); break;
    }
    // For example, the preview mode with no cards saves under "sender-accounts-preview-empty".
    testing::saveSnapshotsIfAsked(host, std::string("sender-accounts-") + (c.isPreview ? "preview" : "transfer") +
                                            (c.cards.empty() ? "-empty" : "-cards"));
  }
}

TEST_F(SenderAccountsScreenTest, SpaceUnderTheLastRowIsLarger) {
  open(false);
  answerList({cardJson("A1", "Visa", "1111"), cardJson("A2", "Visa", "2222"), cardJson("A3", "Visa", "3333")});
  auto& host = session.host;
  // A row is 80 high with its two texts centred in it.
  auto rowTop = [&](const std::string& number) {
    const auto numberFrame = host.find(byText("* " + number)).frame();
    double top = 0;
    for (const auto& title : host.findAll(byText("Debit card"))) {
      const auto f = title.frame();
      if (f.y < numberFrame.y && numberFrame.y - f.y < 40) top = f.y - (80 - (numberFrame.y + numberFrame.height - f.y)) / 2;
    }
    return top;
  };
  // Consecutive rows are 80 high plus a 16 gap. The add control sits 24 below the last row
  // instead.
  EXPECT_NEAR(rowTop("2222") - rowTop("1111"), 80 + 16, 0.01);
  EXPECT_NEAR(rowTop("3333") - rowTop("2222"), 80 + 16, 0.01);
  EXPECT_NEAR(host.find(byId("addNewCard")).frame().y - rowTop("3333"), 80 + 24, 0.01);
}

TEST_F(SenderAccountsScreenTest, ChoosingACardPushesTheNextStepOnce) {
  // With a quote in the flow, a tapped card is chosen and the list pushes review rather than
  // opening details.
  flow->quote = Quote{};
  open(false);
  answerList(kTwoCards);
  ASSERT_TRUE(session.host.tap(byText("* 5454")));
  EXPECT_EQ(router->stepsStack(), (std::vector<StateStep>{StateStep::senderAccountList(false), StateStep::review()}));
  EXPECT_EQ(flow->senderAccount->accountId, "A2");
  const auto selected = session.services.analyticsClient->tracked().back();
  EXPECT_EQ(selected.text, "HowWouldYouLikeToPay - Source Account Selected");
  // The selection event carries the chosen card's id as card_id.
  EXPECT_EQ(selected.properties, (AnalyticsProperties{{"card_id", "A2"}}));

  // Back on the list: it loads again and reports the viewed event again, without navigating.
  router->pop();
  run();
  EXPECT_EQ(tracked().back(), "HowWouldYouLikeToPay - Viewed");
  // The return to the list sent a second list GET.
  EXPECT_EQ(sentCount(HTTPMethod::GET, kListPath), 2u);
  answerList(kTwoCards);
  EXPECT_EQ(router->stepsStack(), (std::vector<StateStep>{StateStep::senderAccountList(false)}));

  // Add: the add-card step, even with a card already chosen.
  const std::size_t before = tracked().size();
  ASSERT_TRUE(session.host.tap(byId("addNewCard")));
  EXPECT_EQ(tracked().at(before), "HowWouldYouLikeToPay - New Source Account Tapped");
  EXPECT_EQ(router->stepsStack(),
            (std::vector<StateStep>{StateStep::senderAccountList(false), StateStep::senderAccount()}));

  // Back out of the list: its event, then the pop.
  router->pop();
  run();
  // The onboarding-session POST is failed and the list reload answered before the back button is
  // tapped.
  requests().fail(HTTPMethod::POST, "/v1/card-onboarding-sessions", APIFailure::networkError());
  answerList(kTwoCards);
  // The back control is the button inside the navigation bar; tapping it reports Back Tapped and
  // pops the list, leaving the stack empty.
  ASSERT_TRUE(session.host.find(byKind(NodeKind::navigationBar)).find(byKind(NodeKind::button)).tap());
  EXPECT_EQ(tracked().back(), "HowWouldYouLikeToPay - Back Tapped");
  EXPECT_TRUE(router->stepsStack().empty());
}

// Preview mode with no quote: a tap opens a details sheet as a presentation. It posts Selected
// with card_id, then Details Opened, and leaves the flow's card unset.
TEST_F(SenderAccountsScreenTest, DetailsSheetAndDeletionOutsideATransfer) {
  open(true);
  answerList(kTwoCards);
  auto& host = session.host;
  auto countOf = [&](const std::string& name) {
    const auto names = tracked();
    return std::count(names.begin(), names.end(), name);
  };

  ASSERT_TRUE(host.tap(byText("* 4242")));
  EXPECT_EQ(host.presentations().size(), 1u);
  const auto calls = session.services.analyticsClient->tracked();
  ASSERT_GE(calls.size(), 2u);
  EXPECT_EQ(calls[calls.size() - 2].text, "PaymentMethods - Source Account Selected");
  EXPECT_EQ(calls[calls.size() - 2].properties, (AnalyticsProperties{{"card_id", "A1"}}));
  EXPECT_EQ(calls.back().text, "PaymentMethods - Source Account Details Opened");
  EXPECT_FALSE(flow->senderAccount);
  testing::saveSnapshotsIfAsked(host, "sender-accounts-details");

  // Swiped away: closed once, the card kept.
  ASSERT_TRUE(host.swipeDownSheet());
  host.settle();
  EXPECT_TRUE(host.presentations().empty());
  // The swipe reports Details Closed exactly once.
  EXPECT_EQ(countOf("PaymentMethods - Source Account Details Closed"), 1);

  // A confirmed deletion: the sheet stays while it runs, then goes once.
  ASSERT_TRUE(host.tap(byText("* 5454")));
  ASSERT_TRUE(host.tap(byId("SenderCardDetailsDeleteButton")));
  ASSERT_TRUE(host.tap(byText(localizedString("tvk_delete_option_yes"))));
  // Advances the host clock a second past the confirmation before checking the request and the
  // sheet.
  host.advance(Duration(1.0));
  const auto deleted = session.services.analyticsClient->tracked();
  // Delete Tapped with card_id A2 may be anywhere among the calls, not only last.
  EXPECT_NE(std::find_if(deleted.begin(), deleted.end(),
                         [](const auto& c) {
                           return c.text == "PaymentMethods - Delete Tapped" &&
                                  c.properties == AnalyticsProperties{{"card_id", "A2"}};
                         }),
            deleted.end());
  ASSERT_TRUE(requests().isPending(HTTPMethod::DELETE, "/v1/accounts/A2"));
  // The details sheet is still presented while the DELETE is pending.
  EXPECT_EQ(host.presentations().size(), 1u);
  requests().answer(HTTPMethod::DELETE, "/v1/accounts/A2", "{}");
  run();
  host.settle();
  EXPECT_TRUE(host.presentations().empty());
  // The second close comes from the deletion, one per sheet dismissal.
  EXPECT_EQ(countOf("PaymentMethods - Source Account Details Closed"), 2);
  // The reload answer holds only A1, so A2's row is gone.
  answerList({kTwoCards[0]});
  EXPECT_FALSE(host.exists(byText("* 5454")));
}

}  // namespace
}  // namespace tivaro
