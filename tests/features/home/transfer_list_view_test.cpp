/*
 * Tests the transfer list feature: the free functions that group transfers into month sections and
 * build a row's summary line, and the list view pushed over a root container's home screen. The
 * helpers build shared Transfer records. The view tests open a state step, read the rendered text
 * nodes, tap rows and the back button, and drive scripted requests, connectivity and analytics
 * through the container session. Expected strings depend on the ScopedLocale active at each check.
 * Several tests change the shared Transfer objects after the view is open and check that the rows
 * follow them.
 */
#include "features/home/transfer_list_view.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/tivaro_date_formatter.hpp"
#include "platform/text/locale.hpp"
#include "support/container_session.hpp"
#include "support/snapshots.hpp"

namespace tivaro {
namespace {

using namespace platform;

// Builds a bare transfer with only an id and an optional creation timestamp; every other field
// keeps its default, which gives the blank rows seen in the history test.
std::shared_ptr<Transfer> transfer(const std::string& id, std::optional<std::string> createdAt = std::nullopt) {
  auto t = std::make_shared<Transfer>();
  t->transferId = id;
  t->createdAt = std::move(createdAt);
  return t;
}

// Layers a peso destination with two decimal places, a receive amount and recipient names over
// transfer(); callers then override or clear single fields to cover missing data.
std::shared_ptr<Transfer> sent(const std::string& id, const std::string& createdAt, double amount,
                               const std::string& first, const std::string& last) {
  auto t = transfer(id, createdAt);
  t->receiveAmount = amount;
  t->destinationCurrency = DestinationCurrency{.name = "Mexican Peso", .iso3Code = "MXN", .symbol = "$", .decimalPlaces = 2};
  t->recipientDetails = RecipientDetails{.firstName = first, .lastName = last};
  return t;
}

using Sections = std::vector<std::pair<std::string, std::vector<std::string>>>;

// Reduces transferMonthSections output to section keys and transfer ids, so ordering can be
// compared without comparing Transfer objects.
Sections sectionIds(const std::vector<std::shared_ptr<Transfer>>& transfers) {
  Sections out;
  for (const auto& [key, group] : transferMonthSections(transfers)) {
    std::vector<std::string> ids;
    for (const auto& t : group) ids.push_back(t->transferId);
    out.push_back({key, ids});
  }
  return out;
}

TEST(TransferListHistory, GroupsByMonthNewestFirstWithUndatedTransfersLast) {
  // The input order is mixed so that sorting shows: sections come out newest month first, and the
  // unparseable "2026/05/14 09:05" joins the dateless transfer under the empty key, each section
  // keeping input order.
  const std::vector<std::shared_ptr<Transfer>> transfers = {
      transfer("no-date"),
      transfer("apr", "2026-04-29T10:47:15.900031+0000"),
      transfer("may-1", "2026-05-10T18:20:33.104577+0000"),
      transfer("odd-date", "2026/05/14 09:05"),
      transfer("may-2", "2026-05-14T09:05:51.774120+0000"),
      transfer("mar", "2026-03-02T08:00:00.000000+0000"),
  };
  {
    platform::ScopedLocale locale("en_US");
    EXPECT_EQ(sectionIds(transfers), (Sections{{"May 2026", {"may-1", "may-2"}},
                                               {"Apr 2026", {"apr"}},
                                               {"Mar 2026", {"mar"}},
                                               {"", {"no-date", "odd-date"}}}));
  }
  {
    // Under es_MX the month headers come out lowercase ("may", "abr") while the grouping stays the
    // same.
    platform::ScopedLocale locale("es_MX");
    const auto sections = sectionIds(transfers);
    ASSERT_EQ(sections.size(), 4u);
    EXPECT_EQ(sections[0], (std::pair<std::string, std::vector<std::string>>{"may 2026", {"may-1", "may-2"}}));
    EXPECT_EQ(sections[1].first, "abr 2026");
    EXPECT_EQ(sections[3].first, "");
  }
  // Day boundaries are the device's: the last hour of April in UTC is May in Manila.
  platform::ScopedLocale manila("en_US", "Asia/Manila");
  // Asia/Manila is UTC+8, so 20:00 UTC on 30 April is 04:00 on 1 May there, and the key moves to
  // May.
  EXPECT_EQ(transferMonthKey(*transfer("late", "2026-04-30T20:00:00.000000+0000")), "May 2026");
}

TEST(TransferListSummary, AmountCodeAndRecipientWithEveryBlankKept) {
  platform::ScopedLocale locale("en_US");
  struct Case {
    const char* name;
    std::shared_ptr<Transfer> transfer;
    std::string line;
  };
  // Zero decimal places drop the fraction, giving "$15,000"; the currency name is left unset here.
  auto zeroPlaces = sent("t", "", 15000, "Camila", "Rodriguez");
  zeroPlaces->destinationCurrency = DestinationCurrency{.iso3Code = "COP", .symbol = "$", .decimalPlaces = 0};
  auto noCurrency = sent("t", "", 12, "Ana", "Ruiz");
  noCurrency->destinationCurrency = std::nullopt;
  auto noRecipient = sent("t", "", 5, "", "");
  noRecipient->recipientDetails = std::nullopt;
  auto noAmount = sent("t", "", 0, "Ana", "Ruiz");
  noAmount->receiveAmount = std::nullopt;
  // Each blank keeps its place: with no currency the amount gets two places and no symbol, and the
  // empty code leaves a double space before "to"; with no recipient, two empty names follow "to";
  // a missing amount prints as zero.
  const std::vector<Case> cases = {
      {"two places", sent("t", "", 1234.5, "Mar\u00EDa", "L\u00F3pez"), "$1,234.50 MXN to Mar\u00EDa L\u00F3pez"},
      {"no places", zeroPlaces, "$15,000 COP to Camila Rodriguez"},
      {"no currency", noCurrency, "12.00  to Ana Ruiz"},
      {"no recipient details", noRecipient, "$5.00 MXN to  "},
      {"no amount", noAmount, "$0.00 MXN to Ana Ruiz"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(transferSummaryLine(*c.transfer), c.line);
  }
  // The module's language names the recipient; the device's locale writes the amount.
  testing::ConfigurationScope config;
  // Only the connector changes ("to" becomes "a"); the amount is still written by the en_US device
  // locale.
  config->languageSelected("es_MX");
  EXPECT_EQ(transferSummaryLine(*cases[0].transfer), "$1,234.50 MXN a Mar\u00EDa L\u00F3pez");
}

// The lists pushed over the home screen of a root container, with scripted platform answers.
class TransferListViewTest : public ::testing::Test, public testing::ContainerScreens {
 protected:
  // Every test starts from the shown home screen, so open() always pushes onto it.
  void SetUp() override { show(); }
  // Stops the test and dumps the host tree if the pushed step did not put the list view on screen.
  void open(const StateStep& step) {
    push(step);
    ASSERT_TRUE(host().exists(byId("transferListView"))) << host().dump();
  }
  std::vector<testing::RecordingAnalyticsClient::Call> trackedCalls() const {
    return session.services.analyticsClient->tracked();
  }

  // Fixture tests run in en_US unless a nested ScopedLocale overrides it.
  platform::ScopedLocale locale{"en_US"};
};

// An empty pending list shows only its title, while an empty history also shows the empty-state
// message; neither builds the scroll container.
TEST_F(TransferListViewTest, EmptyListsShowTheirTitleCardOnly) {
  open(StateStep::pendintTransferList({}));
  EXPECT_TRUE(host().exists(byText("Pending transfers")));
  EXPECT_FALSE(host().exists(byText("You haven't sent any transfers yet.")));
  EXPECT_FALSE(host().exists(byId("transferListScroll")));

  // Pops the pending list so that the history is pushed over the home screen, not over the pending
  // list.
  root->router()->pop();
  open(StateStep::transferHistory({}));
  EXPECT_TRUE(host().exists(byText("Transfer history")));
  EXPECT_TRUE(host().exists(byText("You haven't sent any transfers yet.")));
  EXPECT_FALSE(host().exists(byId("transferListScroll")));
}

TEST_F(TransferListViewTest, TheHistoryShowsMonthSectionsAndTheRowsLines) {
  open(StateStep::transferHistory({
      sent("may", "2026-05-10T18:20:33.104577+0000", 1234.5, "Mar\u00EDa", "L\u00F3pez"),
      sent("apr", "2026-04-21T20:03:44.210966+0000", 800, "Jos\u00E9", "P\u00E9rez"),
      transfer("no-date"),
      transfer("odd-date", "yesterday"),
  }));
  // Sections from the newest month, the undated ones last under an empty header; each row shows
  // its date line over its summary line.
  std::vector<std::string> texts;
  for (const auto& text : host().find(byId("transferListScroll")).findAll(byKind(NodeKind::text))) {
    texts.push_back(text.text());
  }
  // Undated transfers give an empty header and an empty date line. "yesterday" is not parsed into
  // a month, so it lands in the undated section, yet its raw text is shown as the date line. Bare
  // transfers read "0.00  to  ".
  EXPECT_EQ(texts, (std::vector<std::string>{"May 2026", "May 10, 2026", "$1,234.50 MXN to Mar\u00EDa L\u00F3pez",
                                             "Apr 2026", "Apr 21, 2026", "$800.00 MXN to Jos\u00E9 P\u00E9rez", "", "",
                                             "0.00  to  ", "yesterday", "0.00  to  "}));
  EXPECT_EQ(host().find(byId("transferListScroll")).findAll(byKind(NodeKind::divider)).size(), 3u);
  testing::saveSnapshotsIfAsked(host(), "transfer-history");
}

TEST_F(TransferListViewTest, RowsFollowTheirTransfersChangedInPlaceAndTheLanguageLocaleAndZone) {
  auto may = sent("may", "2026-05-10T18:20:33.104577+0000", 1234.5, "Mar\u00EDa", "L\u00F3pez");
  auto apr = sent("apr", "2026-04-30T20:00:00.000000+0000", 800, "Jos\u00E9", "P\u00E9rez");
  const std::vector<std::shared_ptr<Transfer>> transfers{may, apr};
  open(StateStep::transferHistory(transfers));
  // What the list shows: month headers, then each row's date and summary lines.
  auto shown = [&] {
    host().setNeedsRender();
    host().render();
    std::vector<std::string> texts;
    for (const auto& text : host().find(byId("transferListScroll")).findAll(byKind(NodeKind::text))) {
      texts.push_back(text.text());
    }
    return texts;
  };
  // Builds the expected texts from the same production functions under whatever locale, zone and
  // language are current; createdAt is dereferenced, so every transfer in this list must have a
  // date.
  auto expected = [&] {
    std::vector<std::string> texts;
    for (const auto& [key, group] : transferMonthSections(transfers)) {
      texts.push_back(key);
      for (const auto& t : group) {
        texts.push_back(TivaroDateFormatter::format(*t->createdAt, std::nullopt, platform::DateStyle::mediumStyle));
        texts.push_back(transferSummaryLine(*t));
      }
    }
    return texts;
  };
  ASSERT_EQ(shown(), expected());

  // The status screen brings a shared record up to date in place: the row shows it as it now is,
  // in the month it now falls in.
  may->receiveAmount = 99;
  may->recipientDetails->lastName = "Luna";
  may->createdAt = "2026-03-02T08:00:00.000000+0000";
  EXPECT_EQ(shown(), expected());
  // Moving may to March leaves apr as the newest transfer, so the first header becomes April.
  EXPECT_EQ(shown().front(), "Apr 2026");

  struct Step {
    const char* name;
    const char* locale;
    const char* zone;
    bool spanish;
  };
  // Each step changes one thing: only the zone (apr, at 20:00 UTC on 30 April, moves into May),
  // only the locale, or only the module language.
  const Step steps[] = {
      {"device in Manila (the last hour of April is May)", "en_US", "Asia/Manila", false},
      {"device in Mexico", "es_MX", "UTC", false},
      {"module in Spanish", "en_US", "UTC", true},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.name);
    platform::ScopedLocale scoped(step.locale, step.zone);
    // The Spanish flag lives on the shared configuration and outlives each scoped locale, so it is
    // set back to false after the loop and checked once more.
    TivaroConfiguration::shared().setIsSpanish(step.spanish);
    EXPECT_EQ(shown(), expected());
  }
  TivaroConfiguration::shared().setIsSpanish(false);
  EXPECT_EQ(shown(), expected());
}

TEST_F(TransferListViewTest, APendingTransferCancelledOnItsStatusScreenLeavesThePendingList) {
  auto first = sent("T-1", "2026-05-10T18:20:33.104577+0000", 10, "A", "B");
  auto second = sent("T-2", "2026-05-11T18:20:33.104577+0000", 20, "C", "D");
  first->status = "Pending";
  second->status = "Initiated";
  open(StateStep::pendintTransferList({first, second}));
  // Tapping T-2 pushes its status screen; the zero advance lets the push and its refresh request
  // go out.
  ASSERT_TRUE(host().tap(byId("transferRow-T-2")));
  host().advance(Duration::zero());

  // The status screen's refresh brings the shared record up to date.
  session.services.requests->answer(HTTPMethod::GET, "/v1/transfers/T-2",
                                    R"({"transferId": "T-2", "status": "Canceled"})");
  host().advance(Duration::zero());
  // The status screen wrote into the very Transfer object that the pending list holds.
  EXPECT_EQ(second->status, "Canceled");

  // Back on the list, T-2 is dropped because its status is now "Canceled", while the "Pending" T-1
  // stays.
  root->router()->pop();
  host().advance(Duration::zero());
  EXPECT_TRUE(host().exists(byId("transferRow-T-1")));
  EXPECT_FALSE(host().exists(byId("transferRow-T-2")));
}

// Both list kinds share one flow; only the pending list attaches the transferId to the tap event.
TEST_F(TransferListViewTest, ARowOpensItsTransferOnceAndBackPops) {
  struct Case {
    const char* name;
    bool pending;
    const char* viewed;
    const char* tapped;
    const char* back;
    AnalyticsProperties tapProperties;
  };
  const std::vector<Case> cases = {
      {"pending", true, "PendingTransfer - Viewed", "PendingTransfer - Transfer Tapped", "PendingTransfer - Back Tapped",
       {{"transferId", "T-2"}}},
      {"history", false, "TransferHistory - Viewed", "TransferHistory - Transfer Tapped",
       "TransferHistory - Back Tapped", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Resets the flow state and later clears analytics so that each case starts with nothing
    // recorded and only the home step on the stack.
    root->flowState()->reset();
    const std::vector<std::shared_ptr<Transfer>> list = {sent("T-1", "2026-05-10T18:20:33.104577+0000", 10, "A", "B"),
                                                         sent("T-2", "2026-05-11T18:20:33.104577+0000", 20, "C", "D")};
    session.services.analyticsClient->calls.clear();
    open(c.pending ? StateStep::pendintTransferList(list) : StateStep::transferHistory(list));
    EXPECT_EQ(tracked(), std::vector<std::string>{c.viewed});
    auto* view = host().topScreen().viewAs<TransferListView>();
    ASSERT_NE(view, nullptr);

    // Offline the rows still open their transfer.
    session.connection.goOffline();
    host().advance(Duration::zero());
    ASSERT_TRUE(host().tap(byId("transferRow-T-2")));
    host().advance(Duration::zero());
    // Index 0 is the viewed event and index 1 the tap; events from the status screen may follow.
    ASSERT_GE(trackedCalls().size(), 2u);  // then the status screen's own events
    EXPECT_EQ(trackedCalls()[1].text, c.tapped);
    EXPECT_EQ(trackedCalls()[1].properties, c.tapProperties);
    EXPECT_TRUE(root->flowState()->isOpenFromTransferList);
    const auto steps = root->router()->stepsStack();
    ASSERT_EQ(steps.size(), 2u);
    EXPECT_EQ(steps[1].kind(), StateStep::Kind::transfer);
    // The pushed step carries the same shared pointer, not a copy, and nextStep goes back to
    // undefined so the row does not open twice.
    EXPECT_EQ(steps[1].payloadTransfer(), list[1]);
    EXPECT_EQ(view->viewModel()->nextStep.get(), StateStep::undefined());

    // Back from the status screen: viewed again. Offline the back button ignores taps.
    root->router()->pop();
    host().advance(Duration::zero());
    // Returning from the status screen records the viewed event again.
    EXPECT_EQ(tracked().back(), c.viewed);
    session.services.analyticsClient->calls.clear();
    // With the connection offline, this tap records nothing and leaves the stack at one step.
    host().tap(byId("transferListBackButton"));
    host().advance(Duration::zero());
    EXPECT_TRUE(trackedCalls().empty());
    ASSERT_EQ(root->router()->stepsStack().size(), 1u);

    // Online: the event, then the pop.
    session.connection.goOnline();
    host().advance(Duration::zero());
    std::optional<std::vector<std::string>> trackedAtPop;
    // Snapshots the tracked events at the moment the stack empties, which proves the back event is
    // recorded before the pop.
    auto watchPop = root->router()->navPath.sink([&](const auto&) {
      if (root->router()->stepsStack().empty()) trackedAtPop = tracked();
    });
    ASSERT_TRUE(host().tap(byId("transferListBackButton")));
    host().advance(Duration::zero());
    EXPECT_EQ(trackedAtPop, std::vector<std::string>{c.back});
    EXPECT_TRUE(root->router()->stepsStack().empty());
  }
}

}  // namespace
}  // namespace tivaro
