/*
 * Guards requests to URLs taken from field schemas: the scheme test runs first, and a passing URL
 * goes out with the default headers, minus the bearer token when the URL is off the API host.
 */
#include "services/generic_repository.hpp"

#include <cctype>
#include <utility>

#include "services/api_base_url.hpp"

namespace tivaro {

bool isPermittedOptionsSourceURL(std::string_view url) {
  constexpr std::string_view kHttps = "https://";
  if (url.size() >= kHttps.size()) {
    bool https = true;
    for (std::size_t i = 0; i < kHttps.size() && https; ++i) {
      https = std::tolower(static_cast<unsigned char>(url[i])) == kHttps[i];
    }
    if (https) return true;
  }
  return isLoopbackURL(url);
}

GenericRepository::GenericRepository(std::shared_ptr<Requestable> service) : service_(std::move(service)) {}

APIPublisher<std::vector<OptionsSet>> GenericRepository::fetchOptions(std::string url) {
  if (!isPermittedOptionsSourceURL(url)) return APIPublisher<std::vector<OptionsSet>>::fail(APIFailure::invalidURL());
  auto headers = defaultHeaders();
  // The URL may name any host: the bearer token is only for the API host.
  if (!mayCarryBearerToken(url)) headers.erase("Authorization");
  return service_->request<std::vector<OptionsSet>>(std::move(url), HTTPMethod::GET, std::move(headers));
}

}  // namespace tivaro
