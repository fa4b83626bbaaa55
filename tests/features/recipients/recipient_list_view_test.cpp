/*
 * Tests RecipientListView as it runs inside the full container: each show builds a new
 * ContainerSession, may set the home screen flag, shows the container and answers its first load,
 * pushes the list step for the pushed guises, and answers the list's own recipients and sender
 * details requests. Tests then find nodes by id, text or kind, tap them, type into the search
 * field and advance the host. They check the shown rows, sections and flags, the navigation bar
 * appearance, the tracked events, the router's step stack and how many recipient list requests
 * were sent. The last two tests cover the who-sending-money title on its own in a module host: its
 * link span and how it wraps.
 */
#include "features/recipients/recipient_list_view.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "features/recipients/who_sending_money_title_view_represatable.hpp"
#include "support/container_session.hpp"
#include "support/module_test_host.hpp"
#include "ui/color_role.hpp"

namespace tivaro {
namespace {

using nlohmann::json;
using namespace platform;
using testing::FirstLoadAnswers;
using testing::kRecipientsPath;
using testing::kSenderDetailsPath;

// Held as a std::string so it can key the flag double's values map.
const std::string kHomeFlag(kHomeScreenV2Flag);
constexpr const char* kSearchField = "recipientListRecipientSearchTextField";

// Each country gives one BANK_ACCOUNT account, and a nullopt country omits its country code; with
// no countries the accounts array is still sent, only empty.
json person(const std::string& id, std::optional<std::string> first, std::optional<std::string> last,
            std::vector<std::optional<std::string>> countries = {}) {
  json out{{"recipientId", id}};
  if (first) out["firstName"] = *first;
  if (last) out["lastName"] = *last;
  json accounts = json::array();
  for (const auto& country : countries) {
    json account{{"fields", json::array()}, {"transferMethod", "BANK_ACCOUNT"}};
    if (country) account["dstCountryIso3Code"] = *country;
    accounts.push_back(account);
  }
  out["recipientAccounts"] = accounts;
  return out;
}

// root is the list the container shows first; list and whoAreYouSendingTo are pushed as
// recipientList(false) and recipientList(true).
enum class Guise { root, list, whoAreYouSendingTo };

class RecipientListViewTest : public ::testing::Test {
 protected:
  // Shows the list in `guise` with these recipients loaded. The root guise needs a running flag
  // client with the new home screen off; the pushed ones stand on the home screen.
  void show(Guise guise, const std::vector<json>& recipients, FirstLoadAnswers answers = {},
            std::optional<bool> homeFlag = std::nullopt) {
    // The old container is dropped before the session that hosts it is replaced.
    root.reset();
    sessionPtr.reset();
    sessionPtr = std::make_unique<testing::ContainerSession>();
    if (guise == Guise::root) homeFlag = false;
    // An unset flag leaves the flags map untouched, which the add-button cases use to test the
    // flag as unset.
    if (homeFlag) session().services.flags->values[kHomeFlag] = *homeFlag;
    root = session().showContainer();
    session().answerFirstLoad(answers);
    if (guise != Guise::root) {
      // Only the pushed guises need this zero advance, so that the pushed screen is up and has
      // sent its load before answerLoad answers it.
      root->router()->push(StateStep::recipientList(guise == Guise::whoAreYouSendingTo));
      host().advance(Duration::zero());
    }
    answerLoad(recipients);
  }
  void answerLoad(const std::vector<json>& recipients) {
    // The recipients answer is run before the details answer, since the details request only
    // becomes pending after it.
    requests().answer(HTTPMethod::GET, kRecipientsPath, json{{"recipients", recipients}}.dump());
    host().advance(Duration::zero());
    requests().answer(HTTPMethod::GET, kSenderDetailsPath, FirstLoadAnswers{}.detailsJson());
    host().advance(Duration::zero());
  }

  RecipientListView& list() {
    auto* view = host().topScreen().viewAs<RecipientListView>();
    // The host dump makes a failure show the screen tree, but a null view is still dereferenced
    // after the failure is reported.
    EXPECT_NE(view, nullptr) << host().dump();
    return *view;
  }
  // Replaces what the search field holds with `text`, as typing would.
  void search(const std::string& text) {
    auto field = host().find(byId(kSearchField)).find(byKind(NodeKind::textField));
    // Deletes as many characters as the last search typed, counted by characterCount, so this is
    // right only while the field is changed through this method alone.
    if (!typed.empty()) field.deleteBackward(platform::characterCount(typed));
    if (!text.empty()) field.type(text);
    typed = text;
  }
  // The recipients whose rows show, top to bottom.
  std::vector<std::string> shownRows() {
    std::vector<std::string> ids;
    for (const auto& node : host().findAll(byKind(NodeKind::button))) {
      const auto id = node.accessibilityId().value_or("");
      // 13 is the length of "recipientRow-"; the ids come out in the order the host lists the
      // button nodes.
      if (id.starts_with("recipientRow-")) ids.push_back(id.substr(13));
    }
    return ids;
  }
  // The screen events (request outcomes, tracked with "success", are left out).
  std::vector<std::string> tracked() const {
    std::vector<std::string> names;
    for (const auto& call : sessionPtr->services.analyticsClient->tracked()) {
      if (!call.properties.contains("success")) names.push_back(call.text);
    }
    return names;
  }
  std::size_t sentListLoads() {
    std::size_t n = 0;
    // The comparison adds 0 or 1, so every recipients GET is counted, including ones that later
    // fail.
    for (const auto& r : requests().sent()) n += r.target == kRecipientsPath;
    return n;
  }
  testing::ContainerSession& session() { return *sessionPtr; }
  platform::TestHost& host() { return session().host; }
  testing::ScriptedRequestable& requests() { return *session().services.requests; }
  TivaroFlowState& flow() { return *root->flowState(); }

  std::unique_ptr<testing::ContainerSession> sessionPtr;
  std::shared_ptr<ContainerView> root;
  std::string typed;
};

TEST_F(RecipientListViewTest, EachGuiseHasItsTitleBackItemBarLookAndEvents) {
  struct Case {
    const char* name;
    Guise guise;
    const char* title;
    bool sentence;
    const char* backItem;
    bool systemBackHidden;
    bool transparentWhileShown;
    const char* eventScreen;
  };
  // Only the who guise shows the header sentence; the root uses the container's back item and
  // keeps the system back button.
  const std::vector<Case> cases = {
      {"root", Guise::root, "Recipients", false, "rootBackButton", false, true, "RecipientList"},
      {"list", Guise::list, "Recipients", false, "recipientListBackButton", true, true, "RecipientList"},
      {"who", Guise::whoAreYouSendingTo, "Who are you sending money to?", true, "recipientListBackButton", true, true,
       "Who are you sending to?"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    show(c.guise, {person("R1", "Ana", "Diaz")});
    EXPECT_TRUE(host().exists(byText(c.title)));
    EXPECT_EQ(host().exists(byId("recipientListHeaderAddRecipient")), c.sentence);
    EXPECT_TRUE(host().exists(byId(c.backItem)));
    EXPECT_EQ(host().exists(byId("recipientListBackButton")), c.guise != Guise::root);
    EXPECT_EQ(host().topScreen().backButtonHidden, c.systemBackHidden);
    const auto shown = host().application().navigationBarAppearance();
    EXPECT_EQ(shown.transparentBackground, c.transparentWhileShown);
    // Only a pushed list drops the titles; the root keeps the container's titled transparent bar.
    EXPECT_EQ(shown.titleFont.has_value(), c.guise == Guise::root);
    EXPECT_EQ(tracked().back(), std::string(c.eventScreen) + " - Viewed");

    // Leaving it restores the titled bar.
    root->router()->push(StateStep::cash());
    host().advance(Duration::zero());
    const auto left = host().application().navigationBarAppearance();
    EXPECT_FALSE(left.transparentBackground);
    EXPECT_TRUE(left.titleFont.has_value());
    // Popping back makes the list appear again, which tracks Viewed and sends one more load.
    root->router()->pop();
    host().advance(Duration::zero());
    EXPECT_EQ(tracked().back(), std::string(c.eventScreen) + " - Viewed");  // on every appearance
    // The container's first load, the list's own, and one on coming back.
    EXPECT_EQ(sentListLoads(), 3u);
  }
}

TEST_F(RecipientListViewTest, ComingBackShowsTheListAsLoadedAgainStillFilteredByTheSearch) {
  const json maria = person("R1", "Maria", "Lopez");
  const json jose = person("R2", "Jose", "Perez");
  const json marco = person("R3", "Marco", "Polo");
  show(Guise::list, {maria, jose, marco});
  // Marco (R3) is listed before Maria (R1) because "Marc" sorts before "Mari".
  search("mar");
  ASSERT_EQ(shownRows(), (std::vector<std::string>{"R3", "R1"}));
  // The view model is kept so it can still be read while the profile screen is on top.
  const auto kept = list().viewModel();

  // Opening a recipient loads the list again behind the profile: the filter still holds.
  ASSERT_TRUE(host().tap(byId("recipientRow-R1")));
  // Answers the reload that opening the profile started; the kept view model then holds only the
  // two filtered recipients.
  answerLoad({maria, jose, marco});
  ASSERT_EQ(root->router()->stepsStack().back(), StateStep::recipientProfile());
  ASSERT_TRUE(kept->recipientList.get().has_value());
  EXPECT_EQ(kept->recipientList.get()->size(), 2u);

  // The recipient is deleted there; back on the list it is gone and the search still applies.
  const auto loads = sentListLoads();
  root->router()->pop();
  host().advance(Duration::zero());
  EXPECT_EQ(sentListLoads(), loads + 1);
  answerLoad({jose, marco});
  // Maria is gone from the new load, and Marco still matches "mar".
  EXPECT_EQ(shownRows(), (std::vector<std::string>{"R3"}));
  EXPECT_EQ(host().find(byId(kSearchField)).find(byKind(NodeKind::textField)).text(), "mar");

  // Clearing the field shows everyone of the new load.
  search("");
  // With the field empty, both recipients of the new load show in name order, Jose before Marco.
  EXPECT_EQ(shownRows(), (std::vector<std::string>{"R2", "R3"}));
}


TEST_F(RecipientListViewTest, SearchIsALiteralLowerCasedSubstringTestOfTheNames) {
  show(Guise::list, {person("R1", "John", "Smith"), person("R2", "Smith", std::nullopt), person("R3", "A+b", "Co"),
                     person("R4", "Ab", "Do"), person("R5", "\u00C9mile", "Zola")});
  // "A+b" sorts before "Ab" because '+' (0x2B) is below 'b' (0x62), and Émile comes last since É
  // is above every ASCII letter.
  ASSERT_EQ(shownRows(), (std::vector<std::string>{"R3", "R4", "R1", "R2", "R5"}));
  struct Case {
    const char* text;
    std::vector<std::string> rows;
  };
  // The cases pin down spacing, case, literal matching and the lack of diacritic folding; an
  // all-blank query matches no one, while an empty one shows everyone.
  const std::vector<Case> cases = {
      {" smith", {"R1"}},  // through "john smith"; "smith " alone does not contain it
      {"smith  ", {"R1", "R2"}},
      {"SMITH", {"R1", "R2"}},
      {"a+b", {"R3"}},  // literal: as a pattern it would find "ab" too
      {".*", {}},
      {"emile", {}},  // diacritics are not folded
      {"\u00E9mile", {"R5"}},
      {"   ", {}},
      {"", {"R3", "R4", "R1", "R2", "R5"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("\"") + c.text + "\"");
    search(c.text);
    EXPECT_EQ(shownRows(), c.rows);
    EXPECT_EQ(host().exists(byText("No results found")), c.rows.empty());
    // The sections follow the filter.
    EXPECT_EQ(host().exists(byText("S")), std::find(c.rows.begin(), c.rows.end(), "R2") != c.rows.end());
  }
}

// Sections come from the first name only, so Ghost, who has no first name, is listed under "#" and
// there is no "G" section.
TEST_F(RecipientListViewTest, SectionsInCodePointOrderAndRowsSortedWithinThem) {
  show(Guise::list, {person("R1", "\u00C9mile", std::nullopt), person("R2", "ana", std::nullopt),
                     person("R3", "Bob", std::nullopt), person("R4", std::nullopt, "Ghost"),
                     person("R5", "Ava", std::nullopt), person("R6", "", "Empty")});
  EXPECT_EQ(list().sectionKeys(), (std::vector<std::string>{"#", "A", "B", "\u00C9"}));
  // "Ava" before "ana" (upper case first); the two without a first name keep their order.
  EXPECT_EQ(shownRows(), (std::vector<std::string>{"R4", "R6", "R5", "R2", "R3", "R1"}));
  // Asking for a section key that is not shown yields an empty list.
  EXPECT_TRUE(list().recipients("Z").empty());
  // Both blanks of a row's name are always written.
  EXPECT_TRUE(host().exists(byText(" Ghost ")));
  EXPECT_TRUE(host().exists(byText("Bob  ")));
}

TEST_F(RecipientListViewTest, ASenderWithoutRecipientsSeesNoResultsUnderTheSearchField) {
  // The flag is set off so the bottom add button is shown even with no recipients.
  show(Guise::list, {}, {}, /*homeFlag=*/false);
  EXPECT_TRUE(host().exists(byText("Recipients")));
  EXPECT_TRUE(host().exists(byId(kSearchField)));
  EXPECT_TRUE(host().exists(byText("No results found")));
  EXPECT_TRUE(host().exists(byId("recipientListAddRecipientButton")));
}

TEST_F(RecipientListViewTest, TheListIsHiddenButPlacedWhileLoading) {
  show(Guise::list, {person("R1", "Ana", "Diaz")});
  // A reload with nothing answered yet hides the rows but keeps their nodes, while the search
  // field stays visible.
  list().interactor()->fetchRecipientList();
  host().advance(Duration::zero());
  EXPECT_TRUE(host().find(byId("recipientRow-R1")).hidden());
  EXPECT_FALSE(host().find(byId(kSearchField)).hidden());
  answerLoad({person("R1", "Ana", "Diaz")});
  EXPECT_FALSE(host().find(byId("recipientRow-R1")).hidden());
}

TEST_F(RecipientListViewTest, TheBottomAddButtonFollowsTheGuiseAndTheFlag) {
  struct Case {
    Guise guise;
    bool clientRunning;
    std::optional<bool> flag;
    bool shown;
  };
  // The first list case traced: clearing customerId keeps the flag client from running, and
  // without it the plain list shows no bottom button; in the who guise the button shows whatever
  // the flag says.
  const std::vector<Case> cases = {
      {Guise::whoAreYouSendingTo, false, std::nullopt, true},
      {Guise::whoAreYouSendingTo, true, true, true},
      {Guise::whoAreYouSendingTo, true, false, true},
      {Guise::list, false, std::nullopt, false},  // no flag client: no button
      {Guise::list, true, std::nullopt, true},    // the list reads an unset flag as off
      {Guise::list, true, true, false},
      {Guise::list, true, false, true},
      {Guise::root, true, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(static_cast<int>(c.guise)) + (c.clientRunning ? " running " : " idle ") +
                 (c.flag ? (*c.flag ? "on" : "off") : "unset"));
    FirstLoadAnswers answers;
    if (!c.clientRunning) answers.customerId = std::nullopt;
    show(c.guise, {person("R1", "Ana", "Diaz")}, answers, c.flag);
    EXPECT_EQ(host().exists(byId("recipientListAddRecipientButton")), c.shown);
  }

  // Read at every redraw.
  show(Guise::list, {person("R1", "Ana", "Diaz")}, {}, true);
  session().services.flags->values[kHomeFlag] = false;
  list().invalidate();
  host().advance(Duration::zero());
  EXPECT_TRUE(host().exists(byId("recipientListAddRecipientButton")));
}

TEST_F(RecipientListViewTest, SentenceAndBottomButtonEachTrackTheirEventAndAskForANewRecipient) {
  struct Case {
    const char* id;
    const char* event;
  };
  for (const auto& c : {Case{"recipientListHeaderAddRecipient", "RecipientList - Header Add New Recipient Tapped"},
                        Case{"recipientListAddRecipientButton", "RecipientList - Add New Recipient Tapped"}}) {
    SCOPED_TRACE(c.id);
    show(Guise::whoAreYouSendingTo, {person("R1", "Ana", "Diaz")});
    RecipientData chosen;
    chosen.recipientId = "R1";
    // A chosen recipient is set first so that clearing it on tap can be seen.
    flow().recipient = chosen;
    ASSERT_TRUE(host().tap(byId(c.id)));
    // The pushed start-transfer screen tracks its own appearance after the tap's event.
    const auto events = tracked();
    EXPECT_NE(std::find(events.begin(), events.end(), c.event), events.end());
    EXPECT_FALSE(flow().recipient.has_value());
    // No method chosen yet: the start-transfer step, after a reload of the list.
    EXPECT_EQ(root->router()->stepsStack().back(), StateStep::startTransfer());
    // Three loads: the container's first load, the list's own, and the reload before pushing.
    EXPECT_EQ(sentListLoads(), 3u);
  }
}

TEST_F(RecipientListViewTest, ARowShowsUpToThreeFlagsThenPlus) {
  // Trace for R1: the six codes reduce to five distinct ones in first-seen order; the row draws
  // the first three, then "plus", then the chevron. An account without a country code draws
  // "fallback", and a recipient with no accounts draws only the chevron.
  show(Guise::list, {person("R1", "Five", std::nullopt, {"MEX", "GTM", "MEX", "COL", "PHL", "IND"}),
                     person("R2", "Two", std::nullopt, {"MEX", "MEX"}), person("R3", "None", std::nullopt, {std::nullopt}),
                     person("R4", "Zero", std::nullopt)});
  // The flag images are registered and the list redrawn so the rows can show them by code.
  for (const auto& code : {"MEX", "GTM", "COL", "PHL", "IND"}) host().recording().images->add(code);
  list().invalidate();
  host().advance(Duration::zero());
  auto images = [&](const std::string& id) {
    std::vector<std::string> names;
    for (const auto& node : host().find(byId("recipientRow-" + id)).findAll(byKind(NodeKind::image))) {
      names.push_back(node.imageName().value_or(""));
    }
    return names;
  };
  // The flow state keeps the platform's order, so its first recipient is R1.
  EXPECT_EQ(RecipientListView::destinationCountryCodes(flow().recipientList->front()),
            (std::vector<std::optional<std::string>>{"MEX", "GTM", "COL", "PHL", "IND"}));
  EXPECT_EQ(images("R1"), (std::vector<std::string>{"MEX", "GTM", "COL", "plus", "chevron.right"}));
  EXPECT_EQ(images("R2"), (std::vector<std::string>{"MEX", "chevron.right"}));
  EXPECT_EQ(images("R3"), (std::vector<std::string>{"fallback", "chevron.right"}));
  EXPECT_EQ(images("R4"), (std::vector<std::string>{"chevron.right"}));
}

TEST_F(RecipientListViewTest, ARowTracksItsRecipientAndOpensItsProfile) {
  show(Guise::list, {person("R1", "Ana", "Diaz")});
  ASSERT_TRUE(host().tap(byId("recipientRow-R1")));
  // The opened profile tracks its own appearance after the tap's event.
  const auto calls = session().services.analyticsClient->tracked();
  ASSERT_GE(calls.size(), 2u);
  EXPECT_EQ(calls.back().text, "RecipientProfile - Viewed");
  // The tap's own event is second to last, with the recipient's id and full name as properties.
  const auto call = calls[calls.size() - 2];
  EXPECT_EQ(call.text, "RecipientList - Profile Tapped");
  EXPECT_EQ(call.properties, (AnalyticsProperties{{"recipientId", "R1"}, {"recipientName", "Ana Diaz"}}));
  EXPECT_EQ(root->router()->stepsStack().back(), StateStep::recipientProfile());
  EXPECT_EQ(flow().recipient->recipientId, "R1");
}

TEST_F(RecipientListViewTest, ANextStepReloadsPushesAndResetsOnceAndUndefinedDoesNothing) {
  show(Guise::list, {person("R1", "Ana", "Diaz")});
  auto& vm = *list().viewModel();
  const auto depth = root->router()->stepsStack().size();
  // An undefined next step pushes nothing and sends no reload; the two loads are the container's
  // and the list's.
  vm.nextStep = StateStep::undefined();
  host().advance(Duration::zero());
  EXPECT_EQ(root->router()->stepsStack().size(), depth);
  EXPECT_EQ(sentListLoads(), 2u);

  // A real step sends one reload and one push, and the view model is reset to undefined so the
  // step is not pushed twice.
  vm.nextStep = StateStep::review();
  host().advance(Duration::zero());
  EXPECT_EQ(sentListLoads(), 3u);
  EXPECT_EQ(root->router()->stepsStack().size(), depth + 1);
  EXPECT_EQ(root->router()->stepsStack().back(), StateStep::review());
  EXPECT_EQ(vm.nextStep.get(), StateStep::undefined());
}

TEST_F(RecipientListViewTest, BackClearsTheChosenRecipientAccountAndCardThenPops) {
  show(Guise::whoAreYouSendingTo, {person("R1", "Ana", "Diaz")});
  flow().recipient = RecipientData{};
  flow().recipientAccount = RecipientAccount{};
  flow().senderAccount = SenderAccount{};
  flow().method = TransferType("BANK_ACCOUNT");
  // Back clears the chosen recipient, recipient account and sender account but keeps the method,
  // then pops to the empty stack, and the home screen tracks Viewed after the back event.
  ASSERT_TRUE(host().tap(byId("recipientListBackButton")));
  const auto events = tracked();
  EXPECT_EQ(events[events.size() - 2], "Who are you sending to? - Back Tapped");
  EXPECT_EQ(events.back(), "Home - Viewed");
  EXPECT_FALSE(flow().recipient || flow().recipientAccount || flow().senderAccount);
  EXPECT_TRUE(flow().method.has_value());
  EXPECT_TRUE(root->router()->stepsStack().empty());
}

TEST_F(RecipientListViewTest, ErrorsShowInTheBannerWhoseRetryTracksAndLoadsAgain) {
  show(Guise::list, {person("R1", "Ana", "Diaz")});
  list().interactor()->fetchRecipientList();
  host().advance(Duration::zero());
  requests().fail(HTTPMethod::GET, kRecipientsPath,
                  APIFailure::failure(APIError{"Recipients unavailable", std::nullopt, std::nullopt, std::nullopt}, "r"));
  // The host is advanced by a second before the banner text is looked for.
  host().advance(Duration(1.0));
  ASSERT_TRUE(host().exists(byText("Recipients unavailable")));
  ASSERT_TRUE(host().tap(byText("Try again")));
  host().advance(Duration(0.2));
  EXPECT_EQ(tracked().back(), "RecipientList - Error Action Tapped");
  // Four loads: the container's, the list's own, the explicit fetch above, and the retry.
  EXPECT_EQ(sentListLoads(), 4u);
}

TEST_F(RecipientListViewTest, WithoutAnInteractorActionsStillTrackAndNavigate) {
  show(Guise::list, {}, {}, /*homeFlag=*/false);
  // Popping removes the container's list, so only the bare view below is on screen; loads are
  // counted from here.
  root->router()->pop();
  const auto loads = sentListLoads();
  // Built with no interactor: actions still track and navigate, but nothing clears the flow state
  // or sends a request.
  auto bare = std::make_shared<RecipientListView>(root->router(), nullptr, false);
  bare->loadData();
  // The view is hosted in a stack bound to the router's path, so back taps act on the same router.
  host().show(platform::NavigationStack(platform::bind(root->router()->navPath), platform::Node(bare)));
  host().advance(Duration::zero());
  EXPECT_EQ(tracked().back(), "RecipientList - Viewed");
  EXPECT_TRUE(bare->viewModel()->isLoading.get());
  flow().recipient = RecipientData{};
  ASSERT_TRUE(host().tap(byId("recipientListBackButton")));
  EXPECT_EQ(tracked().back(), "RecipientList - Back Tapped");
  EXPECT_TRUE(flow().recipient.has_value());  // only the interactor's flow state is cleared
  ASSERT_TRUE(host().tap(byId("recipientListAddRecipientButton")));
  EXPECT_EQ(tracked().back(), "RecipientList - Add New Recipient Tapped");
  EXPECT_EQ(sentListLoads(), loads);
}

TEST(WhoSendingMoneyTitleTest, OnlyTheFirstOccurrenceIsALinkThatRunsTheActionAndOpensNothing) {
  testing::ModuleTestHost host;
  int clicks = 0;
  // "é" and the emoji count as one and two UTF-16 units.
  const std::string title = "Env\u00EDa \U0001F600 a friend, or a friend of a friend";
  host.show(WhoSendingMoneyTitleViewRepresatable{[&] { ++clicks; }, title, "a friend"}.body().accessibilityIdentifier(
      "title"));
  const auto spans = host.find(byId("title")).spans();
  ASSERT_EQ(spans.size(), 2u);
  EXPECT_EQ(spans[1].range, (platform::Utf16Range{9, 8}));
  EXPECT_TRUE(spans[1].underline);
  EXPECT_EQ(spans[1].color, platform::ViewColor(ColorRole::primary));
  EXPECT_EQ(spans[1].tracking, 0.14);
  ASSERT_TRUE(host.tapLink(byId("title")));
  EXPECT_EQ(clicks, 1);
  // There is no second link to tap, and tapping the first opened no URL.
  EXPECT_FALSE(host.tapLink(byId("title"), 1));
  EXPECT_TRUE(host.recording().urlOpener->opened().empty());

  // No phrase, or one the title lacks: the plain title.
  for (const std::string phrase : {"", "missing"}) {
    // With an empty phrase or one the title lacks, the attributed title is a single plain piece.
    EXPECT_EQ(WhoSendingMoneyTitleViewRepresatable({[] {}, title, phrase}).makeAttributedTitle().size(), 1u);
  }
}

TEST(WhoSendingMoneyTitleTest, ALongTitleWrapsWithinTheScreenWidthAtTwentyPointsALine) {
  testing::ModuleTestHost host;
  std::string title;
  // Twelve copies of the sentence make sure the title cannot fit on three lines.
  for (int i = 0; i < 12; ++i) title += "Choose who you are sending money to ";
  host.show(platform::VStack({WhoSendingMoneyTitleViewRepresatable{[] {}, title, "money"}.body().accessibilityIdentifier("title")}));
  const auto node = host.find(byId("title"));
  // The frame must stay within the 390-point width less 32 points, and its height must come to 20
  // points per line within one point.
  EXPECT_LE(node.frame().width, 390 - 32);
  ASSERT_GT(node.lineCount(), 3);
  EXPECT_NEAR(node.frame().height, 20.0 * node.lineCount(), 1.0);
}

}  // namespace
}  // namespace tivaro
