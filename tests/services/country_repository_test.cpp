#include "services/country_repository.hpp"

#include <gtest/gtest.h>

#include <string>

#include "support/seeded_platform.hpp"

namespace tivaro {
namespace {

TEST(CountryRepository, ListsTheDestinationsAsTheModuleNamesThem) {
  testing::SeededPlatform platform;
  CountryRepository repository(platform.service);

  const auto result = platform.await(repository.fetchCountries());
  ASSERT_TRUE(result.hasValue()) << result.error().error.message;
  std::string names;
  for (const auto& country : result.value()) {
    names += (names.empty() ? "" : ",") + country.name;
    // The platform's spelling is the module's English country list's.
    EXPECT_EQ(country.name, countryName(country.iso3Code));
    // A list keeps its elements as the body gave them: no response request id.
    EXPECT_EQ(country.requestId, std::nullopt);
  }
  EXPECT_EQ(names, "Mexico,Guatemala,Colombia,Philippines,India,El Salvador,Peru");

  const auto requests = platform.server.requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_TRUE(testing::matches(requests[0], {"GET", "/v1/countries", std::nullopt}));
}

}  // namespace
}  // namespace tivaro
