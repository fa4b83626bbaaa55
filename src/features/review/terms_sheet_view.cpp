/*
 * Maps the selected legal document to a title key and a web-address key, then builds the sheet
 * from both: a header row with the localized title or nothing, a close button, a divider, and a
 * web view of the localized address or nothing. The bank policy gets a page but no title, and none
 * gets neither, so only the close button and divider remain.
 */
#include "features/review/terms_sheet_view.hpp"

#include <string>
#include <utility>

#include "core/localization.hpp"
#include "ui/card_view.hpp"
#include "ui/color_role.hpp"
#include "ui/embedded_web_view.hpp"
#include "ui/text_styles.hpp"

namespace tivaro {

using namespace platform;

// Only terms and privacy have a title. bankPolicy falls through into the case for none, which
// shares the break and returns nullopt, and body turns that into an empty title.
std::optional<std::string_view> termsSheetTitleKey(TermsSheet sheet) {
  switch (sheet) {
    case TermsSheet::terms: return "tvk_pdf_terms_of_use_title";
    case TermsSheet::privacy: return "tvk_pdf_privacy_policy_title";
    case TermsSheet::bankPolicy:
    case TermsSheet::none: break;
  }
  return std::nullopt;
}

// Every document except none has a key. The key names localized text rather than being an address
// itself, so each locale can point at its own page.
std::optional<std::string_view> termsSheetAddressKey(TermsSheet sheet) {
  switch (sheet) {
    case TermsSheet::terms: return "tvk_privacy_terms_link";
    case TermsSheet::privacy: return "tvk_privacy_policy_link";
    case TermsSheet::bankPolicy: return "tvk_privacy_rozizevo_policy";
    case TermsSheet::none: break;
  }
  return std::nullopt;
}

TermsSheetView::TermsSheetView(Binding<TermsSheet> type, std::function<void()> onDismiss)
    : type_(std::move(type)), onDismiss_(std::move(onDismiss)) {}

Node TermsSheetView::body() {
  // Read once per build, so the title and the page always come from the same selection.
  const TermsSheet sheet = type_.get();
  const auto titleKey = termsSheetTitleKey(sheet);
  const auto addressKey = termsSheetAddressKey(sheet);

  Node title = titleKey ? TitleSectionText(localizedString(*titleKey)).foreground(ColorRole::text) : EmptyView();
  // The callback is copied into the action so it outlives this build. An empty function makes the
  // tap do nothing.
  Node close = Button(
                   [onDismiss = onDismiss_] {
                     if (onDismiss) onDismiss();
                   },
                   SystemImage("xmark").renderingMode(ImageRendering::asTemplate).foreground(ColorRole::icon))
                   .accessibilityIdentifier("termsSheetCloseButton");
  // Keyed by document: another selection builds a new page instead of keeping the loaded one.
  Node document = addressKey ? WebView(localizedString(*addressKey), nullptr, nullptr, true)
                                   .identity(std::string(*addressKey))
                                   .accessibilityIdentifier("termsSheetDocument")
                             : EmptyView();

  return VStack({
                    HStack({std::move(title), Spacer(), std::move(close)}).padding(18),
                    CustomDivider().padding(Edge::bottom, 16),
                    std::move(document),
                })
      .background(ColorRole::foreground, {.ignoresSafeAreaEdges = Edge::all});
}

}  // namespace tivaro
