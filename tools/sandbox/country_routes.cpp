/*
 * Serves GET /v1/countries. It reads the seeded country list through the world's access callback
 * and returns each entry's name and ISO3 code as a JSON array, in seed order.
 */
#include "sandbox/platform.hpp"

namespace tivaro::sandbox {

void addCountryRoutes(RouteTable& routes, std::shared_ptr<World> world) {
  routes.add("GET", "/v1/countries", platformHandler(world, [](World& w, const RecordedRequest&, const PathParams&) {
               return w.access([](const SeedData& data) {
                 Json countries = Json::array();
                 for (const auto& country : data.countries) {
                   countries.push_back({{"name", country.name}, {"iso3Code", country.iso3Code}});
                 }
                 return jsonReply(countries);
               });
             }));
}

}  // namespace tivaro::sandbox
