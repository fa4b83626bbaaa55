#pragma once
// Corridors (which delivery methods and currencies the platform offers for a destination) and
// quotes. The one repository whose URLs follow the host's launch options: a single delivery
// method narrows the corridor requests, a chosen provider goes with every quote.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/corridor.hpp"
#include "model/quote.hpp"
#include "services/base_repository.hpp"

namespace tivaro {

class QuoteRepositoryProtocol : public BaseRepository {
 public:
  // GET /v1/corridors?dstCountryIso3Code={country}[&transferMethod={single method}]
  virtual APIPublisher<std::vector<Corridor>> fetchCorridors(std::string_view countryIso3Code) = 0;
  // GET /v1/corridors[?transferMethod={single method}]
  virtual APIPublisher<std::vector<Corridor>> fetchAllCorridors() = 0;
  // GET /v1/quote?srcCurrencyIso3Code=&dstCurrencyIso3Code=&dstCountryIso3Code=&quoteBy=&amount=
  //   &transferMethod=[&recipientAccountId=][&rsp={provider}]; `amount` in minor units, `quoteBy`
  //   "SEND_AMOUNT" or "RECEIVE_AMOUNT".
  virtual APIPublisher<Quote> fetchQuote(std::string_view sourceCurrencyIso3Code,
                                         std::string_view destinationCurrencyIso3Code,
                                         std::string_view destinationCountryIso3Code, std::string_view quoteBy,
                                         std::int64_t amount, std::string_view transferMethod,
                                         const std::optional<std::string>& recipientAccountId) = 0;
};

class QuoteRepository final : public QuoteRepositoryProtocol {
 public:
  explicit QuoteRepository(std::shared_ptr<Requestable> service);

  std::shared_ptr<Requestable> service() const override { return service_; }

  APIPublisher<std::vector<Corridor>> fetchCorridors(std::string_view countryIso3Code) override;
  APIPublisher<std::vector<Corridor>> fetchAllCorridors() override;
  APIPublisher<Quote> fetchQuote(std::string_view sourceCurrencyIso3Code, std::string_view destinationCurrencyIso3Code,
                                 std::string_view destinationCountryIso3Code, std::string_view quoteBy,
                                 std::int64_t amount, std::string_view transferMethod,
                                 const std::optional<std::string>& recipientAccountId) override;

 private:
  std::shared_ptr<Requestable> service_;
};

constexpr std::string_view injectionName(const QuoteRepositoryProtocol*) { return "QuoteRepositoryProtocol"; }

}  // namespace tivaro
