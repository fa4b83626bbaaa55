/*
 * Passes the caller's URL straight to the repository's fetchOptions(), which checks the scheme and
 * decides whether the bearer token goes along.
 */
#include "services/fetch_option_source_use_case.hpp"

#include <utility>

namespace tivaro {

FetchOptionSourceUseCase::FetchOptionSourceUseCase(std::shared_ptr<GenericRepository> repository)
    : repository_(std::move(repository)) {}

APIPublisher<std::vector<OptionsSet>> FetchOptionSourceUseCase::execute(std::string url) {
  return repository_->fetchOptions(std::move(url));
}

}  // namespace tivaro
