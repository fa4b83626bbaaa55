/*
 * Builds each sender endpoint from the API base URL read at call time. It passes the endpoint, the
 * injected Requestable and the default headers to requestEndpoint, typed by the record each
 * operation decodes.
 */
#include "services/sender_repository.hpp"

#include <utility>

#include "core/tivaro_configuration.hpp"
#include "services/api_base_url.hpp"

namespace tivaro {
namespace {

// A GET on a fixed path, decoding the record the operation names.
template <class T>
APIPublisher<T> fetchFixed(Requestable& service, std::string_view path) {
  // Used by the two plain GETs; the other operations spell out their method and path themselves.
  return requestEndpoint<T>(service, EndpointURL(apiBaseURL()).path(path), HTTPMethod::GET, defaultHeaders());
}

}  // namespace

SenderRepository::SenderRepository(std::shared_ptr<Requestable> service) : service_(std::move(service)) {}

APIPublisher<SenderDetails> SenderRepository::fetchSenderDetails() {
  return fetchFixed<SenderDetails>(*service_, "/v1/senders/authenticated");
}

APIPublisher<SenderTermsStatus> SenderRepository::fetchSenderTermsStatus() {
  return fetchFixed<SenderTermsStatus>(*service_, "/v1/accept-policies");
}

APIPublisher<AcceptedSenderTerms> SenderRepository::setSenderTerms() {
  // A POST with no body argument: the acceptance is the call itself.
  return requestEndpoint<AcceptedSenderTerms>(*service_, EndpointURL(apiBaseURL()).path("/v1/accept-policies"),
                                              HTTPMethod::POST, defaultHeaders());
}

APIPublisher<SenderAccountsDTO> SenderRepository::fetchSenderAccounts() {
  // The id is read anew at each call, so a repository made before the sender details arrive still
  // uses the latest id.
  const auto senderId = TivaroConfiguration::shared().senderId();
  return requestEndpoint<SenderAccountsDTO>(
      *service_, EndpointURL(apiBaseURL()).path("/v1/accountHolders/").segment(senderId).path("/accounts"),
      HTTPMethod::GET, defaultHeaders());
}

APIPublisher<SenderAccount> SenderRepository::createSenderAccount(const SenderCardAccountRequest& request) {
  // The card request is encoded as the body; no other operation here sends one.
  return requestEndpoint<SenderAccount>(*service_, EndpointURL(apiBaseURL()).path("/v1/accounts"), HTTPMethod::POST,
                                        defaultHeaders(), encodeRequestBody(request));
}

APIPublisher<Nothing> SenderRepository::deleteSenderAccount(std::string_view accountId) {
  return requestEndpoint<Nothing>(*service_, EndpointURL(apiBaseURL()).path("/v1/accounts/").segment(accountId),
                                  HTTPMethod::DELETE, defaultHeaders());
}

}  // namespace tivaro
