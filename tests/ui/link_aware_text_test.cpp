/*
 * Tests the data detector, telephoneUrl and LinkAwareText. DataDetector::matches returns each find
 * with its kind, its range as start and length in UTF-16 units, and its URL or phone number; the
 * detector's flags choose which kinds are searched. LinkAwareText runs a detector over its text
 * and produces spans: plain runs keep the base colour and font, while detected runs become
 * primary-coloured, underlined links. Phone links carry the same tel URL that telephoneUrl builds,
 * and tapping a link passes it to the host's recording URL opener.
 */
#include "ui/link_aware_text.hpp"

#include <gtest/gtest.h>

#include "platform/ui/node_data.hpp"
#include "support/configuration_scope.hpp"
#include "support/module_test_host.hpp"
#include "ui/color_role.hpp"

namespace tivaro {
namespace {

using namespace platform;
using Kind = DetectedData::Kind;

// Shared by every test that wants both kinds found.
constexpr DataDetector kLinksAndPhones{.links = true, .phoneNumbers = true};

TEST(DataDetector, FindsLinksAndPhoneNumbersWithTheirUtf16Ranges) {
  struct Expected {
    Kind kind;
    Utf16Range range;
    std::string value;  // the url, or the phone number as written
  };
  struct Case {
    std::string text;
    std::vector<Expected> found;
  };
  const Case cases[] = {
      {"Visit https://example.com/help.", {{Kind::link, {6, 24}, "https://example.com/help"}}},
      {"See www.example.com, or example.org", {{Kind::link, {4, 15}, "http://www.example.com"},
                                               {Kind::link, {24, 11}, "http://example.org"}}},
      {"Write to help@example.com", {{Kind::link, {9, 16}, "mailto:help@example.com"}}},
      {"Call (555) 123-4567 today", {{Kind::phoneNumber, {5, 14}, "(555) 123-4567"}}},
      {"Or +52 55 1234 5678.", {{Kind::phoneNumber, {3, 16}, "+52 55 1234 5678"}}},
      {"\xF0\x9F\x91\x8B https://example.com", {{Kind::link, {3, 19}, "https://example.com"}}},  // emoji: 2 units
      {"Reference TR123456789, amount 1,234.56, code 12345", {}},
      {"https://example.com/call/555-123-4567", {{Kind::link, {0, 37}, "https://example.com/call/555-123-4567"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const auto found = kLinksAndPhones.matches(c.text);
    ASSERT_EQ(found.size(), c.found.size());
    for (std::size_t i = 0; i < found.size(); ++i) {
      EXPECT_EQ(found[i].kind, c.found[i].kind);
      EXPECT_EQ(found[i].range, c.found[i].range);
      EXPECT_EQ(c.found[i].kind == Kind::link ? found[i].url : found[i].phoneNumber, c.found[i].value);
    }
  }
  // Each flag on its own finds only its own kind.
  EXPECT_TRUE(DataDetector{.links = true}.matches("Call (555) 123-4567").empty());
  EXPECT_TRUE(DataDetector{.phoneNumbers = true}.matches("https://example.com").empty());
}

TEST(DataDetector, LongRunsOfDotsHyphensAndClosingParenthesesAreReadOnce) {
  // Each took seconds to scan once; now they are read in one pass.
  auto repeated = [](std::string_view piece, std::size_t bytes) {
    std::string text;
    while (text.size() < bytes) text += piece;
    return text;
  };
  struct Case {
    std::string text;
    std::vector<Utf16Range> links;
  };
  const Case cases[] = {
      {repeated("a.", 16 * 1024), {}},
      {repeated("a-", 32 * 1024), {}},
      {repeated("a.", 16 * 1024) + "com", {{0, 16 * 1024 + 3}}},  // one domain of many labels
      {"http://x.com/" + repeated(")", 32 * 1024), {{0, 13}}},
      {repeated("a-", 16 * 1024) + "@x.co", {{0, 16 * 1024 + 5}}},
  };
  for (const auto& c : cases) {
    // Only the first 16 bytes go into the trace, so a failure message stays short.
    SCOPED_TRACE(c.text.substr(0, 16));
    std::vector<Utf16Range> links;
    for (const auto& found : kLinksAndPhones.matches(c.text)) links.push_back(found.range);
    EXPECT_EQ(links, c.links);
  }
}

TEST(TelephoneUrl, KeepsDigitsAndOneLeadingPlus) {
  // Only digits are kept, plus a plus sign at the very start; every other character is dropped.
  EXPECT_EQ(telephoneUrl("(555) 123-4567"), "tel://5551234567");
  EXPECT_EQ(telephoneUrl("+1 (800) 555-0199"), "tel://+18005550199");
  // The digit of the extension is kept too, which appends 2 to the number.
  EXPECT_EQ(telephoneUrl("+1.800.555.0199;ext=2"), "tel://+180055501992");
  // A plus in the middle is dropped like any other separator.
  EXPECT_EQ(telephoneUrl("800+555"), "tel://800555");
  // With no digits left there is no URL.
  EXPECT_EQ(telephoneUrl("++"), std::nullopt);
}

struct LinkAwareTextTest : ::testing::Test {
  testing::ConfigurationScope configuration;
  testing::ModuleTestHost host;

  NodeHandle show(const std::string& text, DataDetector detector = kLinksAndPhones) {
    // The base look is the secondary colour and a 14-point system font; the node is then looked up
    // by its full text.
    host.show(LinkAwareText(text, ColorRole::textSecondary, Font::system(14), detector));
    return host.find(byText(text));
  }
};

TEST_F(LinkAwareTextTest, APlainParagraphHasTheBaseLookOnly) {
  auto text = show("Your transfer is on its way.");
  const auto spans = text.spans();
  ASSERT_EQ(spans.size(), 1u);
  EXPECT_EQ(spans[0].range, (Utf16Range{0, 28}));
  EXPECT_EQ(spans[0].color, ViewColor(ColorRole::textSecondary));
  EXPECT_EQ(spans[0].font, Font::system(14));
  EXPECT_FALSE(spans[0].underline);
  EXPECT_FALSE(spans[0].link);

  // The node itself uses the module's named regular font at 14 points, while the span keeps the
  // system font it was given.
  EXPECT_EQ(text.font(), Font::named("SFProText-Regular", 14));
  EXPECT_EQ(text.modifier<detail::LineSpacingMod>()->points, 6);
  // Fixed size on the vertical axis lets the text grow to its full height.
  EXPECT_TRUE(text.modifier<detail::FixedSizeMod>()->vertical);
}

TEST_F(LinkAwareTextTest, PhoneNumbersAndWebAddressesBecomeUnderlinedLinksThatOpenThroughTheUrlOpener) {
  auto text = show("\xF0\x9F\x93\x9E Call (555) 123-4567 or visit https://example.com/help");
  const auto spans = text.spans();
  ASSERT_EQ(spans.size(), 4u);
  // The emoji is 2 units and " Call " is 6, so the first plain span ends at 8; the phone number
  // then spans 14, " or visit " 10 and the address 24.
  EXPECT_EQ(spans[0].range, (Utf16Range{0, 8}));  // the emoji counts two units
  EXPECT_FALSE(spans[0].link);
  for (std::size_t i : {1u, 3u}) {
    EXPECT_EQ(spans[i].color, ViewColor(ColorRole::primary));
    EXPECT_TRUE(spans[i].underline);
    EXPECT_EQ(spans[i].underlineColor, ViewColor(ColorRole::primary));
    EXPECT_EQ(spans[i].font, Font::system(14));
  }
  EXPECT_EQ(spans[1].range, (Utf16Range{8, 14}));
  EXPECT_EQ(spans[1].link->url, "tel://5551234567");
  EXPECT_EQ(spans[2].range, (Utf16Range{22, 10}));
  EXPECT_EQ(spans[3].range, (Utf16Range{32, 24}));
  EXPECT_EQ(spans[3].link->url, "https://example.com/help");

  // tapLink counts only link spans, in order: 0 is the phone number and 1 is the address.
  EXPECT_TRUE(text.tapLink(0));
  EXPECT_TRUE(text.tapLink(1));
  EXPECT_EQ(host.recording().urlOpener->opened(),
            (std::vector<std::string>{"tel://5551234567", "https://example.com/help"}));
}

TEST_F(LinkAwareTextTest, ALinksOnlyDetectorLeavesPhoneNumbersAsPlainText) {
  const auto spans = show("Call (555) 123-4567", DataDetector{.links = true}).spans();
  ASSERT_EQ(spans.size(), 1u);
  EXPECT_FALSE(spans[0].underline);
  EXPECT_FALSE(spans[0].link);
}

TEST_F(LinkAwareTextTest, AddressesOfOtherSchemesAreNotLinked) {
  auto text = show("Files at ftp://files.example.com and sftp://example.com/key");
  // The tap fails because the text holds no link at all.
  EXPECT_FALSE(text.tapLink(0));
  for (const auto& span : text.spans()) {
    EXPECT_FALSE(span.link);
    EXPECT_FALSE(span.underline);
  }
}

}  // namespace
}  // namespace tivaro
