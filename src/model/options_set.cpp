/*
 * Decodes and encodes one dropdown choice, tests it against a search query through
 * nameMatchesQuery, and hashes it. The hash and equality cover the same three fields, so equal
 * choices also hash alike.
 */
#include "model/options_set.hpp"

#include "model/filterable.hpp"
#include "model/record_hash.hpp"

namespace tivaro {

platform::JsonResult<OptionsSet> OptionsSet::decode(const platform::JsonReader& reader) {
  OptionsSet option;
  // Only requestId may be absent. A choice without id or name does not decode.
  option.requestId = reader.optional<std::string>("requestId");
  option.id = reader.required<std::string>("id");
  option.name = reader.required<std::string>("name");
  return reader.finish(std::move(option));
}

void OptionsSet::encode(platform::JsonWriter& writer) const {
  writer.put("requestId", requestId);
  writer.put("id", id);
  writer.put("name", name);
}

bool OptionsSet::matches(std::string_view query) const { return nameMatchesQuery(name, query); }

}  // namespace tivaro

std::size_t std::hash<tivaro::OptionsSet>::operator()(const tivaro::OptionsSet& option) const noexcept {
  // The hash takes requestId, id and name in that order, the same fields that operator== compares.
  return tivaro::RecordHasher().add(option.requestId).add(option.id).add(option.name).value();
}
