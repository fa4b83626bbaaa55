/*
 * Tests the terms acceptance sheet and its text helpers. splitTermsWords and ContentText turn the
 * sentence into words, and flowWordOffsets lays them out with wrapping. The sheet tests run a
 * ContainerSession whose first load reports the terms as not accepted, so the sheet is shown at
 * once. The fixture decides whether continue was accepted by whether the number of pending
 * requests grew. It reads analytics filtered to TermsAndConditions events.
 */
#include "features/sender/terms/terms_and_conditions_bottom_sheet.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "core/localization.hpp"
#include "features/review/terms_sheet_view.hpp"
#include "support/container_session.hpp"
#include "support/snapshots.hpp"

namespace tivaro {
namespace {

using platform::byId;
using platform::byText;
using platform::Duration;
using platform::Size;

// Each word keeps one trailing space, and a run of spaces counts as one. A leading space becomes a
// lone " " word, and an empty text gives no words. ContentText's count must equal the number of
// words.
TEST(TermsWordsTest, SplitsAtSpacesKeepingOneTrailingSpaceAndALeadingBlank) {
  const struct {
    std::string text;
    std::vector<std::string> words;
  } cases[] = {
      {"I accept the", {"I ", "accept ", "the "}},
      {"I  accept", {"I ", "accept "}},
      {" word ", {" ", "word "}},
      {"Terms, ", {"Terms, "}},
      {"", {}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(splitTermsWords(c.text), c.words) << '"' << c.text << '"';
    EXPECT_EQ(ContentText(c.text).count, static_cast<int>(c.words.size()));
  }
}

TEST(TermsWordsTest, FlowingLayoutWrapsOnlyWhatDoesNotFit) {
  // Width 100: 60 + 40 fills the line exactly; one point more wraps, by the height of the word
  // that starts the new line.
  EXPECT_EQ(flowWordOffsets({{60, 10}, {40, 10}}, 100), (std::vector<WordOffset>{{0, 0}, {60, 0}}));
  // 60 + 41 = 101 exceeds 100, so the second word starts a new line at y 12, its own height. The
  // third word follows it on that line at x 41.
  EXPECT_EQ(flowWordOffsets({{60, 10}, {41, 12}, {30, 10}}, 100),
            (std::vector<WordOffset>{{0, 0}, {0, 12}, {41, 12}}));
  // A word wider than the whole width moves down even as the first word of a line.
  EXPECT_EQ(flowWordOffsets({{150, 10}, {20, 10}}, 100), (std::vector<WordOffset>{{0, 10}, {0, 20}}));
}

class TermsSheetTest : public ::testing::Test {
 protected:
  // Answering the first load with accepted = false is what puts the sheet on screen for every
  // test.
  TermsSheetTest() {
    session.showContainer();
    session.answerFirstLoad({.accepted = false});
  }

  platform::TestHost& host() { return session.host; }
  bool shown() { return host().exists(byId("termsAndConditions")); }
  // Whether continue accepts: a tap reaches the container (the acceptance request goes out).
  bool continueAccepts() {
    const auto before = session.services.requests->pendingCount();
    host().tap(byId("termsAcceptButton"));
    return session.services.requests->pendingCount() > before;
  }
  // Keeps only the sheet's own events, in the order tracked.
  std::vector<std::string> tracked() const {
    std::vector<std::string> names;
    for (const auto& call : session.services.analyticsClient->tracked()) {
      if (call.text.starts_with("TermsAndConditions")) names.push_back(call.text);
    }
    return names;
  }
  // The first word of a piece of the sentence.
  static std::string firstWord(const std::string& piece) { return splitTermsWords(piece).front(); }
  testing::ContainerSession session;
};

TEST_F(TermsSheetTest, TheCheckboxGatesContinueAndAcceptingReportsOnce) {
  ASSERT_TRUE(shown());
  EXPECT_EQ(tracked(), std::vector<std::string>{"TermsAndConditions - Sheet Opened"});
  // Before the box is ticked, a continue tap sends no request.
  EXPECT_FALSE(continueAccepts());

  ASSERT_TRUE(host().tap(byId("termsCheckbox")));
  ASSERT_TRUE(host().tap(byId("termsCheckbox")));  // unticking sends nothing
  EXPECT_FALSE(continueAccepts());
  ASSERT_TRUE(host().tap(byId("termsCheckbox")));
  testing::saveSnapshotsIfAsked(host(), "terms-sheet");

  ASSERT_TRUE(continueAccepts());
  // The first and last ticks each post Checkbox Checked. Accepting posts Accepted, then Sheet
  // Closed.
  EXPECT_EQ(tracked(), (std::vector<std::string>{"TermsAndConditions - Sheet Opened",
                                                 "TermsAndConditions - Checkbox Checked",
                                                 "TermsAndConditions - Checkbox Checked",
                                                 "TermsAndConditions - Accepted", "TermsAndConditions - Sheet Closed"}));
  // The container posts the acceptance; a failure brings back a new, unticked sheet.
  EXPECT_TRUE(session.services.requests->isPending(HTTPMethod::POST, testing::kTermsPath));
  // Fails the acceptance POST with code E500 and request id rq-1; a zero advance delivers the
  // failure.
  session.services.requests->fail(HTTPMethod::POST, testing::kTermsPath,
                                  APIFailure::failure(APIError{"down", std::nullopt, std::nullopt, "E500"}, "rq-1"));
  host().advance(Duration::zero());
  ASSERT_TRUE(shown());
  EXPECT_EQ(tracked().back(), "TermsAndConditions - Sheet Opened");
  // The new sheet starts unticked, so continue is blocked again.
  EXPECT_FALSE(continueAccepts());
}

// Each piece of the sentence is tapped by its first word. Only the three linked pieces open a
// document sheet, which is then closed with its button. That gives three Terms Opened and three
// Terms Closed events.
TEST_F(TermsSheetTest, LinksOpenTheirDocumentsAndPlainWordsDoNothing) {
  const struct {
    std::string piece;
    std::optional<TermsSheet> opens;
  } cases[] = {
      {localizedString("tvk_terms_and_conditions"), std::nullopt},
      {localizedString("tvk_terms_and_conditions_2") + ", ", TermsSheet::terms},
      {localizedString("tvk_pdf_privacy_policy_title") + ", ", TermsSheet::privacy},
      {localizedString("tvk_and"), std::nullopt},
      {localizedString("tvk_pdf_privacy_policy_title_dedidur"), TermsSheet::bankPolicy},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.piece);
    host().tap(byText(firstWord(c.piece)));
    EXPECT_EQ(host().exists(byId("termsSheetCloseButton")), c.opens.has_value());
    if (c.opens) {
      // The title is only checked when the document has a title key.
      if (auto title = termsSheetTitleKey(*c.opens)) {
        EXPECT_TRUE(host().exists(byText(localizedString(*title))));
      }
    }
    if (!c.opens) continue;
    EXPECT_TRUE(host().exists(byId("termsSheetDocument")));
    ASSERT_TRUE(host().tap(byId("termsSheetCloseButton")));
    // Lets the dismissal finish before checking that the close button is gone.
    host().advance(Duration(1.0));
    EXPECT_FALSE(host().exists(byId("termsSheetCloseButton")));
  }
  const auto events = tracked();
  EXPECT_EQ(std::count(events.begin(), events.end(), "TermsAndConditions - Terms Opened"), 3);
  EXPECT_EQ(std::count(events.begin(), events.end(), "TermsAndConditions - Terms Closed"), 3);
}

// A document dismissed by swiping can be opened again from the same link.
TEST_F(TermsSheetTest, ADocumentSwipedAwayOpensAgainFromTheSameLink) {
  const std::string terms = firstWord(localizedString("tvk_terms_and_conditions_2") + ", ");
  ASSERT_TRUE(host().tap(byText(terms)));
  ASSERT_TRUE(host().exists(byId("termsSheetCloseButton")));
  ASSERT_TRUE(host().swipeDownSheet());
  host().advance(Duration(1.0));
  ASSERT_FALSE(host().exists(byId("termsSheetCloseButton")));
  ASSERT_TRUE(host().tap(byText(terms)));
  EXPECT_TRUE(host().exists(byId("termsSheetCloseButton")));
}

// With measured sizes reported, the sentence has zero height on the first render. It only gets its
// measured height after one main-queue turn.
TEST_F(TermsSheetTest, TheSentenceTakesItsHeightAfterOneMainQueueTurn) {
  host().setReportsMeasuredSizes(true);
  host().setNeedsRender();
  host().render();
  EXPECT_EQ(host().find(byId("termsContent")).frame().height, 0);
  host().advance(Duration::zero());
  EXPECT_GT(host().find(byId("termsContent")).frame().height, 10);
}

}  // namespace
}  // namespace tivaro
