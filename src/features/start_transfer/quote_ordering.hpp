#pragma once
// The order in which the start-transfer screen offers the delivery-method options: an option
// that fits the chosen recipient account alone; otherwise the destination's most used method
// first, failed methods last, and the account's method moved to the front. For the Philippines
// the wallet option first becomes one option per wallet provider.
#include <optional>
#include <vector>

#include "model/mobile_wallet_provider.hpp"
#include "model/recipient_account.hpp"
#include "model/transfer_type.hpp"
#include "services/quote_use_cases.hpp"

namespace tivaro {

// `options` in the order FetchQuotesUseCase delivered them; `account` is the recipient account
// the sender already chose, if any.
std::vector<QuoteByMethod> orderQuotes(const std::vector<QuoteByMethod>& options,
                                       const std::optional<RecipientAccount>& account);

// The Philippines' list: the wallet option replaced (at the end) by one option per provider, then
// ordered. A list without a wallet option comes back exactly as given.
std::vector<QuoteByMethod> orderWalletQuotes(const std::vector<QuoteByMethod>& options,
                                             const std::optional<RecipientAccount>& account,
                                             const std::vector<MobileWalletProvider>& providers);

// A wallet option fits when its provider is the account's wallet provider; any other option when
// its method is the account's method.
bool matchesRecipientAccount(const QuoteByMethod& option, const RecipientAccount& account);

// One copy of the wallet option (its quote or error) per provider, in the providers' order.
std::vector<QuoteByMethod> walletProviderQuotes(const std::vector<MobileWalletProvider>& providers,
                                                const QuoteByMethod& walletOption);

// The list holds an option with the same method key.
bool containsQuoteForSameMethod(const QuoteByMethod& option, const std::vector<QuoteByMethod>& options);

// The list holds a method with the same id (names are not compared).
bool containsTransferTypeWithId(const TransferType& type, const std::vector<TransferType>& types);

}  // namespace tivaro
