#pragma once
// The transfer screens' way to the transfer area of the platform: the transfer field schema of a
// corridor, one transfer or the sender's list, and cancellation. Failures pass through unchanged.
// Building and handing a new transfer to the host is CreateTransferUseCase
// (create_transfer_use_case.hpp).
#include <memory>
#include <string_view>

#include "model/transfer_fields.hpp"
#include "services/transfer_repository.hpp"

namespace tivaro {

class FetchTransferFieldsUseCase {
 public:
  static constexpr std::string_view TRANSFER_FIELDS = "TRANSFER_FIELDS";
  static constexpr std::string_view CASH_PICKUP_FIELDS = "CASH_PICKUP_FIELDS";

  explicit FetchTransferFieldsUseCase(std::shared_ptr<TransferRepositoryProtocol> repository);

  // `transfer` and `cashPickup`: the first set with that id, reduced to its displayed fields
  // (absent when there is none); `allFields`: every set as received.
  APIPublisher<TransferFields> execute(std::string_view country, std::string_view currency, std::string_view method);

  const std::shared_ptr<TransferRepositoryProtocol>& repository() const { return repository_; }

 private:
  std::shared_ptr<TransferRepositoryProtocol> repository_;
};

class FetchTransferUseCase {
 public:
  explicit FetchTransferUseCase(std::shared_ptr<TransferRepositoryProtocol> repository);

  APIPublisher<std::shared_ptr<Transfer>> fetchTransfer(std::string_view transferId);
  APIPublisher<std::shared_ptr<Transfers>> fetchTransfers();

  const std::shared_ptr<TransferRepositoryProtocol>& repository() const { return repository_; }

 private:
  std::shared_ptr<TransferRepositoryProtocol> repository_;
};

class CancelTransferUseCase {
 public:
  static constexpr std::string_view TRANSFER_FIELDS = "TRANSFER_FIELDS";
  static constexpr std::string_view CASH_PICKUP_FIELDS = "CASH_PICKUP_FIELDS";

  explicit CancelTransferUseCase(std::shared_ptr<TransferRepositoryProtocol> repository);

  // Cancels for the sender id loaded into the configuration at the time of the call (empty before
  // the sender details arrive).
  APIPublisher<std::shared_ptr<Transfer>> execute(std::string_view transferId);

  const std::shared_ptr<TransferRepositoryProtocol>& repository() const { return repository_; }

 private:
  std::shared_ptr<TransferRepositoryProtocol> repository_;
};

constexpr std::string_view injectionName(const FetchTransferFieldsUseCase*) { return "FetchTransferFieldsUseCase"; }
constexpr std::string_view injectionName(const FetchTransferUseCase*) { return "FetchTransferUseCase"; }
constexpr std::string_view injectionName(const CancelTransferUseCase*) { return "CancelTransferUseCase"; }

}  // namespace tivaro
