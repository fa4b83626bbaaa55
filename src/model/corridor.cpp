/*
 * Reads and writes a corridor as JSON, with the destination country and both currency lists
 * decoded through their own types.
 */
#include "model/corridor.hpp"

namespace tivaro {

platform::JsonResult<Corridor> Corridor::decode(const platform::JsonReader& reader) {
  Corridor corridor;
  corridor.requestId = reader.optional<std::string>("requestId");
  // Every key but requestId is required; a currency list that is present but empty still decodes.
  corridor.destinationCountry = reader.required<Country>("destinationCountry");
  corridor.sourceCurrency = reader.required<std::vector<Currency>>("sourceCurrency");
  corridor.destinationCurrency = reader.required<std::vector<Currency>>("destinationCurrency");
  corridor.transferMethod = reader.required<std::string>("transferMethod");
  return reader.finish(std::move(corridor));
}

void Corridor::encode(platform::JsonWriter& writer) const {
  writer.put("requestId", requestId);
  writer.put("destinationCountry", destinationCountry);
  writer.put("sourceCurrency", sourceCurrency);
  writer.put("destinationCurrency", destinationCurrency);
  writer.put("transferMethod", transferMethod);
}

}  // namespace tivaro
