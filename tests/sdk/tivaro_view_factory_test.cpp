/*
 * Checks that the view factory turns each flow step into the right screen, built from the flow
 * state the container root shares with its screens. The fixture shows a container through a test
 * session and answers its first load. pushAndRead pushes one step on the root's router, lets the
 * host run, identifies the top screen by its view type and reduces it to a Shown label with string
 * values, then pops back to an empty stack. Tests fill the flow state with fillFlow, may reset
 * parts of it, and compare what is shown; nullopt means the step gave an empty view.
 */
#include "sdk/tivaro_view_factory.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "features/home/transfer_list_view.hpp"
#include "features/home/details_of_transfer_view.hpp"
#include "features/home/receipt_view.hpp"
#include "features/recipient_accounts/bank/recipient_bank_view.hpp"
#include "features/recipient_accounts/cash_pickup/pickup_location_view.hpp"
#include "features/recipient_accounts/mobile_wallet/mobile_wallet_view.hpp"
#include "features/recipients/recipient_list_view.hpp"
#include "features/recipients/recipient_profile_view.hpp"
#include "features/recipients/recipient_missing_view.hpp"
#include "features/recipients/recipient_view.hpp"
#include "features/review/transfer_success_view.hpp"
#include "features/recipient_accounts/push_to_card/recipient_card_view.hpp"
#include "features/sender/add_card/sender_card_view.hpp"
#include "features/sender/funding_cards/sender_accounts_view.hpp"
#include "features/start_transfer/start_transfer_view.hpp"
#include "features/review/additional_information_view.hpp"
#include "features/review/pany_view.hpp"
#include "features/review/transfer_review_view.hpp"
#include "features/review/visa_branding_view.hpp"
#include "forms/form_factory.hpp"
#include "support/container_session.hpp"
#include "support/fake_host.hpp"
#include "support/flow_fixtures.hpp"

namespace tivaro {
namespace {

using platform::Duration;

// One value a screen was built with, by name.
struct ScreenValue {
  // key is the value's label as readScreen and pushAndRead name it, and value is its text form.
  std::string key;
  std::string value;
  friend bool operator==(const ScreenValue&, const ScreenValue&) = default;
};
using Values = std::vector<ScreenValue>;
// Text for a value a screen was built without; some branches write the same literal inline.
constexpr const char* kAbsentValue = "absent";

// Makes a transfer holding only an id, which is all the screens here print from it.
std::shared_ptr<Transfer> transfer(const std::string& id) {
  auto t = std::make_shared<Transfer>();
  t->transferId = id;
  return t;
}

// Makes a funding account holding only an id.
SenderAccount senderAccount(const std::string& id) {
  SenderAccount account;
  account.accountId = id;
  return account;
}

// What the top screen of the stack shows: its step's name and the values it was built with, or
// nothing (empty view).
struct Shown {
  // name is a step label chosen by the reading code, not a type name.
  std::string name;
  Values values;
  friend bool operator==(const Shown&, const Shown&) = default;
};

// Lets gtest print a Shown in failure messages as name { key=value ... }.
void PrintTo(const Shown& shown, std::ostream* out) {
  *out << shown.name << " {";
  for (const auto& v : shown.values) *out << " " << v.key << "=" << v.value;
  *out << " }";
}

class TivaroViewFactoryTest : public ::testing::Test {
 protected:
  // Runs before each test: the root exists and its first load is answered with two recipients, so
  // its flow state is ready to edit.
  TivaroViewFactoryTest() {
    root = session.showContainer();
    session.answerFirstLoad({.recipients = 2});
  }

  // The flow state the root's screens read; tests edit it before pushing a step.
  TivaroFlowState& flow() { return *root->flowState(); }

  // Sets every value the screens read: recipient R1, account A1, quote QH1, corridor MEX, the bank
  // method, two recipient field sets, funding card SA1, one cash-pickup entry and two filled
  // transfer values. Each later call sets all of these again, which undoes any reset made earlier
  // in a test.
  void fillFlow() {
    RecipientData recipient;
    recipient.recipientId = "R1";
    flow().recipient = recipient;
    RecipientAccount account;
    account.recipientAccountId = "A1";
    flow().recipientAccount = account;
    Quote quote;
    quote.quoteHistoryId = "QH1";
    flow().quote = quote;
    Corridor corridor;
    corridor.destinationCountry.iso3Code = "MEX";
    flow().usedCorridor = corridor;
    flow().method = TransferType("BANK_ACCOUNT");
    flow().recipientFields = std::vector<FieldSets>(2);
    flow().senderAccount = senderAccount("SA1");
    flow().cashPickupFields = std::vector<CashPickupFields>(1);
    flow().filledTransferFields =
        std::vector<std::shared_ptr<AnyValue>>{testing::noteFormValue(), testing::noteFormValue()};
    // Two fields to match the two filled values above; a different count makes those values belong
    // to another set.
    flow().transferFields = noteFieldSet(2);
  }

  // A transfer field set of `count` optional "NOTE" text fields: the set the filled values above
  // were built from.
  static FieldSets noteFieldSet(std::size_t count) {
    RecipientFields note;
    note.fieldId = "NOTE";
    note.fieldType = "TEXT";
    FieldSets set;
    // count copies of the same optional note field.
    set.fields = std::vector<RecipientFields>(count, note);
    return set;
  }

  // The transfer screens, read by their step's name and the values they were built with.
  static std::optional<Shown> readScreen(const platform::ScreenInfo& screen) {
    // Returns a Shown only for these two screen types; any other screen falls through to the chain
    // in pushAndRead.
    if (auto* details = screen.viewAs<DetailsOfTransferView>()) {
      const auto& vm = *details->viewModel();
      const auto& transfer = vm.transfer.get();
      const auto& account = vm.senderAccount.get();
      return Shown{"transferDetails",
                   {{"transfer", transfer ? transfer->transferId : kAbsentValue},
                    {"senderAccount", account ? account->accountId : kAbsentValue}}};
    }
    if (auto* receipt = screen.viewAs<ReceiptView>()) {
      const auto& transfer = receipt->viewModel()->transfer.get();
      return Shown{"receipt", {{"transfer", transfer ? transfer->transferId : kAbsentValue}}};
    }
    return std::nullopt;
  }

  // Pushes `step`, reads the screen the stack shows for it through the host, and pops it again.
  std::optional<Shown> pushAndRead(const StateStep& step) {
    auto& host = session.host;
    // Advancing by zero lets the host build the pushed screen on this turn.
    root->router()->push(step);
    host.advance(Duration::zero());
    std::optional<Shown> shown;
    const auto screen = host.topScreen();
    // Every step is pushed onto an empty stack, so its screen sits at depth 1.
    EXPECT_EQ(screen.depth, 1u);
    // readScreen's result comes first; otherwise the view type picks the branch. Most branches
    // also expect a hidden back button, and some check that the screen uses the root's router.
    if (auto real = readScreen(screen)) {
      shown = real;
      EXPECT_TRUE(screen.backButtonHidden);
    } else if (auto* list = screen.viewAs<RecipientListView>()) {
      const auto& vm = *list->viewModel();
      shown = Shown{"recipientList",
                    {{"isWhoAreYouSendingTo", vm.isWhoAreYouSendingTo.get() ? "true" : "false"},
                     {"isHomeScreen", vm.isHomeScreen.get() ? "true" : "false"}}};
      EXPECT_TRUE(screen.backButtonHidden);
      EXPECT_EQ(list->router(), root->router());
      EXPECT_NE(list->interactor(), nullptr);
    } else if (auto* list = screen.viewAs<TransferListView>()) {
      const auto& vm = *list->viewModel();
      shown = Shown{"transferList",
                    {{"listType", vm.listType == TransferListType::history ? "history" : "pending"},
                     {"transfers", std::to_string(vm.transfers.get().size())}}};
      EXPECT_TRUE(screen.backButtonHidden);
      EXPECT_EQ(vm.nextStep.get(), StateStep::undefined());
    } else if (auto* profile = screen.viewAs<RecipientProfileView>()) {
      const auto& recipient = profile->viewModel()->recipientData.get();
      // The account is read from the interactor, and a failed cast reports it as absent.
      const auto* interactor = dynamic_cast<const RecipientProfileInteractor*>(profile->interactor().get());
      EXPECT_NE(interactor, nullptr);
      shown = Shown{"recipientProfile",
                    {{"recipient", recipient ? recipient->recipientId : "absent"},
                     {"account", interactor && interactor->account() ? "present" : "absent"}}};
      EXPECT_TRUE(screen.backButtonHidden);
      EXPECT_EQ(profile->router(), root->router());
    } else if (auto* form = screen.viewAs<RecipientView>()) {
      const auto* scene = dynamic_cast<const RecipientInteractor*>(form->interactor().get());
      shown = Shown{"recipient",
                    {{"fieldSets", std::to_string(scene->fields().fieldSets.size())},
                     {"quote", scene->quote().quoteHistoryId.value_or("")},
                     {"country", scene->country().iso3Code},
                     {"method", std::string(rawValue(scene->method().id))},
                     {"account", scene->account() ? scene->account()->recipientAccountId.value_or("") : "absent"},
                     {"recipient", scene->recipient() ? scene->recipient()->recipientId : "absent"}}};
      EXPECT_TRUE(screen.backButtonHidden);
    } else if (auto* form = screen.viewAs<RecipientMissingView>()) {
      const auto* scene = dynamic_cast<const RecipientMissingInteractor*>(form->interactor().get());
      shown = Shown{"missing",
                    {{"fieldSets", std::to_string(scene->fields().fieldSets.size())},
                     {"recipient", scene->recipient().recipientId},
                     {"account", scene->account() ? scene->account()->recipientAccountId.value_or("") : "absent"},
                     {"quote", scene->quote().quoteHistoryId.value_or("")},
                     {"country", scene->country().iso3Code},
                     {"method", std::string(rawValue(scene->method().id))}}};
      EXPECT_TRUE(screen.backButtonHidden);
    } else if (auto* start = screen.viewAs<StartTransferView>()) {
      // The start-transfer screen makes its own view model; pushed over a list of recipients it
      // is not the starting page.
      shown = Shown{"startTransfer", {{"isStartingPage", start->viewModel()->isStartingPage() ? "true" : "false"}}};
      EXPECT_TRUE(screen.backButtonHidden);
    } else if (auto* bank = screen.viewAs<RecipientBankView>()) {
      shown = Shown{"bank", {}};
      EXPECT_TRUE(screen.backButtonHidden);
      EXPECT_NE(bank->interactor, nullptr);
    } else if (screen.viewAs<MobileWalletView>()) {
      shown = Shown{"mobileWallet", {}};
      EXPECT_TRUE(screen.backButtonHidden);
    } else if (screen.viewAs<PickupLocationView>()) {
      shown = Shown{"cash", {}};
      EXPECT_TRUE(screen.backButtonHidden);
    } else if (auto* review = screen.viewAs<TransferReviewView>()) {
      const auto& vm = *review->viewModel();
      shown = Shown{"review",
                    {{"recipient", vm.recipient.get() ? vm.recipient.get()->recipientId : "absent"},
                     {"account", vm.account.get() ? vm.account.get()->recipientAccountId.value_or("unsaved") : "absent"},
                     {"quote", vm.quote.get() ? vm.quote.get()->quoteHistoryId.value_or("") : "absent"},
                     {"cashPickupFields", std::to_string(vm.cashPickup.get().size())},
                     {"filledTransferFields", std::to_string(vm.transferFields.get().size())},
                     {"senderAccount", vm.senderAccount.get() ? vm.senderAccount.get()->accountId : "absent"}}};
    } else if (auto* info = screen.viewAs<AdditionalInformationView>()) {
      const auto& vm = *info->viewModel();
      const auto& shownValues = vm.transferFields.get();
      // True only when the flow holds filled values, the screen shows at least one and the two
      // lists are equal; an empty list on screen counts as false.
      const bool reused = flow().filledTransferFields && !shownValues.empty() &&
                          shownValues == *flow().filledTransferFields;
      shown = Shown{"additionalInfo",
                    {{"recipient", vm.recipient.get() ? vm.recipient.get()->recipientId : "absent"},
                     {"account", vm.account.get() ? vm.account.get()->recipientAccountId.value_or("unsaved") : "absent"},
                     {"transferFields", std::to_string(shownValues.size())},
                     {"filledValuesShown", reused ? "true" : "false"}}};
      EXPECT_TRUE(screen.backButtonHidden);
      EXPECT_EQ(info->router(), root->router());
      EXPECT_NE(info->interactor(), nullptr);
    } else if (auto* notice = screen.viewAs<PANYView>()) {
      shown = Shown{"pany", {}};
      EXPECT_TRUE(screen.backButtonHidden);
      EXPECT_EQ(notice->router(), root->router());
      EXPECT_EQ(notice->viewModel()->nextStep.get(), StateStep::undefined());
    } else if (screen.viewAs<VisaBrandingView>()) {
      shown = Shown{"visaBranding", {}};
    } else if (auto* status = screen.viewAs<TransferSuccessView>()) {
      const auto& state = *status->viewModel();
      shown = Shown{"transferStatus",
                    {{"transfer", state.transfer.get() ? state.transfer.get()->transferId : "absent"},
                     {"cashPickupFields", std::to_string(state.cashPickup.get().size())},
                     {"isStatusPresentation", state.isStatusPresentation.get() ? "true" : "false"}}};
    } else if (screen.viewAs<SenderCardView>() || screen.viewAs<RecipientCardView>()) {
      // Both card screens share one branch; the label depends on which type matched.
      shown = Shown{screen.viewAs<SenderCardView>() ? "senderCard" : "recipientCard", {}};
      EXPECT_TRUE(screen.backButtonHidden);
      // Its session request in flight would keep its view model alive past the test.
      session.services.requests->fail(HTTPMethod::POST, "/v1/card-onboarding-sessions", APIFailure::networkError());
    } else if (auto* cards = screen.viewAs<SenderAccountsView>()) {
      shown = Shown{"senderAccounts", {{"isPreview", cards->viewModel()->state->isPreview.get() ? "true" : "false"}}};
      EXPECT_TRUE(screen.backButtonHidden);
    } else {
      // Any other screen type fails here; a null view is the empty view, which leaves shown as
      // nullopt.
      EXPECT_EQ(screen.view, nullptr) << "neither a screen nor an empty view";
    }
    // Popping must empty the stack so the next push again starts at depth 1.
    root->router()->pop();
    host.advance(Duration::zero());
    EXPECT_EQ(host.navigationDepth(), 0u);
    return shown;
  }

  testing::ContainerSession session;
  std::shared_ptr<ContainerView> root;
};

TEST_F(TivaroViewFactoryTest, EveryStepWithAFilledFlowState) {
  fillFlow();
  const auto t = transfer("T-5");
  struct Case {
    StateStep step;
    std::optional<Shown> expected;
  };
  // One case for each step kind. Values come from fillFlow unless the step carries its own:
  // missing with 3 sets shows 3 rather than the flow's 2, and transferDetails shows SA2 from its
  // payload instead of SA1.
  const std::vector<Case> cases = {
      {StateStep::home(), std::nullopt},
      {StateStep::recipientList(true),
       Shown{"recipientList", {{"isWhoAreYouSendingTo", "true"}, {"isHomeScreen", "false"}}}},
      {StateStep::transferHistory({t, t}), Shown{"transferList", {{"listType", "history"}, {"transfers", "2"}}}},
      {StateStep::pendintTransferList({t}), Shown{"transferList", {{"listType", "pending"}, {"transfers", "1"}}}},
      {StateStep::startTransfer(), Shown{"startTransfer", {{"isStartingPage", "false"}}}},
      {StateStep::senderAccountList(true), Shown{"senderAccounts", {{"isPreview", "true"}}}},
      {StateStep::senderAccount(), Shown{"senderCard", {}}},
      {StateStep::recipientProfile(), Shown{"recipientProfile", {{"recipient", "R1"}, {"account", "absent"}}}},
      {StateStep::recipient(), Shown{"recipient",
                                     {{"fieldSets", "2"},
                                      {"quote", "QH1"},
                                      {"country", "MEX"},
                                      {"method", "BANK_ACCOUNT"},
                                      {"account", "A1"},
                                      {"recipient", "R1"}}}},
      {StateStep::missing(std::vector<FieldSets>(3)), Shown{"missing",
                                                            {{"fieldSets", "3"},
                                                             {"recipient", "R1"},
                                                             {"account", "A1"},
                                                             {"quote", "QH1"},
                                                             {"country", "MEX"},
                                                             {"method", "BANK_ACCOUNT"}}}},
      {StateStep::cash(), Shown{"cash", {}}},
      {StateStep::bank(), Shown{"bank", {}}},
      {StateStep::card(), Shown{"recipientCard", {}}},
      {StateStep::mobileWallet(), Shown{"mobileWallet", {}}},
      {StateStep::visaBranding(t), Shown{"visaBranding", {}}},
      {StateStep::pany(), Shown{"pany", {}}},
      {StateStep::additionalInfo(), Shown{"additionalInfo",
                                          {{"recipient", "R1"},
                                           {"account", "A1"},
                                           {"transferFields", "2"},
                                           {"filledValuesShown", "true"}}}},
      {StateStep::review(), Shown{"review",
                                  {{"recipient", "R1"},
                                   {"account", "A1"},
                                   {"quote", "QH1"},
                                   {"cashPickupFields", "1"},
                                   {"filledTransferFields", "2"},
                                   {"senderAccount", "SA1"}}}},
      {StateStep::transfer(t), Shown{"transferStatus",
                                     {{"transfer", "T-5"}, {"cashPickupFields", "1"}, {"isStatusPresentation", "false"}}}},
      {StateStep::transferDetails(t, senderAccount("SA2")),
       Shown{"transferDetails", {{"transfer", "T-5"}, {"senderAccount", "SA2"}}}},
      {StateStep::receipt(t), Shown{"receipt", {{"transfer", "T-5"}}}},
      {StateStep::finish(), std::nullopt},
      {StateStep::undefined(), std::nullopt},
  };
  // Fails when a step kind is added without a case here.
  ASSERT_EQ(cases.size(), StateStep::kindCount);
  for (const auto& c : cases) {
    // Labels any failure in the loop with the step's name.
    SCOPED_TRACE(std::string(c.step.caseName()));
    EXPECT_EQ(pushAndRead(c.step), c.expected);
  }
}

TEST_F(TivaroViewFactoryTest, MissingFlowStateValuesGiveAnEmptyViewOptionalOnesShowAsAbsent) {
  fillFlow();
  // Without recipient fields the recipient form cannot be built, so the step gives an empty view.
  flow().recipientFields.reset();
  EXPECT_EQ(pushAndRead(StateStep::recipient()), std::nullopt);

  // With the four it needs, the form is built with an absent recipient and account.
  fillFlow();
  flow().recipient.reset();
  flow().recipientAccount.reset();
  const auto form = pushAndRead(StateStep::recipient());
  ASSERT_TRUE(form.has_value());
  // The recipient entry is last in readScreen's recipient order.
  EXPECT_EQ(form->values.back(), (ScreenValue{"recipient", "absent"}));

  // The missing-information form needs the recipient whatever its payload holds.
  EXPECT_EQ(pushAndRead(StateStep::missing(std::vector<FieldSets>(2))), std::nullopt);
  // The profile and the review also need the recipient.
  EXPECT_EQ(pushAndRead(StateStep::recipientProfile()), std::nullopt);
  EXPECT_EQ(pushAndRead(StateStep::review()), std::nullopt);

  // The unary plus turns each captureless lambda into a function pointer, so the braced list has
  // one element type. Dropping the quote, the corridor or the method empties both forms.
  for (auto drop : {+[](TivaroFlowState& f) { f.quote.reset(); }, +[](TivaroFlowState& f) { f.usedCorridor.reset(); },
                    +[](TivaroFlowState& f) { f.method.reset(); }}) {
    fillFlow();
    drop(flow());
    EXPECT_EQ(pushAndRead(StateStep::recipient()), std::nullopt);
    EXPECT_EQ(pushAndRead(StateStep::missing({})), std::nullopt);
  }

  // The review without a funding card, cash-pickup choices or filled fields.
  fillFlow();
  flow().senderAccount.reset();
  flow().cashPickupFields.reset();
  flow().filledTransferFields.reset();
  const auto review = pushAndRead(StateStep::review());
  ASSERT_TRUE(review.has_value());
  // Indices follow the review order in pushAndRead: 3 is cash pickup, 4 filled fields, 5 the
  // funding card.
  EXPECT_EQ(review->values.at(3), (ScreenValue{"cashPickupFields", "0"}));
  EXPECT_EQ(review->values.at(4), (ScreenValue{"filledTransferFields", "0"}));
  EXPECT_EQ(review->values.at(5), (ScreenValue{"senderAccount", "absent"}));

  // Values filled for another transfer field set (an earlier transfer's) are neither shown nor sent.
  for (std::size_t fields : {1u, 3u}) {
    fillFlow();
    flow().transferFields = noteFieldSet(fields);
    EXPECT_EQ(pushAndRead(StateStep::review())->values.at(4), (ScreenValue{"filledTransferFields", "0"}));
  }
  fillFlow();
  // With no transfer field set at all, the filled values are dropped as well.
  flow().transferFields.reset();
  EXPECT_EQ(pushAndRead(StateStep::review())->values.at(4), (ScreenValue{"filledTransferFields", "0"}));
  // The additional information builds a new form for the set in force instead.
  fillFlow();
  // With three fields the screen shows three values, which differ from the two filled ones.
  flow().transferFields = noteFieldSet(3);
  EXPECT_EQ(pushAndRead(StateStep::additionalInfo()),
            (Shown{"additionalInfo",
                   {{"recipient", "R1"}, {"account", "A1"}, {"transferFields", "3"}, {"filledValuesShown", "false"}}}));
  // Without a recipient or a set the form is empty.
  fillFlow();
  flow().recipient.reset();
  EXPECT_EQ(pushAndRead(StateStep::additionalInfo()),
            (Shown{"additionalInfo",
                   {{"recipient", "absent"}, {"account", "absent"}, {"transferFields", "0"}, {"filledValuesShown", "false"}}}));

  // Payloads that hold no transfer do not crash either.
  const auto noTransfer = pushAndRead(StateStep::receipt(nullptr));
  // The null transfer in the payload reads as the absent marker.
  ASSERT_TRUE(noTransfer.has_value());
  EXPECT_EQ(noTransfer->values.at(0), (ScreenValue{"transfer", "absent"}));
}

TEST_F(TivaroViewFactoryTest, TransferStepFromATransferListIsAStatusPresentation) {
  // No fillFlow here: the screen is built with the flow state as the first load left it, plus this
  // flag.
  flow().isOpenFromTransferList = true;
  const auto shown = pushAndRead(StateStep::transfer(transfer("T-1")));
  ASSERT_TRUE(shown.has_value());
  EXPECT_EQ(shown->values.back(), (ScreenValue{"isStatusPresentation", "true"}));
}

TEST_F(TivaroViewFactoryTest, APushedScreensBackButtonPopsTheRouter) {
  // Two pushes with no turn between them; one advance then builds both screens, at depths 1 and 2.
  root->router()->push(StateStep::cash());
  root->router()->push(StateStep::card());
  session.host.advance(Duration::zero());
  ASSERT_EQ(session.host.navigationDepth(), 2u);
  // Tapping the button in the navigation bar pops one screen, and the router's stack and lastStep
  // follow it.
  auto bar = session.host.find(platform::byKind(platform::NodeKind::navigationBar));
  ASSERT_TRUE(bar.find(platform::byKind(platform::NodeKind::button)).tap());
  EXPECT_EQ(session.host.navigationDepth(), 1u);
  EXPECT_EQ(root->router()->stepsStack(), std::vector<StateStep>{StateStep::cash()});
  EXPECT_EQ(flow().lastStep, StateStep::cash());
  // The card screen's session request in flight would keep its view model alive past the test.
  session.services.requests->fail(HTTPMethod::POST, "/v1/card-onboarding-sessions", APIFailure::networkError());
  // One more turn lets the failed request settle before the fixture is torn down.
  session.host.advance(Duration::zero());
}

}  // namespace
}  // namespace tivaro
