#pragma once
// The field schemas the platform sends for a corridor: the recipient's details, the recipient's
// delivery account for a method, and the transfer's own details (with the cash-pickup choices).
// Dropdowns carry their choices inline or an options-source URL under `baseUrl` whose
// "{FIELD_ID}" placeholders name the fields they depend on.
#include <string>
#include <string_view>

#include "sandbox/seed_data.hpp"

namespace tivaro::sandbox {

Json recipientFieldsSchema(const SeedData& data, std::string_view countryIso3Code, std::string_view transferMethod);
Json recipientAccountFieldsSchema(const SeedData& data, std::string_view countryIso3Code,
                                  std::string_view transferMethod, const std::string& baseUrl);
Json transferFieldsSchema(const SeedData& data, std::string_view countryIso3Code, std::string_view transferMethod,
                          const std::string& baseUrl);

// A schema, or any record with field lists, as the platform answers a sender of that language
// ("es-MX"): field and choice names in Spanish; any other language keeps them in English.
Json schemaInLanguage(Json schema, std::string_view acceptLanguage);

}  // namespace tivaro::sandbox
