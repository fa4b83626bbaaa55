/*
 * Builds the JSON the platform answers with on the start-transfer screen, and the quote targets
 * those answers are matched to. Destination holds a country's name, code, currency and decimal
 * places. countryList, corridorList and quote shape destinations into answers with USD as the only
 * source currency, and decodedQuote reads a quote answer back as a Quote record.
 */
#pragma once
// The platform's answers to the start-transfer screen's requests, as JSON: destinations, their
// corridors and one quote per delivery method (a quote receives 17 destination units per source
// unit and carries the history id "qh-<method>-<amount>").
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "model/quote.hpp"
#include "platform/data/json.hpp"

namespace tivaro::testing {

struct Destination {
  std::string name;
  std::string country;
  std::string currency;
  // Decimal places of the destination currency; all three named destinations keep the default of
  // 2.
  int places = 2;
};
inline const Destination kMexico{"Mexico", "MEX", "MXN"};
inline const Destination kGuatemala{"Guatemala", "GTM", "GTQ"};
inline const Destination kPhilippines{"Philippines", "PHL", "PHP"};

// Each currency gets the symbol "$" and a name made from its code: currency("GTQ") is named "GTQ
// name" with 2 places.
inline nlohmann::json currency(const std::string& code, int places = 2) {
  return {{"name", code + " name"}, {"iso3Code", code}, {"symbol", "$"}, {"decimalPlaces", places}};
}

inline nlohmann::json countryList(const std::vector<Destination>& destinations) {
  nlohmann::json list = nlohmann::json::array();
  for (const auto& d : destinations) list.push_back({{"name", d.name}, {"iso3Code", d.country}});
  return list;
}

// One corridor per delivery method, all to the same destination, each with USD as its only source
// currency.
inline nlohmann::json corridorList(const Destination& d, const std::vector<std::string>& methods) {
  nlohmann::json list = nlohmann::json::array();
  for (const auto& method : methods) {
    list.push_back({{"destinationCountry", {{"name", d.name}, {"iso3Code", d.country}}},
                    {"sourceCurrency", nlohmann::json::array({currency("USD")})},
                    {"destinationCurrency", nlohmann::json::array({currency(d.currency, d.places)})},
                    {"transferMethod", method}});
  }
  return list;
}

// Amounts are in minor units; a non-empty country replaces the destination's code in the answer
// only. quote(kMexico, "CASH", 5000) receives 85000 MXN, costs exactly the 5000 sent, and has
// history id "qh-CASH-5000".
inline nlohmann::json quote(const Destination& d, const std::string& method, std::int64_t sendMinor,
                            const std::string& country = "") {
  const nlohmann::json send = {{"value", sendMinor}, {"currency", currency("USD")}};
  return {{"sourceCurrencyIso3Code", "USD"},
          {"destinationCountryISO3Code", country.empty() ? d.country : country},
          {"destinationCurrencyISO3Code", d.currency},
          {"sendAmount", send},
          {"receiveAmount", {{"value", sendMinor * 17}, {"currency", currency(d.currency, d.places)}}},
          {"rate", 17.0},
          {"adjustments", nlohmann::json::array()},
          {"totalCost", send},
          {"disclosures", nlohmann::json::array()},
          {"deliverySLA", {{"id", "INSTANT"}, {"name", "Instant"}}},
          {"quoteHistoryId", "qh-" + method + "-" + std::to_string(sendMinor)},
          {"transferMethod", method}};
}

// The quote record of such an answer.
inline Quote decodedQuote(const nlohmann::json& answer) {
  return platform::decodeJsonText<Quote>(answer.dump()).value();
}

// ScriptedRequestable compares targets as whole strings, so the query order here must match the
// request's. quoteTarget(kGuatemala, "CASH", 100) ends "&amount=100&transferMethod=CASH".
inline std::string quoteTarget(const Destination& d, const std::string& method, std::int64_t amount,
                               const std::string& by = "SEND_AMOUNT") {
  return "/v1/quote?srcCurrencyIso3Code=USD&dstCurrencyIso3Code=" + d.currency + "&dstCountryIso3Code=" + d.country +
         "&quoteBy=" + by + "&amount=" + std::to_string(amount) + "&transferMethod=" + method;
}

}  // namespace tivaro::testing
