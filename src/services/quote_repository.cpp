/*
 * Builds the corridor and quote GET URLs on the API base URL and sends them with the default
 * headers. Launch options are read from the shared configuration on every call, not at
 * construction, so the single delivery method and the provider in force at request time are the
 * ones used.
 */
#include "services/quote_repository.hpp"

#include <utility>

#include "core/tivaro_configuration.hpp"
#include "services/api_base_url.hpp"

namespace tivaro {
namespace {

// The host's single delivery method, when it fixed one at launch.
std::optional<std::string> singleMethodText() {
  // Without a single method the result is empty, so the transferMethod parameter is left out
  // entirely rather than sent empty.
  const auto method = TivaroConfiguration::shared().singleMethod();
  if (!method) return std::nullopt;
  return std::string(transferMethodText(*method));
}

}  // namespace

QuoteRepository::QuoteRepository(std::shared_ptr<Requestable> service) : service_(std::move(service)) {}

APIPublisher<std::vector<Corridor>> QuoteRepository::fetchCorridors(std::string_view countryIso3Code) {
  EndpointURL url(apiBaseURL());
  // E.g. country "KEN" with a single method set gives
  // /v1/corridors?dstCountryIso3Code=KEN&transferMethod= followed by that method's text.
  url.path("/v1/corridors").query("dstCountryIso3Code", countryIso3Code).optionalQuery("transferMethod", singleMethodText());
  return requestEndpoint<std::vector<Corridor>>(*service_, url, HTTPMethod::GET, defaultHeaders());
}

APIPublisher<std::vector<Corridor>> QuoteRepository::fetchAllCorridors() {
  EndpointURL url(apiBaseURL());
  url.path("/v1/corridors").optionalQuery("transferMethod", singleMethodText());
  return requestEndpoint<std::vector<Corridor>>(*service_, url, HTTPMethod::GET, defaultHeaders());
}

APIPublisher<Quote> QuoteRepository::fetchQuote(std::string_view sourceCurrencyIso3Code,
                                                std::string_view destinationCurrencyIso3Code,
                                                std::string_view destinationCountryIso3Code, std::string_view quoteBy,
                                                std::int64_t amount, std::string_view transferMethod,
                                                const std::optional<std::string>& recipientAccountId) {
  std::optional<std::string> provider;
  // The provider goes with the quote only when one was chosen at launch; otherwise the rsp
  // parameter is omitted.
  if (const auto rsp = TivaroConfiguration::shared().rsp()) provider = std::string(rspText(*rsp));
  EndpointURL url(apiBaseURL());
  // Parameters appear in call order, the two optional ones last and only when present; `amount`
  // arrives already in minor units.
  url.path("/v1/quote")
      .query("srcCurrencyIso3Code", sourceCurrencyIso3Code)
      .query("dstCurrencyIso3Code", destinationCurrencyIso3Code)
      .query("dstCountryIso3Code", destinationCountryIso3Code)
      .query("quoteBy", quoteBy)
      .query("amount", amount)
      .query("transferMethod", transferMethod)
      .optionalQuery("recipientAccountId", recipientAccountId)
      .optionalQuery("rsp", provider);
  return requestEndpoint<Quote>(*service_, url, HTTPMethod::GET, defaultHeaders());
}

}  // namespace tivaro
