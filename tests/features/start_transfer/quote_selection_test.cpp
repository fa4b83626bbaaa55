// The delivery-method card, the quote selection panel it slides up and the learn-more modal.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "features/start_transfer/learn_more_modal_view.hpp"
#include "features/start_transfer/quote_selection_view.hpp"
#include "features/start_transfer/quote_view.hpp"
#include "platform/text/locale.hpp"
#include "platform/ui/node_data.hpp"
#include "snapshots.hpp"
#include "support/container_session.hpp"
#include "support/view_model_scope.hpp"
#include "ui/main_screen.hpp"

namespace tivaro {
namespace {

using namespace platform;
using Id = TransferType::TransferId;

// An option quoted from `source` to `destination` ('q'), failed ('f') or neither ('-').
QuoteByMethod option(Id id, char kind, std::optional<std::string> provider = std::nullopt,
                     const std::string& destination = "MXN") {
  // The 'q' quote is fixed except for the destination currency: a send amount of 10000 plus the
  // 399 fee gives the 10399 total, and 175050 received over 10000 sent matches the 17.505 rate. A
  // kind other than 'q' or 'f' leaves both quote and error unset, which the tests use for an
  // option that was neither quoted nor failed.
  QuoteByMethod entry;
  // The method is built from the raw value of `id`, so it always agrees with the quote's
  // transferMethod set below.
  entry.method = TransferType(rawValue(id));
  // A provider is attached only when a code is given, and its brand name comes from that code.
  if (provider) entry.provider = OptionsSet{std::nullopt, *provider, MobileWalletProvider::brandName(*provider)};
  if (kind == 'q') {
    Quote q;
    q.sourceCurrencyIso3Code = "USD";
    q.destinationCurrencyISO3Code = destination;
    q.destinationCountryISO3Code = "MEX";
    q.sendAmount = Amount{10000, Currency{"US Dollar", "USD", "$", 2}};
    // Only a "USD" destination gets the plain "$" symbol; every other destination is shown as
    // "MX$".
    q.receiveAmount = Amount{175050, Currency{"Peso", destination, destination == "USD" ? "$" : "MX$", 2}};
    q.rate = 17.505;
    q.adjustments = {Adjustment{"Fee", Amount{399, Currency{"US Dollar", "USD", "$", 2}}}};
    q.totalCost = Amount{10399, Currency{"US Dollar", "USD", "$", 2}};
    q.deliverySLA = DeliverySLA{"TEN_MINUTES", "Ten minutes"};
    q.transferMethod = std::string(rawValue(id));
    entry.quote = q;
  } else if (kind == 'f') {
    // The message embeds the raw id, so Id::bankTransfer fails with "No BANK_ACCOUNT today", the
    // text the all-failed test looks for.
    entry.error = APIFailure::failure(APIError{"No " + std::string(rawValue(id)) + " today", {}, {}, {}});
  }
  return entry;
}

// The start-transfer page in miniature: the card for a chosen option, recording the picks.
class CardPage final : public View {
 public:
  CardPage(QuoteByMethod selected, std::vector<QuoteByMethod> list)
      : selected_(std::move(selected)), list_(std::move(list)) {}
  Node body() override {
    // Each pick is recorded as the option's methodKey, so tests compare keys such as
    // "CASH_PICKUP". The lambda captures `this`, and the fixture keeps the page alive through
    // `page`.
    return VStack({Embed<QuoteView>(selected_, list_, [this](const QuoteByMethod& o) { picks.push_back(o.methodKey()); }),
                   Spacer()})
        .padding(16);
  }
  // Public so a test can read the callbacks in the order they arrived.
  std::vector<std::string> picks;

 private:
  QuoteByMethod selected_;
  std::vector<QuoteByMethod> list_;
};

class QuoteSelectionTest : public ::testing::Test {
 protected:
  // The 800-point screen height is what makes the panel 700 points tall in the backdrop test.
  QuoteSelectionTest() { session.host.recording().screen->setScreenSize({390, 800}); }

  // Reassigning `page` releases the previous page, so every call starts from a fresh card.
  CardPage& show(QuoteByMethod selected, std::vector<QuoteByMethod> list) {
    page = std::make_shared<CardPage>(std::move(selected), std::move(list));
    session.host.show(page);
    return *page;
  }
  TestHost& host() { return session.host; }
  // The cover counts as open exactly when the panel node is on screen.
  bool coverOpen() { return host().exists(byId("quoteSelectionPanel")); }
  void open() {
    // These ASSERTs return only from this helper on failure; the calling test keeps running.
    ASSERT_TRUE(host().tap(byId("deliveryMethodDropdown")));
    ASSERT_TRUE(coverOpen());
  }
  std::vector<std::string> events() {
    std::vector<std::string> names;
    // Only event names are kept, in tracking order; properties are checked separately where
    // needed.
    for (const auto& call : session.services.analyticsClient->tracked()) names.push_back(call.text);
    return names;
  }
  // Matches any rate after the "$1 USD = " prefix, so it detects a rate line without depending on
  // the figures.
  bool showsRateLine() { return host().exists(byTextContaining("$1 USD = ")); }

  // Members are built in declaration order, so the locale and main screen size are in place before
  // the session exists, and they stay in place for the whole test.
  ScopedLocale locale{"en_US"};
  ScopedMainScreenSize screen{Size{390, 800}};
  testing::ContainerSession session;
  std::shared_ptr<CardPage> page;
};

// ---- the card

TEST_F(QuoteSelectionTest, CardShowsTheRateLineOnlyForAQuoteInAnotherCurrency) {
  struct Case {
    const char* name;
    QuoteByMethod selected;
    bool rateLine;
  };
  // A peso quote shows the rate line. A USD-to-USD quote and a failed option both hide it, even
  // though all three use the same method.
  for (const auto& c : {Case{"pesos", option(Id::bankTransfer, 'q'), true},
                        Case{"dollars to dollars", option(Id::bankTransfer, 'q', std::nullopt, "USD"), false},
                        Case{"failed", option(Id::bankTransfer, 'f'), false}}) {
    // Each case shows a fresh page whose list holds only the selected option.
    show(c.selected, {c.selected});
    EXPECT_TRUE(host().exists(byText(c.selected.displayName()))) << c.name;
    EXPECT_EQ(showsRateLine(), c.rateLine) << c.name;
    // The exact line formats the 17.505 rate to four decimals, giving "MX$17.5050 MXN".
    EXPECT_EQ(host().find(byText("$1 USD = MX$17.5050 MXN")).exists(), c.rateLine) << c.name;
  }
}

TEST_F(QuoteSelectionTest, CardShowsTheMethodOrProviderImageWithTheWalletFallback) {
  // Only PH010198 has an image, so the PH010197 wallet falls back to the MOBILE_WALLET picture, as
  // does a wallet with no provider at all.
  host().recording().images->add("PH010198");
  struct Case {
    QuoteByMethod selected;
    const char* image;
  };
  for (const auto& c : {Case{option(Id::cashPickup, 'q'), "CASH_PICKUP"},
                        Case{option(Id::mobileWallet, 'q', "PH010198"), "PH010198"},
                        Case{option(Id::mobileWallet, 'q', "PH010197"), "MOBILE_WALLET"},
                        Case{option(Id::mobileWallet, 'q'), "MOBILE_WALLET"}}) {
    show(c.selected, {c.selected});
    // The card is expected to hold a single image, so the first image node found is the one
    // checked.
    EXPECT_EQ(host().find(byKind(NodeKind::image)).imageName(), c.image);
    EXPECT_TRUE(host().exists(byText(c.selected.displayName()))) << c.image;
  }
}

TEST_F(QuoteSelectionTest, CardTapTracksAndOpensTheCoverThatTheBackdropCloses) {
  show(option(Id::bankTransfer, 'q'), {option(Id::bankTransfer, 'q'), option(Id::cashPickup, 'q')});
  EXPECT_FALSE(coverOpen());
  open();
  // Opening the dropdown tracks exactly one event, and it carries no properties.
  EXPECT_EQ(events(), std::vector<std::string>{"StartTransfer - QuoteDropdown Tapped"});
  EXPECT_EQ(session.services.analyticsClient->tracked()[0].properties, AnalyticsProperties{});
  // The cover itself is clear, so the darkening can only come from the backdrop node.
  EXPECT_EQ(host().topPresentation()->kind, PresentationKind::fullScreenCover);
  EXPECT_EQ(host().topPresentation()->background, ViewColor::clear());

  // The panel is 100 points shorter than the screen and has risen over the darkened backdrop.
  EXPECT_EQ(host().find(byId("quoteSelectionPanel")).frame().size().height, 700);
  // Reads the backdrop's opacity and the panel's vertical offset together.
  const auto motion = [&] {
    return std::pair{host().find(byId("quoteSelectionBackdrop")).modifier<detail::OpacityMod>()->value,
                     host().find(byId("quoteSelectionPanel")).modifier<detail::OffsetMod>()->y};
  };
  // Once open, the backdrop sits at 0.2 opacity and the panel has risen to offset 0.
  EXPECT_EQ(motion(), (std::pair{0.2, 0.0}));

  ASSERT_TRUE(host().tap(byId("quoteSelectionBackdrop")));
  EXPECT_FALSE(coverOpen());
  open();
  // Reopening lands on the same values.
  EXPECT_EQ(motion(), (std::pair{0.2, 0.0}));  // not reset on close
  // Two events in total: one per dropdown tap, and none for the backdrop tap.
  EXPECT_EQ(events().size(), 2u);
}

// ---- the panel

TEST_F(QuoteSelectionTest, PanelCountsQuotedOptionsAndHighlightsTheChosenKey) {
  const auto walletA = option(Id::mobileWallet, 'q', "PH010198");
  // Three of the four options are quoted and the push-to-card one failed, so the header reads "3
  // available".
  show(walletA, {option(Id::bankTransfer, 'q'), walletA, option(Id::mobileWallet, 'q', "PH010197"),
                 option(Id::pushToCard, 'f')});
  open();
  EXPECT_TRUE(host().exists(byText("3 available")));
  EXPECT_TRUE(host().exists(byText("Delivery")));

  struct Look {
    ViewColor fill;
    ViewColor stroke;
    double width;
    bool operator==(const Look&) const = default;
  };
  // Reads a row's background fill and its overlay outline (colour and width) from the shape props.
  const auto look = [&](const std::string& id) {
    const auto card = host().find(byId(id));
    const auto& fill = card.modifier<detail::BackgroundMod>()->content->data().propsAs<detail::ShapeProps>();
    const auto& outline = card.modifier<detail::OverlayMod>()->content->data().propsAs<detail::ShapeProps>();
    return Look{*fill->fill, *outline->strokeColor, outline->stroke.width};
  };
  // The chosen row has a primaryLight fill and a 2-point primary outline. Every other row has a
  // background fill and a 1-point divider outline.
  const Look chosen{ColorRole::primaryLight, ColorRole::primary, 2};
  const Look other{ColorRole::background, ColorRole::divider, 1};
  // Row ids are "quoteRow" plus the key. The two wallets share a method but have different
  // provider keys, and only the chosen PH010198 row is highlighted.
  EXPECT_EQ(look("quoteRowPH010198"), chosen);
  EXPECT_EQ(look("quoteRowPH010197"), other);
  EXPECT_EQ(look("quoteRowBANK_ACCOUNT"), other);
  EXPECT_EQ(look("quoteRowPUSH_TO_CARD"), other);
}

TEST_F(QuoteSelectionTest, APickCallsBackAtOnceAndClosesHalfASecondLater) {
  auto& p = show(option(Id::bankTransfer, 'q'), {option(Id::bankTransfer, 'q'), option(Id::cashPickup, 'q')});
  open();
  // The callback fires on the tap itself, before any delay.
  ASSERT_TRUE(host().tap(byId("quoteRowCASH_PICKUP")));
  EXPECT_EQ(p.picks, std::vector<std::string>{"CASH_PICKUP"});
  host().advance(Duration(0.25));
  // This pick comes 0.25 s after the first and is recorded too.
  ASSERT_TRUE(host().tap(byId("quoteRowBANK_ACCOUNT")));  // each pick calls back again
  EXPECT_EQ(p.picks, (std::vector<std::string>{"CASH_PICKUP", "BANK_ACCOUNT"}));
  // At 0.49 s after the first pick the cover is still open, and at 0.50 s it has closed. The
  // second pick did not push the closing back.
  host().advance(Duration(0.24));
  EXPECT_TRUE(coverOpen());
  host().advance(Duration(0.01));
  EXPECT_FALSE(coverOpen());
  // Picking a row tracks nothing in this view.
  EXPECT_EQ(events(), std::vector<std::string>{"StartTransfer - QuoteDropdown Tapped"});  // a pick tracks nothing here
}

TEST_F(QuoteSelectionTest, ACoverClosedWithADismissalPendingIsNotClosedAgainWhenReopened) {
  show(option(Id::bankTransfer, 'q'), {option(Id::bankTransfer, 'q')});
  open();
  // The pick leaves a delayed dismissal pending, and then the backdrop closes the cover at once.
  ASSERT_TRUE(host().tap(byId("quoteRowBANK_ACCOUNT")));
  ASSERT_TRUE(host().tap(byId("quoteSelectionBackdrop")));
  EXPECT_FALSE(coverOpen());
  host().advance(Duration(0.1));
  open();
  // One second is well past the moment the old dismissal would have fired, yet the reopened cover
  // stays.
  host().advance(Duration(1));
  EXPECT_TRUE(coverOpen());  // the pending dismissal belonged to the panel that has gone

  // And with the whole page gone.
  ASSERT_TRUE(host().tap(byId("quoteRowBANK_ACCOUNT")));
  // A pick leaves a dismissal pending, and then the page is released and another view shown.
  // Advancing past the delay must leave the new view in place.
  page.reset();
  host().show(Text("Elsewhere"));
  host().advance(Duration(1));
  EXPECT_TRUE(host().exists(byText("Elsewhere")));
}

TEST_F(QuoteSelectionTest, WhenEveryOptionFailedOnlyClosingWorks) {
  // The second option was neither quoted nor failed, so no option counts as available.
  auto& p = show(option(Id::bankTransfer, 'f'), {option(Id::bankTransfer, 'f'), option(Id::cashPickup, '-')});
  open();
  EXPECT_TRUE(host().exists(byText("0 available")));
  EXPECT_TRUE(host().exists(byText("No BANK_ACCOUNT today")));
  EXPECT_TRUE(host().exists(byText("Something went wrong. Please try again later.")));
  EXPECT_FALSE(host().exists(byText("You pay")));
  EXPECT_FALSE(showsRateLine());

  // The tap results are not asserted. After a second, neither row has produced a pick and the
  // cover is still open.
  host().tap(byId("quoteRowBANK_ACCOUNT"));
  host().tap(byId("quoteRowCASH_PICKUP"));
  host().advance(Duration(1));
  EXPECT_TRUE(p.picks.empty());
  EXPECT_TRUE(coverOpen());

  // Closing tracks its own event after the opening one.
  ASSERT_TRUE(host().tap(byId("closeButton")));
  EXPECT_FALSE(coverOpen());
  EXPECT_EQ(events(), (std::vector<std::string>{"StartTransfer - QuoteDropdown Tapped",
                                                "StartTransfer - QuoteDropdownClose Tapped"}));
}

TEST_F(QuoteSelectionTest, TheChosenOptionDecidesRateLinesAndTheForeignTaxesSentence) {
  const std::string disclaimer =
      "Delivery times are estimates and can change because of weekends, holidays or the recipient's bank.";
  struct Case {
    const char* name;
    QuoteByMethod selected;
    bool foreign;
  };
  // Only a chosen peso quote counts as foreign. A failed choice or a dollar quote drops the extra
  // sentence, even with peso quotes elsewhere in the list.
  for (const auto& c : {Case{"pesos chosen", option(Id::cashPickup, 'q'), true},
                        Case{"failed option chosen", option(Id::pushToCard, 'f'), false},
                        Case{"dollars chosen", option(Id::pushToCard, 'q', std::nullopt, "USD"), false}}) {
    // Every case lists two peso quotes besides the chosen option, so only the choice differs
    // between cases.
    show(c.selected, {option(Id::bankTransfer, 'q'), option(Id::cashPickup, 'q'), c.selected});
    open();
    EXPECT_EQ(showsRateLine(), c.foreign) << c.name;
    // Exactly one form of the disclaimer appears. The superscript marker is expected in every
    // case.
    EXPECT_EQ(host().exists(byText(disclaimer + " Foreign taxes or fees may apply.")), c.foreign) << c.name;
    EXPECT_EQ(host().exists(byText(disclaimer)), !c.foreign) << c.name;
    EXPECT_TRUE(host().exists(byText("\u00B9"))) << c.name;
    // The cover is closed before the next case shows its page.
    ASSERT_TRUE(host().tap(byId("closeButton")));
  }
}

TEST_F(QuoteSelectionTest, AnEmptyListShowsTheFrameWithoutCards) {
  // The selected option is not in the list, and the list is empty.
  show(option(Id::bankTransfer, 'f'), {});
  open();
  EXPECT_TRUE(host().exists(byText("0 available")));
  EXPECT_TRUE(host().exists(byText(
      "The delivery method you choose decides how and when your recipient gets the money.")));
  EXPECT_EQ(host().find(byId("learnMoreButton")).text(), "Learn more about delivery methods");
  EXPECT_TRUE(host().exists(byText("Delivery methods, fees and exchange rates vary by destination.")));
  // No method names appear, because no option cards are drawn.
  EXPECT_FALSE(host().exists(byTextContaining("Bank account")));
}

TEST(LearnMoreRemainder, IsTheLongTextAfterTheLastLinkText) {
  // Returns the text after the last occurrence of the link text, or the whole text when the link
  // text is absent. It returns "" when the link text ends the text. With "more" in "more and more
  // methods", the last match leaves " methods".
  EXPECT_EQ(learnMoreRemainder("Learn more", "Learn more about delivery methods"), " about delivery methods");
  EXPECT_EQ(learnMoreRemainder("Learn more", "About delivery methods"), "About delivery methods");
  EXPECT_EQ(learnMoreRemainder("Learn more", "Please read on to Learn more"), "");
  EXPECT_EQ(learnMoreRemainder("more", "more and more methods"), " methods");
}

TEST_F(QuoteSelectionTest, LearnMoreExplainsEveryListedMethodAndTracksEachShowing) {
  show(option(Id::bankTransfer, 'q'), {option(Id::bankTransfer, 'q'), option(Id::cashPickup, 'f')});
  open();
  const auto link = host().find(byText("Learn more about delivery methods"));
  // The link line is split into two spans, and the first is underlined in the primary colour.
  ASSERT_EQ(link.spans().size(), 2u);
  EXPECT_TRUE(link.spans()[0].underline);
  EXPECT_EQ(link.spans()[0].color, ViewColor(ColorRole::primary));

  // Two rounds show that each showing of the modal tracks its own events.
  for (int showing = 1; showing <= 2; ++showing) {
    ASSERT_TRUE(host().tap(byId("learnMoreButton")));
    EXPECT_TRUE(host().exists(byText("Bank account:")));
    EXPECT_TRUE(host().exists(byText("Cash pickup:")));  // failed options are explained too
    // The modal is on top, so this closeButton is the modal's and the panel underneath stays open.
    ASSERT_TRUE(host().tap(byId("closeButton")));  // the modal's, on top
    EXPECT_FALSE(host().exists(byText("Bank account:")));
    EXPECT_TRUE(coverOpen());
  }
  // Each showing tracks the link tap, the modal's view and its back tap.
  const std::vector<std::string> round{"StartTransfer - LearnMore Tapped", "LearnMore - Viewed",
                                       "LearnMore - Back Tapped"};
  std::vector<std::string> expected{"StartTransfer - QuoteDropdown Tapped"};
  expected.insert(expected.end(), round.begin(), round.end());
  expected.insert(expected.end(), round.begin(), round.end());
  EXPECT_EQ(events(), expected);
}

// ---- the modal on its own

class LearnMoreModalTest : public ::testing::Test {
 protected:
  // The headings in reading order.
  std::vector<std::string> headings(std::vector<TransferType> methods) {
    // Setting `shown` first makes the cover present on display. Each call shows a new page, which
    // replaces the previous one.
    shown.set(true);
    session.host.show(VStack({Text("Page")}).fullScreenCover(
        bind(shown), [methods] { return Embed<LearnMoreModalView>(methods); }));
    std::vector<std::string> texts;
    // Headings are the texts ending in ":", collected in tree order.
    for (const auto& node : session.host.findAll(byKind(NodeKind::text))) {
      if (node.text().ends_with(":")) texts.push_back(node.text());
    }
    return texts;
  }

  testing::ContainerSession session;
  // Bound to the cover, so the tests can read it to see whether the modal is still presented.
  Published<bool> shown{false};
};

TEST_F(LearnMoreModalTest, SectionsComeInAFixedOrderOncePerMethodId) {
  const TransferType bank("BANK_ACCOUNT"), cash("CASH_PICKUP"), card("PUSH_TO_CARD"), wallet("MOBILE_WALLET");
  struct Case {
    std::vector<TransferType> methods;
    std::vector<std::string> expected;
  };
  // Sections follow one fixed order whatever the input order, and duplicates appear once. A type
  // named bankTransfer with the cashPickup id gets the cash section, so the id decides. A default
  // type and an empty list both give no headings.
  const Case cases[] = {
      {{cash, bank}, {"Bank account:", "Cash pickup:"}},
      {{wallet, cash, bank, card}, {"Debit card deposit:", "Bank account:", "Cash pickup:", "Mobile wallet:"}},
      {{wallet, wallet, wallet}, {"Mobile wallet:"}},
      {{TransferType(TransferType::TransferName::bankTransfer, Id::cashPickup)}, {"Cash pickup:"}},
      {{TransferType()}, {}},
      {{}, {}},
  };
  for (const auto& c : cases) EXPECT_EQ(headings(c.methods), c.expected);

  headings({card, wallet, bank});
  // The debit card heading, first here, has 16 points of bottom padding, while the bank heading
  // has 12.
  EXPECT_EQ(session.host.find(byText("Debit card deposit:")).modifier<detail::PaddingMod>()->insets.bottom, 16);
  EXPECT_EQ(session.host.find(byText("Bank account:")).modifier<detail::PaddingMod>()->insets.bottom, 12);
  EXPECT_TRUE(session.host.exists(byText("Send money directly to your recipient's debit card.")));
  EXPECT_TRUE(session.host.exists(byText("The money usually arrives within a few seconds.")));
}

TEST_F(LearnMoreModalTest, CloseTracksBeforeItDismisses) {
  headings({TransferType("BANK_ACCOUNT")});
  bool shownWhenTracked = false;
  // The hook samples `shown` at the moment of tracking. Seeing true there and false after the tap
  // proves the event is tracked before the modal is dismissed.
  session.services.analyticsClient->onCall = [&](const auto&) { shownWhenTracked = shown.get(); };
  ASSERT_TRUE(session.host.tap(byId("closeButton")));
  EXPECT_TRUE(shownWhenTracked);
  EXPECT_FALSE(shown.get());
  EXPECT_EQ(session.services.analyticsClient->tracked().back().text, "LearnMore - Back Tapped");
}

// ---- pictures

TEST(QuoteSelectionPictures, SavedInLightAndDark) {
  ScopedLocale locale{"en_US"};
  ScopedMainScreenSize screen{Size{390, 844}};
  // Two quoted options and one failed option, so the sheet shows both kinds of row.
  const std::vector<QuoteByMethod> list{option(Id::bankTransfer, 'q'), option(Id::cashPickup, 'q'),
                                        option(Id::pushToCard, 'f')};
  // Each picture gets its own ViewModelScope around both appearances.
  const auto withSession = [&](const std::string& name, std::function<Node()> build,
                               std::function<void(testing::ModuleTestHost&)> prepare = nullptr) {
    testing::ViewModelScope scope;  // the views' analytics come from a launch's registrations
    testing::saveLightAndDark(name, build, {390, 844}, prepare);
  };
  withSession("delivery-card", [&] { return Embed<QuoteView>(list[0], list, [](const QuoteByMethod&) {}).padding(16); });
  // The sheet is opened with cash pickup chosen, so the picture shows a non-first row highlighted.
  withSession(
      "quote-sheet", [&] { return Embed<QuoteView>(list[1], list, [](const QuoteByMethod&) {}).padding(16); },
      [](testing::ModuleTestHost& host) { host.tap(byId("deliveryMethodDropdown")); });
  // A failed option and one with neither quote nor error, for the unavailable sheet.
  const std::vector<QuoteByMethod> failed{option(Id::pushToCard, 'f'), option(Id::bankTransfer, '-')};
  withSession(
      "quote-sheet-unavailable",
      [&] { return Embed<QuoteView>(failed[0], failed, [](const QuoteByMethod&) {}).padding(16); },
      [](testing::ModuleTestHost& host) { host.tap(byId("deliveryMethodDropdown")); });
  // The sheet is opened and then the learn-more modal on top of it.
  withSession(
      "learn-more", [&] { return Embed<QuoteView>(list[1], list, [](const QuoteByMethod&) {}).padding(16); },
      [](testing::ModuleTestHost& host) {
        host.tap(byId("deliveryMethodDropdown"));
        host.tap(byId("learnMoreButton"));
      });
}

}  // namespace
}  // namespace tivaro
