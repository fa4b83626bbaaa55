/*
 * Lays out the hosted card page as a vertical scroll stack. In order, it shows the fixed-height,
 * non-scrolling web page, a spacer, the continue button, the optional no-CVV disclaimer and the
 * review disclaimer.
 */
#include "features/sender/card_session/card_web_view.hpp"

#include "core/localization.hpp"
#include "ui/color_role.hpp"
#include "ui/disclaimer_view.hpp"
#include "ui/embedded_web_view.hpp"
#include "ui/primary_button.hpp"
#include "ui/spacing.hpp"

namespace tivaro {

using namespace platform;

namespace {
// Height in points; the page does not scroll, so everything it shows must fit in this box.
constexpr double kPageHeight = 616;
}

Node CardWebView::body() const {
  // The page does not scroll by itself: the screen as a whole does.
  Node page = WebView(url, nullptr, nullptr, /*isScrollable=*/false)
                  .frame({.height = kPageHeight})
                  .padding(Edge::horizontal, widePadding)
                  .background(ColorRole::foreground);
  Node continueButton =
      Button(
          [enabled = isButtonEnabled, onContinue = onContinue] {
            // The enabled flag is captured when the body is built, so a tap while disabled does
            // nothing beyond the greyed style.
            if (enabled && onContinue) onContinue();
          },
          Text(localizedString("tvk_continue_button")))
          .buttonStyle(PrimaryButtonStyle{Binding<bool>::constant(!isButtonEnabled)})
          .accessibilityIdentifier("continueButton")
          .padding(Edge::top, standardPadding)
          .padding(Edge::horizontal, standardPadding);
  // The CVV disclaimer appears only when the session asked for it; the review disclaimer is always
  // last.
  return ScrollView(VStack({.alignment = HAlign::leading, .spacing = 0},
                           {
                               std::move(page),
                               Spacer(),
                               std::move(continueButton),
                               If(showCVVDisclaimer, DisclaimerView(localizedString("tvk_push_to_card_no_cvv_disclaimer"))),
                               DisclaimerView(localizedString("tvk_details_review")),
                           }),
                    Axis::vertical, /*showsIndicators=*/true);
}

}  // namespace tivaro
