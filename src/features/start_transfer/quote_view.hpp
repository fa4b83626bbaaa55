#pragma once
// The delivery-method card of the start-transfer page: the chosen option's icon, title and, for a
// quote between two currencies, its exchange rate, with a chevron marking it as a drop-down
// ("deliveryMethodDropdown"). A tap tracks "StartTransfer - QuoteDropdown Tapped" and slides the
// quote selection panel up over the page in a full-screen cover, above a black backdrop whose tap
// closes it.
#include <functional>
#include <optional>
#include <vector>

#include "flow/inject.hpp"
#include "platform/ui/view.hpp"
#include "services/analytics.hpp"
#include "services/quote_use_cases.hpp"

namespace tivaro {

class QuoteView final : public platform::View {
 public:
  QuoteView(QuoteByMethod selectedQuote, std::vector<QuoteByMethod> quoteList,
            std::function<void(const QuoteByMethod&)> onSelectQuote);

  platform::Node body() override;

 private:
  QuoteByMethod selectedQuote_;
  std::vector<QuoteByMethod> quoteList_;
  std::function<void(const QuoteByMethod&)> onSelectQuote_;
  // The panel's height rule of the bottom sheets; the page never sets it (the screen less 100).
  std::optional<double> height_;
  // Declaration order matters: view state carries over between instances by position. The two
  // motion values keep their end values once the panel has risen: later openings start there.
  platform::State<double> backgroundOpacity_;
  platform::State<double> bodyOffset_;
  platform::State<bool> isQuoteSelectionOpen_{this, false};
  Inject<Analytics> analytics_;
};

}  // namespace tivaro
