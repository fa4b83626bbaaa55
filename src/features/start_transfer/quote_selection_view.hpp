#pragma once
// The panel the delivery-method card slides up over the start-transfer page: every option of the
// destination as a card in the order given, the chosen one highlighted, each with its quote
// summary or why it has none; a pick of a quoted option is handed back at once and the panel
// closes half a second later. Also a close chevron, an information banner, a link to the
// learn-more explanation and two notes.
//
// Identifiers: "closeButton", "learnMoreButton", and "quoteRow" + the option's method key per card.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "flow/inject.hpp"
#include "platform/ui/view.hpp"
#include "services/analytics.hpp"
#include "services/quote_use_cases.hpp"

namespace tivaro {

// What follows the learn-more link on its line: `text` after the last occurrence of `link`, or the
// whole of `text` when the link text does not occur in it.
std::string learnMoreRemainder(std::string_view link, std::string_view text);

class QuoteSelectionView final : public platform::View {
 public:
  QuoteSelectionView(QuoteByMethod selectedQuote, std::vector<QuoteByMethod> quoteList,
                     std::function<void(const QuoteByMethod&)> onSelectQuote);

  platform::Node body() override;

 private:
  // Lives exactly as long as this panel is on screen: a dismissal scheduled after a pick holds it
  // weakly, so it never reaches a panel that has closed meanwhile (or a later opening).
  struct Presence {};

  QuoteByMethod selectedQuote_;
  std::vector<QuoteByMethod> quoteList_;
  std::function<void(const QuoteByMethod&)> onSelectQuote_;
  platform::State<bool> isLearnMorePresented_{this, false};
  platform::StateObject<Presence> presence_{this, [] { return std::make_shared<Presence>(); }};
  Inject<Analytics> analytics_;
};

}  // namespace tivaro
