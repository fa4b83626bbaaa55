#pragma once
// The choices of a dropdown whose options come from its options-source URL.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "services/generic_repository.hpp"

namespace tivaro {

class FetchOptionSourceUseCase {
 public:
  explicit FetchOptionSourceUseCase(std::shared_ptr<GenericRepository> repository);

  // `url`: the complete URL, placeholders already filled.
  APIPublisher<std::vector<OptionsSet>> execute(std::string url);

 private:
  std::shared_ptr<GenericRepository> repository_;
};

constexpr std::string_view injectionName(const FetchOptionSourceUseCase*) { return "FetchOptionSourceUseCase"; }

}  // namespace tivaro
