/*
 * Serves the transfer area of the platform by building each endpoint URL on the API base and
 * sending it through the injected service with the default headers, decoded into the named model
 * type. Creating a transfer is different: it never touches the service and goes through the
 * submitter given at construction. By default that submitter reads a process-wide slot at each
 * call, and registerSharedTransferSubmitter fills that slot.
 */
#include "services/transfer_repository.hpp"

#include <utility>

#include "model/cancel_transfer_request.hpp"
#include "platform/async/future.hpp"
#include "services/api_base_url.hpp"

namespace tivaro {
namespace {

// Shared by fetch and cancel: transferId "T1" gives base + "/v1/transfers/T1", and cancel then
// appends "/cancel".
EndpointURL transferURL(std::string_view transferId) {
  EndpointURL url(apiBaseURL());
  url.path("/v1/transfers/").segment(transferId);
  return url;
}

// Holds an empty std::function until a bridge is registered, and each registration replaces the
// previous bridge.
TransferSubmitter& sharedSubmitter() {
  // Never destroyed: late main-queue tasks may still submit during shutdown.
  static auto* const submitter = new TransferSubmitter();
  return *submitter;
}

}  // namespace

void registerSharedTransferSubmitter(TransferSubmitter submitter) { sharedSubmitter() = std::move(submitter); }

// The returned lambda captures nothing and reads the slot when it runs. A repository built before
// registration therefore still reaches a bridge registered later.
TransferSubmitter submitThroughSharedEntry() {
  return [](std::shared_ptr<Tivaro::TransferRequest> request,
            std::function<void(platform::Result<std::string, APIFailure>)> done) {
    if (const auto& submit = sharedSubmitter()) {
      submit(std::move(request), std::move(done));
    } else if (done) {
      // With no bridge, the caller gets the generic failure at once. If `done` is also empty,
      // nothing is reported.
      done(APIFailure::genericAPIError());
    }
  };
}

TransferRepository::TransferRepository(std::shared_ptr<Requestable> service, TransferSubmitter submit)
    : service_(std::move(service)), submit_(std::move(submit)) {}

APIPublisher<GetRecipientFields> TransferRepository::fetchTransferFields(std::string_view country,
                                                                         std::string_view currency,
                                                                         std::string_view method) {
  EndpointURL url(apiBaseURL());
  url.path("/v1/transfer-fields")
      .query("dstCountryIso3Code", country)
      .query("dstCurrencyIso3Code", currency)
      .query("transferMethod", method)
      .query("recipientType", "PERSON");
  return requestEndpoint<GetRecipientFields>(*service_, url, HTTPMethod::GET, defaultHeaders());
}

APIPublisher<std::shared_ptr<Transfer>> TransferRepository::cancelTransfer(std::string_view transferId,
                                                                           std::string_view senderId) {
  auto url = transferURL(transferId);
  url.path("/cancel");
  // The cancellation reason is always this one literal. Only the sender id varies with the caller.
  const CancelTransferRequest body{"NO_RCV_LOC", std::string(senderId)};
  return requestEndpoint<std::shared_ptr<Transfer>>(*service_, url, HTTPMethod::POST, defaultHeaders(),
                                                    encodeRequestBody(body));
}

APIPublisher<std::shared_ptr<Transfer>> TransferRepository::fetchTransfer(std::string_view transferId) {
  return requestEndpoint<std::shared_ptr<Transfer>>(*service_, transferURL(transferId), HTTPMethod::GET,
                                                    defaultHeaders());
}

APIPublisher<std::shared_ptr<Transfers>> TransferRepository::fetchTransfers() {
  return requestEndpoint<std::shared_ptr<Transfers>>(*service_, EndpointURL(apiBaseURL()).path("/v1/transfers"),
                                                     HTTPMethod::GET, defaultHeaders());
}

// The `[&]` capture of `request` is used while the Future constructor runs the body, before this
// method returns.
APIPublisher<std::string> TransferRepository::createTransfer(std::shared_ptr<Tivaro::TransferRequest> request) {
  // Eager: the host is asked now, once; its answer is replayed to every subscriber.
  platform::Future<std::string, APIFailure> submission(
      [&](platform::Promise<std::string, APIFailure> promise) {
        // Each copy of the promise settles the same future. The host's single result is what every
        // subscriber later receives.
        submit_(std::move(request), [promise](platform::Result<std::string, APIFailure> result) {
          promise(std::move(result));
        });
      });
  return submission;
}

}  // namespace tivaro
