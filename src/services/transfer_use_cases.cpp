/*
 * Adapts TransferRepositoryProtocol for the screens. The field fetch reshapes the returned schema
 * into TransferFields, the transfer fetches pass through untouched, and cancellation adds the
 * sender id taken from the shared configuration. Errors from the repository reach subscribers as
 * they are.
 */
#include "services/transfer_use_cases.hpp"

#include <optional>
#include <string>
#include <utility>

#include "core/tivaro_configuration.hpp"

namespace tivaro {

namespace {

// Searches in order and stops at the first id match: for ids [A, TRANSFER_FIELDS, TRANSFER_FIELDS]
// it reduces the second set, and with no match it gives nullopt.
std::optional<FieldSets> displayedSet(const std::vector<FieldSets>& sets, std::string_view id) {
  for (const auto& set : sets) {
    if (set.fieldSetId == id) return set.displayedFieldSet();
  }
  return std::nullopt;
}

}  // namespace

FetchTransferFieldsUseCase::FetchTransferFieldsUseCase(std::shared_ptr<TransferRepositoryProtocol> repository)
    : repository_(std::move(repository)) {}

APIPublisher<TransferFields> FetchTransferFieldsUseCase::execute(std::string_view country, std::string_view currency,
                                                                 std::string_view method) {
  return repository_->fetchTransferFields(country, currency, method).map([](GetRecipientFields schema) {
    TransferFields fields;
    fields.transfer = displayedSet(schema.fieldSets, TRANSFER_FIELDS);
    fields.cashPickup = displayedSet(schema.fieldSets, CASH_PICKUP_FIELDS);
    // This move comes after both lookups, because they still read schema.fieldSets; moving it
    // first would leave them searching a moved-from vector.
    fields.allFields = std::move(schema.fieldSets);
    return fields;
  });
}

FetchTransferUseCase::FetchTransferUseCase(std::shared_ptr<TransferRepositoryProtocol> repository)
    : repository_(std::move(repository)) {}

APIPublisher<std::shared_ptr<Transfer>> FetchTransferUseCase::fetchTransfer(std::string_view transferId) {
  return repository_->fetchTransfer(transferId);
}

APIPublisher<std::shared_ptr<Transfers>> FetchTransferUseCase::fetchTransfers() {
  return repository_->fetchTransfers();
}

CancelTransferUseCase::CancelTransferUseCase(std::shared_ptr<TransferRepositoryProtocol> repository)
    : repository_(std::move(repository)) {}

APIPublisher<std::shared_ptr<Transfer>> CancelTransferUseCase::execute(std::string_view transferId) {
  // The sender id is read on every call, not when the use case is built, so a cancel made after
  // the sender details load carries the loaded id.
  return repository_->cancelTransfer(transferId, TivaroConfiguration::shared().senderId());
}

}  // namespace tivaro
