/*
 * Tests the terms sheet inside a small presenter that owns the published selection and counts
 * dismissals. For each document it checks the web page and address loaded, the title and its
 * colour, and the header's close button and divider. It also checks that switching to Spanish
 * changes both the title and the page language. Other tests check that close is reported through
 * the callback without touching the selection, that an address that is not a URL leaves an empty
 * web view, and pictures in both styles.
 */
#include "features/review/terms_sheet_view.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "platform/async/published.hpp"
#include "support/configuration_scope.hpp"
#include "support/module_test_host.hpp"
#include "review_snapshots.hpp"
#include "scoped_strings.hpp"
#include "ui/color_role.hpp"

namespace tivaro {
namespace {

using namespace platform;

// The presenting screen in miniature: it owns the selection and shows the sheet over it.
class Presenter final : public View {
 public:
  // Watching the selection makes the presenter redraw when the selection changes, so the embedded
  // sheet gets the new value.
  explicit Presenter(TermsSheet initial) : selection(initial) { watch(selection); }
  Node body() override {
    // The dismiss callback only counts. Any change to `selection` must therefore come from the
    // sheet writing the binding, which the tests rule out.
    return Embed<TermsSheetView>(bind(selection), [this] { ++dismissals; });
  }
  Published<TermsSheet> selection;
  int dismissals = 0;
};

class TermsSheetViewTest : public ::testing::Test {
 protected:
  // Each call builds a new presenter and shows it in place of the last one, so loop iterations do
  // not share state.
  Presenter& show(TermsSheet sheet) {
    presenter = std::make_shared<Presenter>(sheet);
    host.show(presenter);
    return *presenter;
  }

  testing::ConfigurationScope configuration;
  testing::ModuleTestHost host;
  std::shared_ptr<Presenter> presenter;
};

TEST_F(TermsSheetViewTest, EachDocumentShowsItsOwnPageAndOnlyTermsAndPrivacyHaveATitle) {
  struct Case {
    TermsSheet sheet;
    std::optional<std::string> title;
    std::optional<std::string> address;
  };
  const Case cases[] = {
      {TermsSheet::terms, "Terms of Use", "https://tivaro.example.com/legal/terms?lang=en"},
      {TermsSheet::privacy, "Privacy Policy", "https://tivaro.example.com/legal/privacy?lang=en"},
      {TermsSheet::bankPolicy, std::nullopt, "https://tivaro.example.com/legal/rozizevo-privacy?lang=en"},
      {TermsSheet::none, std::nullopt, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.address.value_or("none"));
    show(c.sheet);
    // A sheet with an address has exactly one web view. The none sheet has none at all.
    EXPECT_EQ(host.count(byKind(NodeKind::webView)), c.address ? 1u : 0u);
    if (c.address) {
      EXPECT_EQ(host.find(byKind(NodeKind::webView)).loadedUrl(), c.address);
    }
    // The title is the only text node, so bankPolicy and none show no text anywhere in the sheet.
    EXPECT_EQ(host.count(byKind(NodeKind::text)), c.title ? 1u : 0u);
    if (c.title) {
      EXPECT_EQ(host.find(byKind(NodeKind::text)).text(), *c.title);
      EXPECT_EQ(host.find(byKind(NodeKind::text)).foreground(), ViewColor(ColorRole::text));
    }
    // The header's close button and the divider are always there.
    EXPECT_EQ(host.find(byId("termsSheetCloseButton").ofKind(NodeKind::button)).find(byKind(NodeKind::image)).imageName(),
              "xmark");
    EXPECT_EQ(host.find(byId("termsSheetCloseButton").ofKind(NodeKind::button)).find(byKind(NodeKind::image)).foreground(),
              ViewColor(ColorRole::icon));
    EXPECT_EQ(host.count(byKind(NodeKind::divider)), 1u);
  }

  // After the language switches to es_MX, the privacy sheet shows its Spanish title and asks for
  // the page with lang=es.
  configuration->languageSelected("es_MX");
  show(TermsSheet::privacy);
  EXPECT_TRUE(host.exists(byText("Aviso de privacidad")));
  EXPECT_EQ(host.find(byKind(NodeKind::webView)).loadedUrl(), "https://tivaro.example.com/legal/privacy?lang=es");
}

TEST_F(TermsSheetViewTest, CloseReportsOnceAndTheSheetFollowsButNeverWritesTheSelection) {
  auto& p = show(TermsSheet::terms);
  EXPECT_TRUE(host.tap(byId("termsSheetCloseButton")));
  EXPECT_EQ(p.dismissals, 1);
  // The sheet reports closing but leaves the selection as it was. Hiding the sheet is left to the
  // presenter.
  EXPECT_EQ(p.selection.get(), TermsSheet::terms);

  // A new selection swaps the title and loads the other page in a new web view.
  p.selection.set(TermsSheet::bankPolicy);
  // Settling lets the watched selection redraw the presenter before the host is read again.
  host.settle();
  EXPECT_FALSE(host.exists(byText("Terms of Use")));
  EXPECT_EQ(host.count(byKind(NodeKind::webView)), 1u);
  EXPECT_EQ(host.find(byKind(NodeKind::webView)).loadedUrl(),
            "https://tivaro.example.com/legal/rozizevo-privacy?lang=en");
  // A change of selection is not a dismissal, so the count stays at one.
  EXPECT_EQ(p.dismissals, 1);
}

TEST_F(TermsSheetViewTest, AnAddressThatIsNoWebPageLeavesThePageEmptyAndTheSheetClosable) {
  // Replaces the privacy link text with something that is not a URL, for this test only.
  testing::ScopedEnglishStrings strings({{"tvk_privacy_policy_link", "not a web page"}});
  auto& p = show(TermsSheet::privacy);
  EXPECT_EQ(host.count(byKind(NodeKind::webView)), 1u);
  // The web view is still built but loads nothing.
  EXPECT_EQ(host.find(byKind(NodeKind::webView)).loadedUrl(), std::nullopt);
  EXPECT_TRUE(host.tap(byId("termsSheetCloseButton")));
  EXPECT_EQ(p.dismissals, 1);
}

TEST_F(TermsSheetViewTest, Snapshots) {
  for (const bool dark : {false, true}) {
    testing::ScopedSnapshotStyle style(dark);
    // Each style gets its own host, fixed at 375 by 500, so the two pictures have the same size.
    testing::ModuleTestHost shot;
    shot.recording().screen->setScreenSize({375, 500});
    Published<bool> shown{true};
    auto selection = Binding<TermsSheet>::constant(TermsSheet::terms);
    // The sheet is presented over a plain text with a constant selection and no dismiss callback,
    // as a sheet and not as a presenter.
    shot.show(Text("Review").sheet(bind(shown), [selection] { return Embed<TermsSheetView>(selection, nullptr); }));
    EXPECT_TRUE(shot.saveSnapshot(testing::reviewSnapshotPath(dark ? "terms_sheet_dark" : "terms_sheet_light"), 2));
  }
}

}  // namespace
}  // namespace tivaro
