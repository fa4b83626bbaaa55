/*
 * Serves the corridor list and price quotes from the seeded world. The corridor route filters seed
 * corridors by an optional country and method, and renders each with its country and both
 * currencies. A quote first checks its query outside the world: a missing parameter throws
 * BadRequest, and a bad amount, quoteBy or rsp gets a 422. It then draws a quote-history id. Under
 * the world's access it checks the corridor, whether the method can be quoted, and the account,
 * prices the quote with priceQuote, and refuses a send amount outside the seed's limits.
 */
#include <charconv>

#include "sandbox/platform.hpp"

namespace tivaro::sandbox {
namespace {

Json corridorJson(const SeedData& data, const SeedCorridor& corridor) {
  // The lookups are dereferenced without checks. Each seed corridor must therefore name a seeded
  // country and currency, and the seed's source currency must exist.
  const auto* country = findCountry(data, corridor.countryIso3Code);
  const auto* source = findCurrency(data, data.sourceCurrencyIso3Code);
  const auto* destination = findCurrency(data, corridor.currencyIso3Code);
  return {{"destinationCountry", {{"name", country->name}, {"iso3Code", country->iso3Code}}},
          {"sourceCurrency", Json::array({currencyJson(*source)})},
          {"destinationCurrency", Json::array({currencyJson(*destination)})},
          {"transferMethod", corridor.transferMethod}};
}

// A required query parameter; a missing one is refused as the platform refuses invalid input.
std::string required(const RecordedRequest& request, std::string_view name) {
  auto value = request.param(name);
  // The parameter name doubles as the field of the refusal.
  if (!value) throw BadRequest{"Missing query parameter " + std::string(name), std::string(name)};
  return *value;
}

bool knownProvider(std::string_view rsp) {
  // Only these four exact upper-case names pass; an absent rsp is not checked at all.
  return rsp == "VISA" || rsp == "MASTERCARD" || rsp == "MONEYGRAM" || rsp == "CONVERA";
}

bool ownsAccount(const SeedData& data, std::string_view accountId) {
  for (const auto& recipient : data.recipients) {
    // Searches every account of every recipient, so any stored account id passes whichever
    // recipient holds it.
    for (const auto& account : recipient["recipientAccounts"]) {
      if (account["recipientAccountId"] == accountId) return true;
    }
  }
  return false;
}

Reply quote(World& world, const RecordedRequest& request) {
  const auto source = required(request, "srcCurrencyIso3Code");
  const auto currency = required(request, "dstCurrencyIso3Code");
  const auto country = required(request, "dstCountryIso3Code");
  const auto quoteBy = required(request, "quoteBy");
  const auto amountText = required(request, "amount");
  const auto method = required(request, "transferMethod");
  const auto accountId = request.param("recipientAccountId");
  const auto rsp = request.param("rsp");

  std::int64_t amount = 0;
  // from_chars must consume the whole text. "1000" gives 1000, while "10.5", " 100" and the empty
  // text are refused. A leading "-" is accepted, so a negative amount reaches the range check.
  const auto [end, error] = std::from_chars(amountText.data(), amountText.data() + amountText.size(), amount);
  if (error != std::errc() || end != amountText.data() + amountText.size()) {
    return validationReply({errorRecord("The amount must be a whole number of minor units", "INVALID_AMOUNT", "amount")});
  }
  // The checks run in a fixed order and return at the first failure, so a request gets at most one
  // error record.
  if (quoteBy != "SEND_AMOUNT" && quoteBy != "RECEIVE_AMOUNT") {
    return validationReply({errorRecord("quoteBy must be SEND_AMOUNT or RECEIVE_AMOUNT", "INVALID_QUOTE_BY", "quoteBy")});
  }
  if (rsp && !knownProvider(*rsp)) {
    return validationReply({errorRecord("Unknown remittance service provider", "INVALID_RSP", "rsp")});
  }
  const auto historyId = world.nextId("qh");
  return world.access([&](const SeedData& data) {
    const auto* corridor = findCorridor(data, country, currency, method);
    const auto* sourceCurrency = findCurrency(data, source);
    // The source must equal the seed's one source currency; a matching corridor alone is not
    // enough.
    if (corridor == nullptr || source != data.sourceCurrencyIso3Code || sourceCurrency == nullptr) {
      return validationReply({errorRecord("This delivery method is not available for the selected country",
                                          "CORRIDOR_NOT_AVAILABLE", "transferMethod")});
    }
    // A method listed as unquotable is refused with 503 rather than 422, and only after its
    // corridor is found.
    if (data.unquotableMethods.count(method) > 0) {
      return errorReply(503, "This delivery method cannot be quoted right now", "QUOTE_UNAVAILABLE", "transferMethod");
    }
    if (accountId && !ownsAccount(data, *accountId)) {
      return errorReply(404, "Recipient account not found", "RECIPIENT_ACCOUNT_NOT_FOUND", "recipientAccountId");
    }
    const auto* destinationCurrency = findCurrency(data, currency);
    Json priced = priceQuote(*corridor, *sourceCurrency, *destinationCurrency, quoteBy, amount, historyId);
    // The range check uses the priced send amount. With RECEIVE_AMOUNT the limits therefore apply
    // to what the sender pays, not to the amount asked for.
    const double sent = priced["sendAmount"]["value"].get<double>();
    // Both limits are inclusive and compared in minor units as doubles.
    if (sent < static_cast<double>(data.minimumSendMinor) || sent > static_cast<double>(data.maximumSendMinor)) {
      return validationReply({errorRecord("You can send between $1.00 and $2,999.99 per transfer",
                                          "AMOUNT_OUT_OF_RANGE", "amount")});
    }
    return jsonReply(priced);
  });
}

}  // namespace

void addQuoteRoutes(RouteTable& routes, std::shared_ptr<World> world) {
  routes.add("GET", "/v1/corridors", platformHandler(world, [](World& w, const RecordedRequest& request, const PathParams&) {
               const auto country = request.param("dstCountryIso3Code");
               const auto method = request.param("transferMethod");
               return w.access([&](const SeedData& data) {
                 Json corridors = Json::array();
                 for (const auto& corridor : data.corridors) {
                   // An absent filter lets every corridor through; with both filters given, a
                   // corridor must match both. Seed order is kept.
                   if (country && corridor.countryIso3Code != *country) continue;
                   if (method && corridor.transferMethod != *method) continue;
                   corridors.push_back(corridorJson(data, corridor));
                 }
                 return jsonReply(corridors);
               });
             }));
  routes.add("GET", "/v1/quote", platformHandler(world, [](World& w, const RecordedRequest& request, const PathParams&) {
               return quote(w, request);
             }));
}

}  // namespace tivaro::sandbox
