/*
 * Implements the sender use cases, each holding its repository by shared pointer and building a
 * fresh publisher on every execute(). Every execute() forwards one repository call. Only the card
 * list changes the value, taking the accounts out of the DTO, and only the card session goes to
 * CardRepository instead of the sender repository.
 */
#include "services/sender_use_cases.hpp"

#include <utility>

namespace tivaro {

FetchSenderDetailsUseCase::FetchSenderDetailsUseCase(std::shared_ptr<SenderRepositoryProtocol> repository)
    : repository_(std::move(repository)) {}

APIPublisher<SenderDetails> FetchSenderDetailsUseCase::execute() { return repository_->fetchSenderDetails(); }

FetchSenderTermsStatusUseCase::FetchSenderTermsStatusUseCase(std::shared_ptr<SenderRepositoryProtocol> repository)
    : repository_(std::move(repository)) {}

APIPublisher<SenderTermsStatus> FetchSenderTermsStatusUseCase::execute() {
  return repository_->fetchSenderTermsStatus();
}

SetSenderTermsUseCase::SetSenderTermsUseCase(std::shared_ptr<SenderRepositoryProtocol> repository)
    : repository_(std::move(repository)) {}

APIPublisher<AcceptedSenderTerms> SetSenderTermsUseCase::execute() { return repository_->setSenderTerms(); }

FetchCardListUseCase::FetchCardListUseCase(std::shared_ptr<SenderRepositoryProtocol> repository)
    : repository_(std::move(repository)) {}

APIPublisher<std::vector<SenderAccount>> FetchCardListUseCase::execute() {
  // Only the value is mapped, so a failure passes on unchanged; the accounts are moved out of the
  // DTO, which is not used afterward.
  return repository_->fetchSenderAccounts().map([](SenderAccountsDTO list) { return std::move(list.accounts); });
}

CreateSederAccountUseCase::CreateSederAccountUseCase(std::shared_ptr<SenderRepositoryProtocol> repository)
    : repository_(std::move(repository)) {}

// The request goes by reference straight to the repository; nothing here checks it.
APIPublisher<SenderAccount> CreateSederAccountUseCase::execute(const SenderCardAccountRequest& request) {
  return repository_->createSenderAccount(request);
}

DeleteCardUseCase::DeleteCardUseCase(std::shared_ptr<SenderRepositoryProtocol> repository)
    : repository_(std::move(repository)) {}

APIPublisher<Nothing> DeleteCardUseCase::execute(std::string_view accountId) {
  return repository_->deleteSenderAccount(accountId);
}

CreateCardSessionUseCase::CreateCardSessionUseCase(std::shared_ptr<CardRepository> repository)
    : repository_(std::move(repository)) {}

APIPublisher<CardCreatedSession> CreateCardSessionUseCase::execute(const CreateCardSessionRequest& request) {
  return repository_->createCardSession(request);
}

}  // namespace tivaro
