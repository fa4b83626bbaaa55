/*
 * FetchQuotesUseCase gets the corridors for a country, reusing the kept list when its first entry
 * names the same country, and requests one quote per matching corridor. Each failed quote becomes
 * an entry rather than ending the stream, the entries are gathered in finishing order, and
 * checked() turns them into a list or a failure. The corridor cache is shared with the fetch's map
 * step and written on the main scheduler. The other use cases forward straight to their
 * repositories.
 */
#include "services/quote_use_cases.hpp"

#include <algorithm>
#include <utility>

#include "core/localization.hpp"
#include "model/transfer_method_display_text.hpp"
#include "platform/text/number_format.hpp"
#include "services/create_transfer_use_case.hpp"

namespace tivaro {

namespace {

// Every quote is priced from US dollars, whatever the corridor lists as its source currencies.
constexpr std::string_view kSourceCurrency = "USD";

using Options = std::vector<QuoteByMethod>;

// The result check over the gathered entries (in finishing order).
APIPublisher<Options> checked(Options entries) {
  // No corridor matched, or the list was empty: no quote was requested, so the generic failure is
  // returned.
  if (entries.empty()) return APIPublisher<Options>::fail(noDeliveryMethodRetrieved());
  const bool anyQuote = std::any_of(entries.begin(), entries.end(), [](const auto& e) { return e.quote.has_value(); });
  if (!anyQuote) {
    for (const auto& entry : entries) {
      // With no quote at all, the first recorded error in finishing order becomes the stream's
      // failure.
      if (entry.error) return APIPublisher<Options>::fail(*entry.error);
    }
    return APIPublisher<Options>::fail(noDeliveryMethodRetrieved());
  }
  // Undefined methods are removed only after the quote check, so a quote for an unrecognised
  // method still counts toward success; if every quoted entry was undefined, the result is an
  // empty list.
  std::erase_if(entries, [](const auto& e) { return e.method.id == TransferType::TransferId::undefined; });
  return APIPublisher<Options>::just(std::move(entries));
}

}  // namespace

std::string QuoteByMethod::methodKey() const {
  // A mobile wallet with a provider is keyed by the provider's id, keeping two wallets apart;
  // every other method is keyed by its raw value.
  if (method.id == TransferType::TransferId::mobileWallet && provider) return provider->id;
  return std::string(rawValue(method.id));
}

std::string QuoteByMethod::displayName() const {
  if (method.id == TransferType::TransferId::mobileWallet) {
    // Wallets show the provider's display text when a provider is known, otherwise the text for
    // the method's raw value.
    return transferMethodDisplayText(provider ? std::string_view(provider->id) : rawValue(method.id));
  }
  return method.label();
}

std::int64_t quoteAmount(std::string_view amount, const Corridor& corridor, Quote::QuoteType quoteBy) {
  const auto& currencies =
      quoteBy == Quote::QuoteType::sendAmount ? corridor.sourceCurrency : corridor.destinationCurrency;
  // Without currency data the text is parsed as a plain integer and unparsable text gives 0;
  // otherwise send amounts use the first source currency's decimal places and receive amounts the
  // first destination currency's.
  if (currencies.empty()) return platform::parseInteger(amount).value_or(0);
  return minorUnitsOfAmountText(amount, currencies.front().decimalPlaces);
}

APIFailure noDeliveryMethodRetrieved() {
  return APIFailure::failure(APIError{localizedString("tvk_unable_to_retrieve_delivery_method"), std::nullopt,
                                      std::nullopt, "NoDeliveryMethodRetrieved"});
}

FetchCountriesUseCase::FetchCountriesUseCase(std::shared_ptr<CountryRepository> repository)
    : repository_(std::move(repository)) {}

APIPublisher<std::vector<Country>> FetchCountriesUseCase::execute() { return repository_->fetchCountries(); }

FetchCorridorsUseCase::FetchCorridorsUseCase(std::shared_ptr<QuoteRepositoryProtocol> repository)
    : repository_(std::move(repository)) {}

APIPublisher<std::vector<Corridor>> FetchCorridorsUseCase::fetchCorridors(std::string_view countryIso3Code) {
  return repository_->fetchCorridors(countryIso3Code);
}

APIPublisher<std::vector<Corridor>> FetchCorridorsUseCase::fetchAllCorridors() {
  return repository_->fetchAllCorridors();
}

// Written and read on the main scheduler only.
struct FetchQuotesUseCase::Cache {
  std::vector<Corridor> corridors;
};

FetchQuotesUseCase::FetchQuotesUseCase(std::shared_ptr<QuoteRepositoryProtocol> repository,
                                       platform::Scheduler& mainScheduler)
    : repository_(std::move(repository)), mainScheduler_(mainScheduler), cache_(std::make_shared<Cache>()) {}

const std::vector<Corridor>& FetchQuotesUseCase::corridors() const { return cache_->corridors; }

APIPublisher<std::vector<QuoteByMethod>> FetchQuotesUseCase::execute(Quote::QuoteType quoteBy, std::string amount,
                                                                     std::string countryIso3Code,
                                                                     std::optional<std::string> recipientAccountId,
                                                                     std::optional<std::string> transferMethod) {
  // Only the first kept corridor tells whose list it is.
  const auto& kept = cache_->corridors;
  // E.g. kept corridors for "KEN" and a request for "KEN" reuse the list with no request; a
  // request for "MEX" fetches a new list and replaces the cache.
  const bool reuse = !kept.empty() && kept.front().destinationCountry.iso3Code == countryIso3Code;
  auto corridors = reuse ? APIPublisher<std::vector<Corridor>>::just(kept)
                         : repository_->fetchCorridors(countryIso3Code)
                               .receiveOn(mainScheduler_)
                               .map([cache = cache_](std::vector<Corridor> list) {
                                 // Because of receiveOn above, this write happens on the main
                                 // scheduler, where the cache is also read.
                                 cache->corridors = list;
                                 return list;
                               });

  return corridors.flatMap([repository = repository_, quoteBy, amount = std::move(amount),
                            recipientAccountId = std::move(recipientAccountId),
                            transferMethod = std::move(transferMethod)](const std::vector<Corridor>& list) {
    std::vector<APIPublisher<QuoteByMethod>> requests;
    for (const auto& corridor : list) {
      // When a transfer method is given, only corridors with exactly that method are quoted.
      if (transferMethod && corridor.transferMethod != *transferMethod) continue;
      const TransferType method(corridor.transferMethod);
      const std::string currency =
          corridor.destinationCurrency.empty() ? std::string() : corridor.destinationCurrency.front().iso3Code;
      requests.push_back(
          repository
              ->fetchQuote(kSourceCurrency, currency, corridor.destinationCountry.iso3Code, rawValue(quoteBy),
                           quoteAmount(amount, corridor, quoteBy), corridor.transferMethod, recipientAccountId)
              .map([method](Quote quote) { return QuoteByMethod{method, std::move(quote), std::nullopt, std::nullopt}; })
              .catchError([method](APIFailure failure) {
                // A failed quote becomes an entry carrying the error, so one failure never ends
                // the combined stream.
                return APIPublisher<QuoteByMethod>::just(
                    QuoteByMethod{method, std::nullopt, std::move(failure), std::nullopt});
              }));
    }
    // Entries arrive as each request finishes; checked() then decides between the list and a
    // failure.
    return platform::collectInCompletionOrder(std::move(requests)).flatMap(checked);
  });
}

}  // namespace tivaro
