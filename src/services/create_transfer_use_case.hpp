#pragma once
// Builds the transfer request the sender confirmed on the review screen and hands it to the host
// through the transfer repository.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/cash_pickup_fields.hpp"
#include "model/corridor.hpp"
#include "model/quote.hpp"
#include "model/recipient_account.hpp"
#include "model/recipient_data.hpp"
#include "services/transfer_repository.hpp"

namespace tivaro {

class CreateTransferUseCase {
 public:
  explicit CreateTransferUseCase(std::shared_ptr<TransferRepositoryProtocol> repository);

  // The request, field by field:
  // - codes and method from the quote; quoteBy "RECEIVE_AMOUNT" when `quoteByReceive`, else
  //   "SEND_AMOUNT";
  // - amount: the quote's amount on that side as the screens show it, read back in minor units
  //   of the corridor's first currency on that side (or, when the corridor lists none, of the
  //   amount's own currency); any text that cannot be read gives 0;
  // - fee: the first adjustment's value truncated to an integer, 0 without adjustments;
  // - the account's id and `fields` only when present and not empty; the quote-history id always
  //   (the empty text when the quote has none).
  // Main thread; the host is asked inside the call.
  APIPublisher<std::string> execute(const Quote& quote, bool quoteByReceive, const Corridor& corridor,
                                    const RecipientData& recipient, const std::optional<RecipientAccount>& account,
                                    const std::vector<Tivaro::RequestField>& fields,
                                    const std::optional<std::string>& sourceAccountId);

 private:
  std::shared_ptr<TransferRepositoryProtocol> repository_;
};

// One request field per chosen cash-pickup field, in order: id, label, and the chosen option's
// type, value and display name (empty texts when nothing is chosen).
std::vector<Tivaro::RequestField> makeRequestFields(const std::vector<CashPickupFields>& fromCashPickup);

// An amount text as the screens show it ("100.50", "100,50", "1500") in minor units of a currency
// with `decimalPlaces` places: the number re-written with exactly that many digits in the current
// locale, separators removed. 0 when the text is not a number.
std::int64_t minorUnitsOfAmountText(std::string_view amountText, std::int64_t decimalPlaces);

constexpr std::string_view injectionName(const CreateTransferUseCase*) { return "CreateTransferUseCase"; }

}  // namespace tivaro
