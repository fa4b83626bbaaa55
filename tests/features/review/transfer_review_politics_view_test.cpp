/*
 * Checks the consent sentence below the transfer review. `politicsLinks` finds the terms and
 * privacy titles in the sentence and returns their ranges in UTF-16 units: the first
 * case-sensitive occurrence of each title counts, and privacy wins where the two overlap. The view
 * tests show the sentence with bold, underlined, primary-colored links, report each tap or long
 * press as a `TermsSheet` through the callback and open no URL. They also cover the fallback to
 * the bold system font when the bold face is missing, the text's size on a 375-point screen, and
 * that the sentence is built once.
 */
#include "features/review/transfer_review_politics_view.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/font_registry.hpp"
#include "support/configuration_scope.hpp"
#include "support/module_fonts.hpp"
#include "support/module_test_host.hpp"
#include "review_snapshots.hpp"
#include "scoped_strings.hpp"
#include "ui/color_role.hpp"
#include "ui/main_screen.hpp"

namespace tivaro {
namespace {

using namespace platform;

// Offsets in this sentence: "Terms of Use" starts at unit 43 and runs 12 units, and "Privacy
// Policy" starts at 60 and runs 14.
const std::string kSentence = "By sending this transfer, you agree to our Terms of Use and Privacy Policy";

TEST(PoliticsLinks, FirstCaseSensitiveOccurrencesInUtf16UnitsTheLaterLinkWinningAnOverlap) {
  struct Case {
    const char* name;
    std::string sentence;
    std::string terms;
    std::string privacy;
    std::vector<PoliticsLink> links;
  };
  // Worked cases: the emoji is two UTF-16 units, so with its space both links move 3 units (43
  // becomes 46, 60 becomes 63). "Use and Privacy" spans 52 to 67 and is cut to 52 to 60 by privacy
  // at 60. A terms range from 43 to 74 is split by "and" at 56 into 43+13 and 59+15.
  const Case cases[] = {
      {"plain sentence", kSentence, "Terms of Use", "Privacy Policy",
       {{{43, 12}, "terms"}, {{60, 14}, "privacy"}}},
      {"a lead-in holding the terms title links its own occurrence",
       "Read our Terms of Use. By sending this transfer, you agree to our Terms of Use and Privacy Policy",
       "Terms of Use", "Privacy Policy", {{{9, 12}, "terms"}, {{83, 14}, "privacy"}}},
      {"an emoji counts two units", "\xF0\x9F\x99\x82 " + kSentence, "Terms of Use", "Privacy Policy",
       {{{46, 12}, "terms"}, {{63, 14}, "privacy"}}},
      {"privacy over an overlapping terms range", kSentence, "Use and Privacy", "Privacy Policy",
       {{{52, 8}, "terms"}, {{60, 14}, "privacy"}}},
      {"privacy inside terms splits it", kSentence, "Terms of Use and Privacy Policy", "and",
       {{{43, 13}, "terms"}, {{56, 3}, "privacy"}, {{59, 15}, "terms"}}},
      {"another case or an empty text is no link", kSentence, "terms of use", "", {}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(politicsLinks(c.sentence, c.terms, c.privacy), c.links) << c.name;
  }
}

class PoliticsViewTest : public ::testing::Test {
 protected:
  void SetUp() override { testing::registerModuleFonts(); }
  // Registering again on teardown restores the shared registry for later tests, since one test
  // empties it.
  void TearDown() override { testing::registerModuleFonts(); }

  NodeHandle show() {
    // Every sheet the view reports is appended to `chosen`, so tests can check both the order and
    // the count of choices.
    host.show(VStack({Embed<TransferReviewPoliticsView>([this](TermsSheet s) { chosen.push_back(s); })}));
    return host.find(byId("politicsText"));
  }
  // Keeps only the spans that carry a link, in the order the text returns them.
  static std::vector<TextSpan> links(const NodeHandle& text) {
    std::vector<TextSpan> out;
    for (const auto& s : text.spans()) {
      if (s.link) out.push_back(s);
    }
    return out;
  }

  testing::ConfigurationScope configuration;
  testing::ModuleTestHost host;
  std::vector<TermsSheet> chosen;
};

TEST_F(PoliticsViewTest, LinksReportTheirDocumentAndNothingIsEverOpened) {
  auto text = show();
  EXPECT_EQ(text.text(), kSentence);
  EXPECT_TRUE(text.tapLink(0));
  EXPECT_TRUE(text.tapLink(1));
  EXPECT_TRUE(text.longPressLink(1));
  EXPECT_TRUE(text.longPressLink(0));
  // A tap on the plain words reports nothing, which is why `chosen` holds four entries rather than
  // five.
  host.tap(byId("politicsText"));  // the words around the links
  EXPECT_EQ(chosen, (std::vector<TermsSheet>{TermsSheet::terms, TermsSheet::privacy, TermsSheet::privacy,
                                             TermsSheet::terms}));
  EXPECT_TRUE(host.recording().urlOpener->opened().empty());

  PoliticsViewRepresatable representable{[this](TermsSheet s) { chosen.push_back(s); }, "a", "b", "SF Pro Text"};
  PoliticsViewRepresatable::Coordinator coordinator(representable);
  // Both calls return false, so the system never opens the link itself. Between the two calls
  // exactly one choice reaches the callback, which takes `chosen` from four to five.
  EXPECT_FALSE(coordinator.shouldInteractWith("https://tivaro.example.com/legal/terms"));
  EXPECT_FALSE(coordinator.shouldInteractWith("terms"));
  EXPECT_EQ(chosen.size(), 5u);
}

TEST_F(PoliticsViewTest, TheLookOfTheSentenceAndItsLinks) {
  auto text = show();
  const auto spans = text.spans();
  const auto linkSpans = links(text);
  ASSERT_EQ(linkSpans.size(), 2u);
  EXPECT_EQ(linkSpans[0].range, (Utf16Range{43, 12}));
  EXPECT_EQ(linkSpans[1].range, (Utf16Range{60, 14}));
  const ViewColor primary = host.resolve(ColorRole::primary);
  const ViewColor secondary = host.resolve(ColorRole::textSecondary);
  Font bold = Font::named("SFProText-Bold", 14);
  bold.weight = FontWeight::bold;
  for (const auto& link : linkSpans) {
    EXPECT_EQ(link.font, bold);
    EXPECT_EQ(link.color, primary);
    EXPECT_TRUE(link.underline);
    // Every link uses the same tracking value; the plain spans are checked only for font and
    // color.
    EXPECT_EQ(link.tracking, 0.14);
  }
  // "SF Pro Text" names the registered family: the sentence is in its regular face.
  for (const auto& s : spans) {
    if (!s.link) {
      EXPECT_EQ(s.font, Font::named("SF Pro Text", 14));
      EXPECT_EQ(s.color, secondary);
    }
  }
  EXPECT_EQ(text.foreground(), secondary);

  // Within a 375-point screen the text is at most 343 points wide, every line 20 points high.
  ScopedMainScreenSize screen(Size{375, 812});
  testing::ModuleTestHost other;
  other.show(VStack({Embed<TransferReviewPoliticsView>(nullptr)}));
  const auto shown = other.find(byId("politicsText"));
  EXPECT_DOUBLE_EQ(shown.frame().width, 343 + 2 * 18);  // the text's bound and its side padding
  ASSERT_GT(shown.lineCount(), 1);
  EXPECT_DOUBLE_EQ(shown.frame().height, 20.0 * shown.lineCount());
  const auto picture = shown.snapshot();
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->height, 20 * shown.lineCount());
}

TEST_F(PoliticsViewTest, WithoutTheBoldFontLinksUseTheBoldSystemFont) {
  // With the registry emptied, the named bold face cannot be found and links fall back to the
  // 14-point bold system font.
  FontRegistry::shared().reset();
  const auto linkSpans = links(show());
  ASSERT_EQ(linkSpans.size(), 2u);
  EXPECT_EQ(linkSpans[0].font, Font::system(14, FontWeight::bold));
  EXPECT_TRUE(linkSpans[0].underline);
  EXPECT_EQ(linkSpans[0].tracking, 0.14);
  EXPECT_EQ(linkSpans[0].color, host.resolve(ColorRole::primary));
}

TEST_F(PoliticsViewTest, BuiltOnceALeadInHoldingTheTermsTitleLinksItsOwnOccurrence) {
  {
    // The override puts "Terms of Use" in the lead-in at unit 9. That earlier occurrence becomes
    // the terms link, and tapping it reports terms.
    testing::ScopedEnglishStrings strings({{"tvk_privacy_you_agree", "Read our Terms of Use. By sending, you agree to our"}});
    auto text = show();
    EXPECT_EQ(links(text)[0].range, (Utf16Range{9, 12}));
    EXPECT_TRUE(text.tapLink(0));
    EXPECT_EQ(chosen, std::vector<TermsSheet>{TermsSheet::terms});
  }
  // A later language change does not touch the shown sentence.
  configuration->languageSelected("es_MX");
  host.settle();
  EXPECT_EQ(host.find(byId("politicsText")).text().rfind("Read our Terms of Use.", 0), 0u);
}

TEST_F(PoliticsViewTest, Snapshots) {
  for (const bool dark : {false, true}) {
    testing::ScopedSnapshotStyle style(dark);
    testing::ModuleTestHost shot;
    shot.recording().screen->setScreenSize({375, 120});
    shot.show(VStack({Embed<TransferReviewPoliticsView>(nullptr), Spacer()})
                  .background(ColorRole::background, {.ignoresSafeAreaEdges = Edge::all}));
    EXPECT_TRUE(shot.saveSnapshot(testing::reviewSnapshotPath(dark ? "consent_dark" : "consent_light"), 2));
  }
}

}  // namespace
}  // namespace tivaro
