/*
 * Builds the quote summary rows: QuoteKeyValue lays out one label and its value, and
 * QuoteAdjusmentsView stacks four of them from a single Quote, taking the arrival and fee texts
 * and the received amount from the quote's own formatters and building the total here.
 */
#include "features/start_transfer/quote_adjusments_view.hpp"

#include <utility>

#include "core/localization.hpp"
#include "ui/color_role.hpp"
#include "ui/text_styles.hpp"

namespace tivaro {

using namespace platform;

// The Spacer between the two texts pushes the value to the trailing edge however short the key is.
Node QuoteKeyValue(std::string key, std::string value) {
  return HStack({.alignment = VAlign::top},
                {
                    BodySmallText(std::move(key)).foreground(ColorRole::textSecondary),
                    Spacer(),
                    BodySmallImportantText(std::move(value))
                        .multilineTextAlignment(TextAlignment::trailing)
                        .lineLimit(5)
                        .fixedSize(false, true)
                        .foreground(ColorRole::text),
                })
      .padding(Edge::horizontal, 16);
}

// Example: a totalCost value of 12345 with symbol "$" and source code "USD" becomes "$" +
// formatDecimal(123.45, 2) + " USD".
Node QuoteAdjusmentsView(const Quote& quote, double verticalPadding) {
  // The source is always US dollars with two places, hence the fixed divisor; the total is
  // grouped, unlike the amount received.
  const std::string total = quote.sendAmount.currency.symbol + formatDecimal(quote.totalCost.value / 100.0, 2) + " " +
                            quote.sourceCurrencyIso3Code;
  return VStack({.alignment = HAlign::center, .spacing = 12},
                {
                    QuoteKeyValue(localizedString("tvk_sla_should_arrive_within") + "\u00B9", quote.deliveryTimeText()),
                    QuoteKeyValue(localizedString("tvk_fee") + "\u00B2", quote.feeText(true)),
                    QuoteKeyValue(localizedString("tvk_you_pay"), total),
                    QuoteKeyValue(localizedString("tvk_recipient_get"), quote.formattedReceiveAmount(true, true)),
                })
      .padding(Edge::vertical, verticalPadding);
}

}  // namespace tivaro
