#pragma once
// The transfer side of the platform (the transfer field schema, one transfer, the sender's list,
// cancellation) and the one call that does not go to the platform: a new transfer is handed to
// the host application, which submits it and answers with the transfer's id or an error.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "model/get_recipient_fields.hpp"
#include "model/transfer.hpp"
#include "model/transfers.hpp"
#include "platform/async/result.hpp"
#include "services/base_repository.hpp"
#include "tivaro/tivaro.hpp"

namespace tivaro {

// Hands a transfer request to the host and reports the host's answer: the new transfer's id, or
// the failure built from the host's code and message. Main thread.
using TransferSubmitter = std::function<void(std::shared_ptr<Tivaro::TransferRequest> request,
                                             std::function<void(platform::Result<std::string, APIFailure>)> done)>;

// The entry class registers its bridge to the host's delegate when the shared instance comes to
// life; the repository cannot include the entry class, which sits above it. Main thread.
void registerSharedTransferSubmitter(TransferSubmitter submitter);

// Forwards to the registered bridge at call time; before one is registered nobody could answer,
// so the submission fails at once with the generic API error.
TransferSubmitter submitThroughSharedEntry();

class TransferRepositoryProtocol : public BaseRepository {
 public:
  // GET /v1/transfer-fields?dstCountryIso3Code=&dstCurrencyIso3Code=&transferMethod=&recipientType=PERSON
  virtual APIPublisher<GetRecipientFields> fetchTransferFields(std::string_view country, std::string_view currency,
                                                               std::string_view method) = 0;
  // POST /v1/transfers/{transferId}/cancel with {"cancellationReason": "NO_RCV_LOC", "senderId"}
  virtual APIPublisher<std::shared_ptr<Transfer>> cancelTransfer(std::string_view transferId,
                                                                 std::string_view senderId) = 0;
  // GET /v1/transfers/{transferId}
  virtual APIPublisher<std::shared_ptr<Transfer>> fetchTransfer(std::string_view transferId) = 0;
  // GET /v1/transfers
  virtual APIPublisher<std::shared_ptr<Transfers>> fetchTransfers() = 0;
  // Asks the host at once, inside the call, whether or not anybody subscribes; the host's one
  // answer is kept and given to every subscriber, also to one that comes later. Main thread.
  virtual APIPublisher<std::string> createTransfer(std::shared_ptr<Tivaro::TransferRequest> request) = 0;
};

class TransferRepository final : public TransferRepositoryProtocol {
 public:
  explicit TransferRepository(std::shared_ptr<Requestable> service,
                              TransferSubmitter submit = submitThroughSharedEntry());

  std::shared_ptr<Requestable> service() const override { return service_; }

  APIPublisher<GetRecipientFields> fetchTransferFields(std::string_view country, std::string_view currency,
                                                       std::string_view method) override;
  APIPublisher<std::shared_ptr<Transfer>> cancelTransfer(std::string_view transferId,
                                                         std::string_view senderId) override;
  APIPublisher<std::shared_ptr<Transfer>> fetchTransfer(std::string_view transferId) override;
  APIPublisher<std::shared_ptr<Transfers>> fetchTransfers() override;
  APIPublisher<std::string> createTransfer(std::shared_ptr<Tivaro::TransferRequest> request) override;

 private:
  std::shared_ptr<Requestable> service_;
  TransferSubmitter submit_;
};

constexpr std::string_view injectionName(const TransferRepositoryProtocol*) { return "TransferRepositoryProtocol"; }

}  // namespace tivaro
