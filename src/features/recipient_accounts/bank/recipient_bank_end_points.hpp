#pragma once
// The bank-account requests of the platform API that are described here rather than in a
// repository, with a header set of their own: exactly "Authorization", "ACCEPT-LANGUAGE" and
// "Content-Type" (no "SDK-Version"). Only the bank search (`getBanks`) is sent by the module,
// from the bank search sheet; creating, updating and the field schema go through the recipient
// repository.
//
//   auto request = RecipientBankEndPoints::getBanks("MEX", "banco de").request(environment);
//   APIPublisher<std::vector<OptionsSet>> banks = requestOptions(*requestable, request);
//
// Codes and ids go into the URL only when they are plain identifiers (else the request fails with
// "Invalid URL" and nothing is sent); the bank name is text the sender typed and is
// percent-encoded, so it can neither add parameters nor break the URL.
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "core/logger.hpp"
#include "model/options_set.hpp"
#include "platform/data/json.hpp"
#include "services/http_method.hpp"
#include "services/requestable.hpp"
#include "tivaro/tivaro_environment.hpp"

namespace tivaro {

class RecipientBankEndPoints {
 public:
  // POST /v1/recipients/{recipient}/accounts with `body`.
  struct Create {
    std::shared_ptr<const platform::Json> body;
    std::string recipient;
  };
  // PUT /v1/recipients/{recipient}/accounts/{id} with `body`.
  struct Update {
    std::shared_ptr<const platform::Json> body;
    std::string recipient;
    std::string id;
  };
  // GET /v1/recipient-account-fields?dstCountryIso3Code=&dstCurrencyIso3Code=&transferMethod=&recipientType=PERSON
  struct GetFields {
    std::string country;
    std::string currency;
    std::string method;
  };
  // GET /v1/banks?countryIso3Code=&bankName=
  struct GetBanks {
    std::string country;
    std::string bankName;
  };
  using Case = std::variant<Create, Update, GetFields, GetBanks>;

  // `body`: a JSON object (text keys, any JSON values).
  static RecipientBankEndPoints create(platform::Json body, std::string recipient);
  static RecipientBankEndPoints update(platform::Json body, std::string recipient, std::string id);
  static RecipientBankEndPoints getFields(std::string country, std::string currency, std::string method);
  static RecipientBankEndPoints getBanks(std::string country, std::string bankName);

  // What one request is made of. `url` is nothing when a code or id was refused.
  struct Request {
    std::optional<std::string> url;
    HeaderMap headers;
    std::optional<std::string> body;
    HTTPMethod method = HTTPMethod::GET;
  };

  // The whole request for that environment; headers read from the configuration now.
  Request request(TivaroEnvironment environment) const;
  // The environment's API base URL (the second production host when chosen at launch), then the
  // case's path and query.
  std::optional<std::string> url(TivaroEnvironment environment) const;
  // Compact JSON for `create` and `update`; nothing for the others, and nothing (no error) when
  // the body cannot be serialised (invalid UTF-8, a number JSON cannot hold).
  std::optional<std::string> body() const;
  HTTPMethod method() const;

  const Case& value() const { return case_; }

 private:
  explicit RecipientBankEndPoints(Case value) : case_(std::move(value)) {}
  Case case_;
};

// Sends the request through the generic request operation for a list of options; a refused URL
// fails with "Invalid URL" at subscription and sends nothing.
APIPublisher<std::vector<OptionsSet>> requestOptions(Requestable& service, const RecipientBankEndPoints::Request& request);

}  // namespace tivaro
