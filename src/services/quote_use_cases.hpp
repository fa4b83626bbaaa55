#pragma once
// What the start-transfer screen and the review ask of the quote and country areas: the
// destination countries, the corridors, and one quote per delivery method of a destination
// (FetchQuotesUseCase, with QuoteByMethod as the value of one delivery-method option).
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/corridor.hpp"
#include "model/country.hpp"
#include "model/options_set.hpp"
#include "model/quote.hpp"
#include "model/transfer_type.hpp"
#include "platform/async/main_queue.hpp"
#include "platform/async/scheduler.hpp"
#include "services/country_repository.hpp"
#include "services/quote_repository.hpp"

namespace tivaro {

// One delivery-method option: the platform's quote for the method, or why it has none.
struct QuoteByMethod {
  TransferType method;
  std::optional<Quote> quote;       // absent when the method's request failed
  std::optional<APIFailure> error;  // absent when a quote arrived
  // The wallet provider the entry stands for; set only when a wallet entry is copied once per
  // provider, never by FetchQuotesUseCase.
  std::optional<OptionsSet> provider;

  // The option's identity: the method id ("BANK_ACCOUNT"...), for a wallet the provider's id when
  // a provider is set, the empty text for an undefined method.
  std::string methodKey() const;
  // The option's title in the selected language. A wallet entry reads as its provider's brand
  // ("GCash mobile wallet"), an unknown provider code as the code itself, no provider as
  // "tvk_mobile_wallet"; other methods by their label; an undefined method gives the empty text.
  std::string displayName() const;

  // Options are the same exactly when their method keys are: quote, error and names play no part.
  friend bool operator==(const QuoteByMethod& a, const QuoteByMethod& b) { return a.methodKey() == b.methodKey(); }
};

// The amount a corridor is quoted for, in minor units. The amount is the text as typed in whole
// currency units ("100", "100.5", "12,50"), of the corridor's first source currency when sending
// or its first destination currency when receiving: with that currency it is counted in the
// currency's minor units ("100" with 2 places gives 10000); without one it is read as a whole
// number ("100" gives 100, "100.5" gives 0). Text that cannot be read gives 0.
std::int64_t quoteAmount(std::string_view amount, const Corridor& corridor, Quote::QuoteType quoteBy);

class FetchCountriesUseCase {
 public:
  explicit FetchCountriesUseCase(std::shared_ptr<CountryRepository> repository);

  APIPublisher<std::vector<Country>> execute();

  const std::shared_ptr<CountryRepository>& repository() const { return repository_; }

 private:
  std::shared_ptr<CountryRepository> repository_;
};

class FetchCorridorsUseCase {
 public:
  explicit FetchCorridorsUseCase(std::shared_ptr<QuoteRepositoryProtocol> repository);

  // The destination country's corridors; all corridors (the home screen).
  APIPublisher<std::vector<Corridor>> fetchCorridors(std::string_view countryIso3Code);
  APIPublisher<std::vector<Corridor>> fetchAllCorridors();

  const std::shared_ptr<QuoteRepositoryProtocol>& repository() const { return repository_; }

 private:
  std::shared_ptr<QuoteRepositoryProtocol> repository_;
};

// One quote per corridor (delivery method) of a destination. Each holder has its own instance, and
// so its own corridor list: re-quoting the same country (another amount or quote type) sends only
// the quote requests. Created and called on the main thread.
class FetchQuotesUseCase {
 public:
  // `mainScheduler` is where a fetched corridor list is delivered and stored (it must outlive the
  // use case): the list is read there too, at each call, so the two never overlap.
  explicit FetchQuotesUseCase(std::shared_ptr<QuoteRepositoryProtocol> repository,
                              platform::Scheduler& mainScheduler = platform::mainScheduler());

  // The options for `countryIso3Code`, one per corridor, in the order their quote requests finish.
  // - Corridors: the kept list when its first corridor is for this country, else fetched (a failure
  //   fails the call and keeps the list; any answer, an empty one too, replaces it).
  // - With `transferMethod` only corridors of that method are quoted; the kept list stays whole.
  // - One request per corridor, all at once: "USD", the first destination currency's code (empty
  //   without one), the country, `quoteBy`, quoteAmount() and the corridor's method, with
  //   `recipientAccountId` when given. A failed request becomes an entry with that failure.
  // - Fails with "NoDeliveryMethodRetrieved" when there is no corridor to quote; when no entry has
  //   a quote, with the error of the first entry (in finishing order). Otherwise the list, without
  //   the entries of unknown methods.
  APIPublisher<std::vector<QuoteByMethod>> execute(Quote::QuoteType quoteBy, std::string amount,
                                                   std::string countryIso3Code,
                                                   std::optional<std::string> recipientAccountId = std::nullopt,
                                                   std::optional<std::string> transferMethod = std::nullopt);

  // The corridor list of the last corridor request, unfiltered (empty at first). Main thread.
  const std::vector<Corridor>& corridors() const;

  const std::shared_ptr<QuoteRepositoryProtocol>& repository() const { return repository_; }

 private:
  struct Cache;
  std::shared_ptr<QuoteRepositoryProtocol> repository_;
  platform::Scheduler& mainScheduler_;
  std::shared_ptr<Cache> cache_;
};

// The failure of a destination without a delivery method to quote: "tvk_unable_to_retrieve_delivery_method",
// code "NoDeliveryMethodRetrieved".
APIFailure noDeliveryMethodRetrieved();

constexpr std::string_view injectionName(const FetchCountriesUseCase*) { return "FetchCountriesUseCase"; }
constexpr std::string_view injectionName(const FetchCorridorsUseCase*) { return "FetchCorridorsUseCase"; }
constexpr std::string_view injectionName(const FetchQuotesUseCase*) { return "FetchQuotesUseCase"; }

}  // namespace tivaro
