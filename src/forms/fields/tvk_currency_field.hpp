#pragma once
// The large amount field of the start-transfer page: a label over a box with the currency symbol,
// the amount input (decimal pad, "Done" on the keyboard), the country's flag and the currency
// code. While the sender types, the text is kept to a bounded length and to the currency's
// decimals; 2.5 s after the last edit (on the view environment's scheduler), or at once when the
// input loses focus, the text is rewritten in the locale's amount format and the typed amount,
// with "," read as ".", goes to `onFill`. `onDebounceChange(true)` marks each (re)start of that
// wait, `onDebounceChange(false)` the end of each formatting run.
//
//   Embed<TVKCurrencyField>(isLoading, amount, localizedString("tvk_you_send_amount"), country,
//                           onFill, onFocus, onDebounceChange, "sendAmountTextField")
//
// - A run while `isLoading` is true does nothing at all: the text stays raw and neither callback
//   follows; the next edit or blur formats again.
// - A zero amount starts as the text "-". Typing into that marker replaces it, and an amount with
//   a sign is never reported: what `onFill` gets is always a plain unsigned amount.
// - The text, its pending wait and the callbacks belong to the field's place in the tree; a
//   field built afresh (a new identity) starts from its amount again. A wait already running
//   keeps the text it was started for and still formats it and reports when it ends; callers
//   hand in callbacks that do nothing once their screen is gone.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "model/country.hpp"
#include "model/currency.hpp"
#include "model/quote.hpp"
#include "platform/ui/view.hpp"

namespace tivaro {

class TVKCurrencyField final : public platform::View {
 public:
  TVKCurrencyField(platform::Binding<bool> isLoading, const Amount& amount, std::string placeholder, Country country,
                   std::function<void(const std::string&)> onFill, std::function<void(bool)> onFocus,
                   std::function<void(bool)> onDebounceChange, std::string testId);

  platform::Node body() override;

  // "-" for zero, else the amount in major units in the locale's amount format.
  static std::string initialText(const Amount& amount);
  // The locale's decimal format with exactly the currency's decimals and no grouping; the
  // printf-style fixed form when the locale's gives nothing.
  static std::string formatAmount(double value, std::int64_t decimalPlaces);

  // At most one separator ("," or ".") and at most `decimalPlaces` digits after it; empty
  // pieces do not count, so "12." and ".5" qualify and "", "." and "1.2.3" do not.
  static bool isValidDecimal(std::string_view text, std::int64_t decimalPlaces);
  // One separator with more than `decimalPlaces` digits after it.
  static bool hasTooManyDecimals(std::string_view text, std::int64_t decimalPlaces);

  struct Model;

 private:
  platform::Binding<bool> isLoading_;
  std::string initialText_;
  std::string placeholder_;
  Currency currency_;
  Country country_;
  std::function<void(const std::string&)> onFill_;
  std::function<void(bool)> onFocus_;
  std::function<void(bool)> onDebounceChange_;
  std::string testId_;
  // Declaration order matters: view state carries over between instances by position.
  platform::StateObject<Model> model_;
  platform::State<bool> isInputActive_{this, false};
};

}  // namespace tivaro
