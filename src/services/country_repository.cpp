/*
 * Fetches the served destination countries with one GET to the API base URL's /v1/countries path
 * and the default headers, decoded as a list.
 */
#include "services/country_repository.hpp"

#include <utility>

#include "services/api_base_url.hpp"

namespace tivaro {

CountryRepository::CountryRepository(std::shared_ptr<Requestable> service) : service_(std::move(service)) {}

APIPublisher<std::vector<Country>> CountryRepository::fetchCountries() {
  return requestEndpoint<std::vector<Country>>(*service_, EndpointURL(apiBaseURL()).path("/v1/countries"),
                                               HTTPMethod::GET, defaultHeaders());
}

}  // namespace tivaro
