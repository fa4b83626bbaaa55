/*
 * Answers the option lists that schema fields point at, and the bank-name search, from the seeded
 * world. A request for /v1/options/{list} is checked against four known list names. Then options()
 * reads the seed under the world's access and picks one list: banks of the destination country,
 * cities of one pickup region, payers of a country holding the chosen city, or two generated
 * branches of a payer in that city. optionList shapes every list into id/name pairs. An unmatched
 * country, region, city or payer yields an empty array rather than an error.
 */
#include "sandbox/platform.hpp"

namespace tivaro::sandbox {
namespace {

// Keeps only the id and name of each option, in input order; an empty vector gives an empty array.
Json optionList(const std::vector<SeedOption>& options) {
  Json out = Json::array();
  for (const auto& option : options) out.push_back({{"id", option.id}, {"name", option.name}});
  return out;
}

// The country's banks whose folded name contains the (already folded) query; all for an empty one.
Json bankSearch(const SeedData& data, const std::string& country, const std::string& query) {
  std::vector<SeedOption> found;
  // A country with no entry in the bank map gives an empty list.
  if (const auto it = data.banks.find(country); it != data.banks.end()) {
    for (const auto& bank : it->second) {
      if (bank.searchName.find(query) != std::string::npos) found.push_back(bank.option);
    }
  }
  return optionList(found);
}

// The region holding the city, or null.
const SeedPickupRegion* regionOfCity(const SeedData& data, std::string_view cityId, const SeedOption** city) {
  // Scans regions in seed order and stops at the first city with that id, so a city id repeated
  // across regions resolves to the earlier region. *city is written only on a match.
  for (const auto& region : data.pickupRegions) {
    for (const auto& candidate : region.cities) {
      if (candidate.id == cityId) {
        *city = &candidate;
        return &region;
      }
    }
  }
  return nullptr;
}

Json options(const SeedData& data, std::string_view list, const RecordedRequest& request) {
  // A missing parameter reads as empty text, not as an error.
  const auto country = request.param("dstCountryIso3Code").value_or("");
  // The banks list takes no query here and returns the whole list for the country.
  if (list == "banks") return bankSearch(data, country, "");
  if (list == "payer-cities") {
    const auto regionId = request.param("region").value_or("");
    for (const auto& region : data.pickupRegions) {
      // Both the country and the region id must match; a region with the same id in another
      // country is skipped.
      if (region.countryIso3Code == country && region.region.id == regionId) return optionList(region.cities);
    }
    return Json::array();
  }
  const SeedOption* city = nullptr;
  // One city lookup serves both remaining lists; city stays null whenever region is null.
  const auto* region = regionOfCity(data, request.param("city").value_or(""), &city);
  if (list == "payers") {
    // The city must lie in the requested country. Payers are kept per country, not per city, so
    // every city of a country shows the same payers.
    if (region == nullptr || region->countryIso3Code != country) return Json::array();
    const auto it = data.payers.find(country);
    return optionList(it == data.payers.end() ? std::vector<SeedOption>{} : it->second);
  }
  // payer-locations: two branches of the network in the city.
  if (region == nullptr) return Json::array();
  // Payer locations use the country of the city's region, not the dstCountryIso3Code parameter.
  const auto it = data.payers.find(region->countryIso3Code);
  if (it == data.payers.end()) return Json::array();
  const auto payerId = request.param("payer").value_or("");
  for (const auto& payer : it->second) {
    if (payer.id != payerId) continue;
    // For payer id "px" named "Red" and city id "c7" named "Lima", this gives "px-c7-01" "Red Lima
    // Centro" and "px-c7-02" "Red Lima Norte".
    return optionList({{payer.id + "-" + city->id + "-01", payer.name + " " + city->name + " Centro"},
                       {payer.id + "-" + city->id + "-02", payer.name + " " + city->name + " Norte"}});
  }
  return Json::array();
}

}  // namespace

void addOptionRoutes(RouteTable& routes, std::shared_ptr<World> world) {
  routes.add("GET", std::string(kOptionsPath) + "{list}",
             platformHandler(world, [](World& w, const RecordedRequest& request, const PathParams& params) {
               const auto& list = params.at("list");
               // Only these four names are served; any other segment is a 404 before the world is
               // read.
               if (list != "banks" && list != "payer-cities" && list != "payers" && list != "payer-locations") {
                 return errorReply(404, "Unknown option list", "NOT_FOUND");
               }
               return w.access([&](const SeedData& data) { return jsonReply(options(data, list, request)); });
             },
                             // Public lists: the module asks other hosts for option sources without a token.
                             Access::open));

  // The bank search of the bank field: the module sends the name lower-cased and without accents.
  routes.add("GET", "/v1/banks",
             platformHandler(world, [](World& w, const RecordedRequest& request, const PathParams&) {
               const auto country = request.param("countryIso3Code").value_or("");
               // An absent bankName is the empty query, which lists every bank of the country.
               const auto query = request.param("bankName").value_or("");
               return w.access([&](const SeedData& data) { return jsonReply(bankSearch(data, country, query)); });
             }));
}

}  // namespace tivaro::sandbox
