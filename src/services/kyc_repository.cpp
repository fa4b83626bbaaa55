/*
 * Requests the verification link for one sender and maps the wire data to KycInfoFlow by moving
 * its two URLs across.
 */
#include "services/kyc_repository.hpp"

#include <utility>

#include "services/api_base_url.hpp"

namespace tivaro {

KycRepositoryImpl::KycRepositoryImpl(std::shared_ptr<Requestable> service) : service_(std::move(service)) {}

APIPublisher<KycInfoFlow> KycRepositoryImpl::fetchVerificationLink(std::string_view senderId) {
  auto headers = defaultHeaders();
  // The sender travels as a header rather than in the path or query, added to this request's copy
  // of the default headers.
  headers["senderId"] = std::string(senderId);
  return requestEndpoint<KycInfoFlowData>(*service_, EndpointURL(apiBaseURL()).path("/v1/senders/verification/link"),
                                          HTTPMethod::GET, std::move(headers))
      .map([](KycInfoFlowData data) { return KycInfoFlow{std::move(data.url), std::move(data.redirectUrl)}; });
}

}  // namespace tivaro
