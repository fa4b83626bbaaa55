// Addresses built from values the module does not control: identifiers and codes that become path
// segments or query values, text the sender typed, choices filled into the platform's options-source
// URL templates, the card page's session id; and the one address parser with the checks built on
// it (the URL opener's, the transport's, the bearer token's host rule).
//
// The property: a value can never change an address's shape. Every address is built twice, with
// the fuzzed values and with a plain "x" in their place; an accepted address must hold exactly as
// many "/", "?", "#", "&", "=" and spaces as that reference, name the same scheme and host, and pass
// the transport's check.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "features/recipient_accounts/bank/recipient_bank_end_points.hpp"
#include "features/sender/card_session/card_session.hpp"
#include "fuzz_check.hpp"
#include "platform/net/http_transport.hpp"
#include "platform/net/url.hpp"
#include "platform/ui/platform_services.hpp"
#include "services/api_base_url.hpp"
#include "services/endpoint_url.hpp"
#include "services/generic_repository.hpp"

using namespace tivaro;

namespace {

// Builds one address from the values; the same call with every value "x" gives the reference.
using Builder = std::optional<std::string> (*)(const std::vector<std::string>& values);

std::optional<std::string> banks(const std::vector<std::string>& v) {
  return RecipientBankEndPoints::getBanks(v[0], v[1]).url(TivaroEnvironment::sandbox);
}
std::optional<std::string> accountUpdate(const std::vector<std::string>& v) {
  return RecipientBankEndPoints::update(platform::Json::object(), v[0], v[1]).url(TivaroEnvironment::production);
}
std::optional<std::string> accountFields(const std::vector<std::string>& v) {
  return RecipientBankEndPoints::getFields(v[0], v[1], v[2]).url(TivaroEnvironment::sandbox);
}
std::optional<std::string> quote(const std::vector<std::string>& v) {
  return EndpointURL(apiBaseURL())
      .path("/v1/recipients/")
      .segment(v[0])
      .path("/accounts/")
      .segment(v[1])
      .query("dstCountryIso3Code", std::string_view(v[2]))
      .optionalQuery("transferMethod", v[3])
      .textQuery("q", v[4])
      .build();
}
std::optional<std::string> optionsSource(const std::vector<std::string>& v) {
  const std::string source = apiBaseURL() + "/v1/cash-pickup/options?country=MEX&state={STATE}&city={CITY}#{STATE}";
  std::string url = filledOptionsSourceURL(source, {{"STATE", v[0]}, {"CITY", v[1]}, {v[2], v[3]}});
  return isPermittedOptionsSourceURL(url) ? std::optional(std::move(url)) : std::nullopt;
}
std::optional<std::string> cardPage(const std::vector<std::string>& v) {
  std::string url = createURL(v[0], nullptr);
  return url.empty() ? std::nullopt : std::optional(std::move(url));
}

constexpr Builder kBuilders[] = {banks, accountUpdate, accountFields, quote, optionsSource, cardPage};
constexpr std::size_t kValues = 5;

void checkShape(const std::string& url, const std::string& reference) {
  for (const char c : std::string_view("/?#&= ")) {
    FUZZ_CHECK(std::count(url.begin(), url.end(), c) == std::count(reference.begin(), reference.end(), c));
  }
  FUZZ_CHECK(platform::isValidHttpUrl(url));
  FUZZ_CHECK(platform::isWellFormedUrl(url));
  const auto parsed = platform::parseUrl(url);
  const auto expected = platform::parseUrl(reference);
  FUZZ_CHECK(parsed && expected);
  FUZZ_CHECK(parsed->scheme == expected->scheme && parsed->host == expected->host);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  const auto builder = kBuilders[input.ConsumeIntegralInRange<std::size_t>(0, std::size(kBuilders) - 1)];
  std::vector<std::string> values;
  for (std::size_t i = 0; i + 1 < kValues; ++i) values.push_back(input.ConsumeRandomLengthString());
  values.push_back(input.ConsumeRemainingBytesAsString());

  if (const auto url = builder(values)) {
    // The option-source case keys one value by a fuzzed field id: the reference keeps that id.
    std::vector<std::string> plain(kValues, "x");
    if (builder == optionsSource) plain[2] = values[2];
    const auto reference = builder(plain);
    FUZZ_CHECK(reference.has_value());
    checkShape(*url, *reference);
  }

  // The whole-address checks on the last value as it is.
  const std::string& address = values.back();
  const auto parsed = platform::parseUrl(address);
  const bool wellFormed = parsed.has_value();
  const bool sendable = platform::isValidHttpUrl(address);
  if (sendable) FUZZ_CHECK(wellFormed && (parsed->scheme == "http" || parsed->scheme == "https") && !parsed->host.empty());
  if (mayCarryBearerToken(address)) FUZZ_CHECK(isPermittedOptionsSourceURL(address) || isLoopbackURL(address));
  return 0;
}
