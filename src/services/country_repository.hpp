/*
 * Declares the repository that exposes the countries request as a publisher and reports the
 * request service it was given to its base class.
 */
#pragma once
// The destination countries the platform serves.
#include <memory>
#include <string_view>
#include <vector>

#include "model/country.hpp"
#include "services/base_repository.hpp"

namespace tivaro {

class CountryRepository final : public BaseRepository {
 public:
  explicit CountryRepository(std::shared_ptr<Requestable> service);

  std::shared_ptr<Requestable> service() const override { return service_; }

  // GET /v1/countries
  APIPublisher<std::vector<Country>> fetchCountries();

 private:
  // Set once at construction; every request goes through it.
  const std::shared_ptr<Requestable> service_;
};

constexpr std::string_view injectionName(const CountryRepository*) { return "CountryRepository"; }

}  // namespace tivaro
