/*
 * Orders delivery-method options for the start-transfer screen. orderQuotes works in fixed passes:
 * an early return for an option matching the chosen account, then splitting off failures, pulling
 * the destination's most used method to the front, appending the failures, and finally moving the
 * account's method first. orderWalletQuotes first replaces the wallet option with per-provider
 * copies and then hands the list to orderQuotes. The helpers compare options by equality or
 * methods by raw id.
 */
#include "features/start_transfer/quote_ordering.hpp"

#include <algorithm>
#include <string_view>

#include "features/start_transfer/destination_defaults.hpp"

namespace tivaro {

namespace {

using Options = std::vector<QuoteByMethod>;

std::string_view methodId(const QuoteByMethod& option) { return rawValue(option.method.id); }

bool isWallet(const QuoteByMethod& option) { return option.method.id == TransferType::TransferId::mobileWallet; }

// Takes `first` by value so the caller's list can be moved in and extended without another copy.
Options concatenated(Options first, const Options& second) {
  first.insert(first.end(), second.begin(), second.end());
  return first;
}

}  // namespace

Options orderQuotes(const Options& options, const std::optional<RecipientAccount>& account) {
  // An option that fits the chosen account is the only one worth offering.
  if (account && !options.empty()) {
    // Only the first matching option is returned, even if several match.
    const auto match = std::find_if(options.begin(), options.end(),
                                    [&](const auto& option) { return matchesRecipientAccount(option, *account); });
    if (match != options.end()) return {*match};
  }

  Options failed;
  std::copy_if(options.begin(), options.end(), std::back_inserter(failed), [](const auto& o) { return o.error.has_value(); });
  // Whatever shares a method with a failure leaves too; only the failures themselves come back.
  Options kept;
  // kept excludes every option equal to one in failed, so each failure appears once, at the very
  // end.
  std::copy_if(options.begin(), options.end(), std::back_inserter(kept),
               [&](const auto& o) { return !containsQuoteForSameMethod(o, failed); });

  // The destination is read from the first quote of the input, whether or not it was kept.
  const auto anchor = std::find_if(options.begin(), options.end(), [](const auto& o) { return o.quote.has_value(); });
  // With no quoted option, or no defaults row for the destination, the result is simply the kept
  // options followed by the failures.
  if (anchor == options.end()) return concatenated(std::move(kept), failed);
  const DestinationDefault* row = destinationDefaults().find(anchor->quote->destinationCountryISO3Code);
  if (!row) return concatenated(std::move(kept), failed);

  Options first;
  if (const auto mostUsed = row->find("mostUsedMethod"); mostUsed != row->end()) {
    std::copy_if(kept.begin(), kept.end(), std::back_inserter(first),
                 [&](const auto& o) { return methodId(o) == mostUsed->second; });
  }
  // Removes the most-used options from kept so they are not listed twice.
  std::erase_if(kept, [&](const auto& o) { return containsQuoteForSameMethod(o, first); });
  Options result = concatenated(concatenated(std::move(first), kept), failed);

  // Reached only when no option matched the account, e.g. a wallet option whose method id equals
  // the account's method but whose provider differs; that option then moves to the front if it has
  // a quote.
  if (account && account->transferMethod) {
    const std::string& method = *account->transferMethod;
    const auto found = std::find_if(result.begin(), result.end(), [&](const auto& o) { return methodId(o) == method; });
    if (found != result.end() && found->quote) {
      QuoteByMethod moved = *found;
      // Every option with that method id is removed and only the first one found is reinserted, so
      // several per-provider wallet options collapse to one.
      std::erase_if(result, [&](const auto& o) { return methodId(o) == method; });
      result.insert(result.begin(), std::move(moved));
    }
  }
  return result;
}

Options orderWalletQuotes(const Options& options, const std::optional<RecipientAccount>& account,
                          const std::vector<MobileWalletProvider>& providers) {
  const auto wallet = std::find_if(options.begin(), options.end(), isWallet);
  // Only the first wallet option's quote and error are copied to the providers; every wallet
  // option is filtered out of the rest, and with no providers the wallet option disappears.
  if (wallet == options.end()) return options;
  Options expanded;
  std::copy_if(options.begin(), options.end(), std::back_inserter(expanded), [](const auto& o) { return !isWallet(o); });
  const Options perProvider = walletProviderQuotes(providers, *wallet);
  expanded.insert(expanded.end(), perProvider.begin(), perProvider.end());
  return orderQuotes(expanded, account);
}

bool matchesRecipientAccount(const QuoteByMethod& option, const RecipientAccount& account) {
  // A wallet option without a provider never matches.
  if (isWallet(option)) return option.provider && account.mobileWalletProvider() == option.provider->id;
  return account.transferMethod && *account.transferMethod == methodId(option);
}

Options walletProviderQuotes(const std::vector<MobileWalletProvider>& providers, const QuoteByMethod& walletOption) {
  Options result;
  result.reserve(providers.size());
  for (const auto& provider : providers) {
    QuoteByMethod option;
    option.method = TransferType(TransferType::TransferName::mobileWallet, TransferType::TransferId::mobileWallet);
    option.quote = walletOption.quote;
    option.error = walletOption.error;
    option.provider = OptionsSet{std::nullopt, provider.id, provider.name};
    result.push_back(std::move(option));
  }
  return result;
}

bool containsQuoteForSameMethod(const QuoteByMethod& option, const Options& options) {
  // Compares with QuoteByMethod's operator==.
  return std::find(options.begin(), options.end(), option) != options.end();
}

bool containsTransferTypeWithId(const TransferType& type, const std::vector<TransferType>& types) {
  return std::any_of(types.begin(), types.end(), [&](const auto& t) { return rawValue(t.id) == rawValue(type.id); });
}

}  // namespace tivaro
