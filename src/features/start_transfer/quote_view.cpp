/*
 * Draws the delivery-method card and owns the slide-up presentation of QuoteSelectionView. Tapping
 * the card sets isQuoteSelectionOpen_, which presents a full-screen cover; when the cover appears,
 * SlideUpPanel's rise() runs with bindings to the open flag, backdrop opacity and panel offset,
 * and the backdrop and panel read those bindings on each render. Tapping the backdrop flips the
 * open flag.
 */
#include "features/start_transfer/quote_view.hpp"

#include <utility>

#include "features/start_transfer/quote_method_image.hpp"
#include "features/start_transfer/quote_selection_view.hpp"
#include "ui/bottom_sheet.hpp"
#include "ui/color_role.hpp"
#include "ui/main_screen.hpp"
#include "ui/slide_up_panel.hpp"
#include "ui/text_styles.hpp"

namespace tivaro {

using namespace platform;

// The panel starts offset by the screen's height and the backdrop fully transparent.
QuoteView::QuoteView(QuoteByMethod selectedQuote, std::vector<QuoteByMethod> quoteList,
                     std::function<void(const QuoteByMethod&)> onSelectQuote)
    : selectedQuote_(std::move(selectedQuote)),
      quoteList_(std::move(quoteList)),
      onSelectQuote_(std::move(onSelectQuote)),
      backgroundOpacity_(this, 0.0),
      bodyOffset_(this, mainScreenHeight()) {}

Node QuoteView::body() {
  const auto isOpen = bind(isQuoteSelectionOpen_);
  const auto opacity = bind(backgroundOpacity_);
  const auto offset = bind(bodyOffset_);
  // SlideUpPanel holds the three bindings, so rise() changes this view's state through them.
  const SlideUpPanel slide{isOpen, opacity, offset};
  const double panelHeight = bottomSheetHeight(height_);

  std::vector<Node> texts{BodyImportantText(selectedQuote_.displayName()).foreground(ColorRole::text)};
  const auto& quote = selectedQuote_.quote;
  // The exchange rate shows only for a quote between two currencies; an option without a quote
  // shows just its name.
  if (quote && quote->destinationCurrencyISO3Code != quote->sourceCurrencyIso3Code) {
    texts.push_back(BodySmallText(quote->exchangeRateText()).foreground(ColorRole::text));
  }

  // Copies of the selected option, the list and the callback are captured so the cover builds its
  // panel from them rather than from this view's members.
  auto coverContent = [=, selected = selectedQuote_, list = quoteList_, onSelect = onSelectQuote_] {
    return GeometryReader([=](GeometryProxy geometry) {
      // The Spacer above the panel pushes it to the bottom; its width follows the cover's geometry
      // and its height is panelHeight, with only the top corners rounded.
      return ZStack({
                        ColorView(Color::black())
                            .opacity(opacity.get())
                            .ignoresSafeArea()
                            .onTapGesture([isOpen] { isOpen.set(!isOpen.get()); })
                            .accessibilityIdentifier("quoteSelectionBackdrop"),
                        VStack({.alignment = HAlign::trailing},
                               {
                                   Spacer(),
                                   Embed<QuoteSelectionView>(selected, list, onSelect)
                                       .background(ColorRole::foreground)
                                       .frame({.width = geometry.size.width, .height = panelHeight})
                                       .clip(RoundedCorner(12, Corner::topLeft | Corner::topRight))
                                       .offset(0, offset.get())
                                       .accessibilityIdentifier("quoteSelectionPanel"),
                               })
                            .ignoresSafeArea(Edge::bottom),
                    })
          .background(Embed<BackgroundTransparentView>())
          .onAppear([slide] { slide.rise(); });
    });
  };

  // The tap only sets the flag; the slide itself starts in the cover's onAppear.
  auto open = [tracker = analytics_.wrappedValue(), isOpen] {
    tracker->track("StartTransfer - QuoteDropdown Tapped");
    isOpen.set(true);
  };

  return HStack({.alignment = VAlign::center},
                {
                    QuoteMethodImage(selectedQuote_)
                        .scaledToFill()
                        .frame(20, 15)
                        .background(Circle().fill(ColorRole::foreground).frame(45, 45))
                        .padding(Edge::leading, 16)
                        .padding(Edge::vertical, 16),
                    VStack({.alignment = HAlign::leading, .spacing = 4}, std::move(texts)).padding(Edge::leading, 16),
                    Spacer(),
                    SystemImage("chevron.down").foreground(ColorRole::primary),
                })
      .padding()
      .overlay(RoundedRectangle(8, true).stroke(ColorRole::primary, {.width = 2}))
      .background(RoundedRectangle(8, true).fill(ColorRole::primaryLight))
      .accessibilityIdentifier("deliveryMethodDropdown")
      .onTapGesture(std::move(open))
      .fullScreenCover(isOpen, std::move(coverContent));
}

}  // namespace tivaro
