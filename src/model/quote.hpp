#pragma once
// The platform's offer for one transfer, the small records it is made of, and the texts the
// screens show for it. Amounts are held in minor units of their currency.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/json.hpp"

namespace tivaro {

// The number in the current locale with exactly `fractionDigits` digits, grouped (1234.5 with 2
// digits: "1,234.50" in en_US), rounding half to even; the empty text when it cannot be formatted.
std::string formatDecimal(double value, int fractionDigits);

// The promised delivery time. Only `id` drives the texts; `name` is the platform's own wording.
struct DeliverySLA {
  std::string id;
  std::string name;

  static platform::JsonResult<DeliverySLA> decode(const platform::JsonReader& reader);
  void encode(platform::JsonWriter& writer) const;
};

struct Disclosure {
  std::string dummy;

  static platform::JsonResult<Disclosure> decode(const platform::JsonReader& reader);
  void encode(platform::JsonWriter& writer) const;
};

// Which amount a quote was asked for. Not a key of the quote itself: the quote request, the flow
// state and the transfer request carry it.
enum class QuoteType { sendAmount, receiveAmount };

constexpr auto jsonEnumCases(QuoteType) {
  using C = platform::JsonEnumCase<QuoteType>;
  return std::array{C{"SEND_AMOUNT", QuoteType::sendAmount}, C{"RECEIVE_AMOUNT", QuoteType::receiveAmount}};
}

// "SEND_AMOUNT" or "RECEIVE_AMOUNT".
std::string_view rawValue(QuoteType type);
// The case of an exact text; nothing for any other text.
std::optional<QuoteType> quoteTypeFromRawValue(std::string_view text);

}  // namespace tivaro
