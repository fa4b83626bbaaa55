/*
 * Turns each RecipientBankEndPoints case into a request. url builds the case's path and query on
 * the environment's API base URL, body serialises the JSON of create and update, and method picks
 * the HTTP verb. request gathers these three with headers read from the configuration snapshot.
 * requestOptions sends the result through a Requestable, or fails without sending when url came
 * back empty.
 */
#include "features/recipient_accounts/bank/recipient_bank_end_points.hpp"

#include <cmath>
#include <nlohmann/json.hpp>
#include <utility>

#include "core/deployment_settings.hpp"
#include "core/tivaro_configuration.hpp"
#include "services/endpoint_url.hpp"

namespace tivaro {
namespace {

// Lets std::visit take a set of lambdas, one per variant case, as a single visitor.
template <class... F>
struct Overloaded : F... {
  using F::operator()...;
};
// Deduction guide so that Overloaded{...} infers its bases from the lambdas.
template <class... F>
Overloaded(F...) -> Overloaded<F...>;

// The platform's serialiser rejects numbers JSON cannot write; nlohmann would write them as null.
bool holdsOnlyFiniteNumbers(const platform::Json& value) {
  if (value.is_number_float()) return std::isfinite(value.get<double>());
  // Objects and arrays recurse into each element (for an object, each value), so one infinite
  // number deep inside, as in [1, [inf]], refuses the whole body.
  if (value.is_structured()) {
    for (const auto& element : value) {
      if (!holdsOnlyFiniteNumbers(element)) return false;
    }
  }
  return true;
}

std::optional<std::string> serialised(const std::shared_ptr<const platform::Json>& body) {
  // A missing body and a body with a non-finite number both give no body, and no error is
  // reported.
  if (!body || !holdsOnlyFiniteNumbers(*body)) return std::nullopt;
  try {
    return body->dump();  // strict: invalid UTF-8 throws
  } catch (const nlohmann::json::exception&) {
    return std::nullopt;
  }
}

}  // namespace

RecipientBankEndPoints RecipientBankEndPoints::create(platform::Json body, std::string recipient) {
  return RecipientBankEndPoints(Create{std::make_shared<const platform::Json>(std::move(body)), std::move(recipient)});
}

RecipientBankEndPoints RecipientBankEndPoints::update(platform::Json body, std::string recipient, std::string id) {
  return RecipientBankEndPoints(
      Update{std::make_shared<const platform::Json>(std::move(body)), std::move(recipient), std::move(id)});
}

RecipientBankEndPoints RecipientBankEndPoints::getFields(std::string country, std::string currency,
                                                         std::string method) {
  return RecipientBankEndPoints(GetFields{std::move(country), std::move(currency), std::move(method)});
}

RecipientBankEndPoints RecipientBankEndPoints::getBanks(std::string country, std::string bankName) {
  return RecipientBankEndPoints(GetBanks{std::move(country), std::move(bankName)});
}

std::optional<std::string> RecipientBankEndPoints::url(TivaroEnvironment environment) const {
  const auto configuration = TivaroConfiguration::shared().snapshot();
  // The base URL depends on the environment and on the snapshot's isKnownCustomer flag, read again
  // at each call.
  EndpointURL url(deploymentSettings()->apiBaseURL(environment, configuration->isKnownCustomer));
  std::visit(Overloaded{
                 [&](const Create& c) { url.path("/v1/recipients/").segment(c.recipient).path("/accounts"); },
                 [&](const Update& u) {
                   // Fixed text goes in with path and caller-supplied ids with segment; for
                   // example, recipient "r1" and id "a9" give /v1/recipients/r1/accounts/a9.
                   url.path("/v1/recipients/").segment(u.recipient).path("/accounts/").segment(u.id);
                 },
                 [&](const GetFields& f) {
                   // Country, currency and method go in with query; the recipient type is always
                   // PERSON.
                   url.path("/v1/recipient-account-fields")
                       .query("dstCountryIso3Code", std::string_view(f.country))
                       .query("dstCurrencyIso3Code", std::string_view(f.currency))
                       .query("transferMethod", std::string_view(f.method))
                       .query("recipientType", std::string_view("PERSON"));
                 },
                 [&](const GetBanks& b) {
                   // Only the typed bank name goes through textQuery; country "MEX" and name
                   // "banco de" give /v1/banks?countryIso3Code=MEX&bankName= followed by the
                   // encoded name.
                   url.path("/v1/banks")
                       .query("countryIso3Code", std::string_view(b.country))
                       .textQuery("bankName", b.bankName);
                 },
             },
             case_);
  // build gives no URL when any part was refused, and request passes this on as an empty url.
  return url.build();
}

std::optional<std::string> RecipientBankEndPoints::body() const {
  if (const auto* c = std::get_if<Create>(&case_)) return serialised(c->body);
  if (const auto* u = std::get_if<Update>(&case_)) return serialised(u->body);
  return std::nullopt;
}

HTTPMethod RecipientBankEndPoints::method() const {
  return std::visit(Overloaded{
                        [](const Create&) { return HTTPMethod::POST; },
                        [](const Update&) { return HTTPMethod::PUT; },
                        [](const GetFields&) { return HTTPMethod::GET; },
                        [](const GetBanks&) { return HTTPMethod::GET; },
                    },
                    case_);
}

RecipientBankEndPoints::Request RecipientBankEndPoints::request(TivaroEnvironment environment) const {
  const auto configuration = TivaroConfiguration::shared().snapshot();
  // The configuration is read again here and again inside url, so the token, language and host are
  // current for each request. The language is es-MX when the configuration is Spanish and en-US
  // otherwise.
  return Request{
      .url = url(environment),
      .headers =
          HeaderMap{
              {"Authorization", "Bearer " + configuration->token},
              {"ACCEPT-LANGUAGE", configuration->isSpanish ? "es-MX" : "en-US"},
              {"Content-Type", "application/json"},
          },
      .body = body(),
      .method = method(),
  };
}

APIPublisher<std::vector<OptionsSet>> requestOptions(Requestable& service,
                                                     const RecipientBankEndPoints::Request& request) {
  // An empty URL becomes an immediately failing publisher, so the service is never called.
  if (!request.url) return APIPublisher<std::vector<OptionsSet>>::fail(APIFailure::invalidURL());
  return service.request<std::vector<OptionsSet>>(*request.url, request.method, request.headers, request.body);
}

}  // namespace tivaro
