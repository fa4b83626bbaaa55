/*
 * Implements the recipients endpoints over the shared Requestable service. Each method builds its
 * URL on apiBaseURL(), picks the HTTP verb and adds defaultHeaders(); for POST and PUT it also
 * adds the request encoded by encodeRequestBody(). It then hands all of this to requestEndpoint,
 * typed by the expected response, and returns the publisher without waiting. The helpers build the
 * shared URL shapes, so a recipient's account list and each single account are always paths under
 * the same recipient URL. The repository keeps no state besides the service.
 */
#include "services/recipient_repository.hpp"

#include <utility>

#include "services/api_base_url.hpp"

namespace tivaro {
namespace {

// The schema query shared by the recipient and account field schemas: every key always written,
// the recipient type always a person.
EndpointURL schemaURL(std::string_view path, std::string_view country, std::string_view currency,
                      std::string_view method) {
  // The four query pairs are added in this order, with recipientType fixed to PERSON; the
  // recipient and account field-schema requests differ only in `path`.
  EndpointURL url(apiBaseURL());
  url.path(path)
      .query("dstCountryIso3Code", country)
      .query("dstCurrencyIso3Code", currency)
      .query("transferMethod", method)
      .query("recipientType", std::string_view("PERSON"));
  return url;
}

EndpointURL recipientURL(std::string_view recipientId) {
  EndpointURL url(apiBaseURL());
  // The fixed path is added with path() and the caller's id with segment(), which keeps the id
  // apart from the fixed path text.
  url.path("/v1/recipients/").segment(recipientId);
  return url;
}

EndpointURL accountsURL(std::string_view recipientId) {
  // Builds on recipientURL, so "r1" gives that recipient's URL followed by /accounts.
  auto url = recipientURL(recipientId);
  url.path("/accounts");
  return url;
}

EndpointURL accountURL(std::string_view recipientId, std::string_view accountId) {
  auto url = recipientURL(recipientId);
  // The account id is added as its own segment after /accounts/.
  url.path("/accounts/").segment(accountId);
  return url;
}

}  // namespace

RecipientRepository::RecipientRepository(std::shared_ptr<Requestable> service) : service_(std::move(service)) {}

APIPublisher<RecipientListDTO> RecipientRepository::fetchRecipientList() {
  return requestEndpoint<RecipientListDTO>(*service_, EndpointURL(apiBaseURL()).path("/v1/recipients-with-accounts"),
                                           HTTPMethod::GET, defaultHeaders());
}

APIPublisher<GetRecipientFields> RecipientRepository::fetchRecipientFields(std::string_view country,
                                                                           std::string_view currency,
                                                                           std::string_view method) {
  return requestEndpoint<GetRecipientFields>(*service_, schemaURL("/v1/recipient-fields", country, currency, method),
                                             HTTPMethod::GET, defaultHeaders());
}

APIPublisher<GetRecipientFields> RecipientRepository::fetchRecipientAccountFields(std::string_view country,
                                                                                  std::string_view currency,
                                                                                  std::string_view method) {
  return requestEndpoint<GetRecipientFields>(
      *service_, schemaURL("/v1/recipient-account-fields", country, currency, method), HTTPMethod::GET,
      defaultHeaders());
}

APIPublisher<RecipientData> RecipientRepository::createRecipient(const RecipientRequest& request) {
  // POSTs the encoded RecipientRequest and decodes the response as the created RecipientData.
  return requestEndpoint<RecipientData>(*service_, EndpointURL(apiBaseURL()).path("/v1/recipients"), HTTPMethod::POST,
                                        defaultHeaders(), encodeRequestBody(request));
}

APIPublisher<RecipientAccount> RecipientRepository::createRecipientCardAccount(
    std::string_view recipientId, const RecipientCardAccountRequest& request) {
  // Card and bank-style accounts are POSTed to the same accounts URL; only the type of the encoded
  // body tells them apart.
  return requestEndpoint<RecipientAccount>(*service_, accountsURL(recipientId), HTTPMethod::POST, defaultHeaders(),
                                           encodeRequestBody(request));
}

APIPublisher<RecipientAccount> RecipientRepository::createRecipientAccount(std::string_view recipientId,
                                                                          const RecipientAccountRequest& request) {
  return requestEndpoint<RecipientAccount>(*service_, accountsURL(recipientId), HTTPMethod::POST, defaultHeaders(),
                                           encodeRequestBody(request));
}

APIPublisher<RecipientData> RecipientRepository::updateRecipient(std::string_view recipientId,
                                                                 const RecipientRequest& request) {
  // PUTs the encoded request to the recipient's own URL and decodes the answer as RecipientData.
  return requestEndpoint<RecipientData>(*service_, recipientURL(recipientId), HTTPMethod::PUT, defaultHeaders(),
                                        encodeRequestBody(request));
}

APIPublisher<RecipientAccount> RecipientRepository::updateRecipientAccount(std::string_view recipientId,
                                                                          const RecipientAccountRequest& request,
                                                                          std::string_view accountId) {
  return requestEndpoint<RecipientAccount>(*service_, accountURL(recipientId, accountId), HTTPMethod::PUT,
                                           defaultHeaders(), encodeRequestBody(request));
}

APIPublisher<Nothing> RecipientRepository::deleteRecipient(std::string_view recipientId) {
  // DELETE sends no body and decodes into Nothing, so callers learn only whether it succeeded or
  // failed.
  return requestEndpoint<Nothing>(*service_, recipientURL(recipientId), HTTPMethod::DELETE, defaultHeaders());
}

APIPublisher<Nothing> RecipientRepository::deleteRecipientAccount(std::string_view recipientId,
                                                                  std::string_view accountId) {
  return requestEndpoint<Nothing>(*service_, accountURL(recipientId, accountId), HTTPMethod::DELETE,
                                  defaultHeaders());
}

}  // namespace tivaro
