#pragma once
// The sender's side of the platform as the screens reach it: the authenticated sender, the
// policies, the funding cards and the opening of a card-onboarding session. Each use case forwards
// one repository call (the card list is flattened to its accounts); failures pass through
// unchanged. The session's status polling is PollCardSessionUseCase (card_session_poller.hpp).
#include <memory>
#include <string_view>
#include <vector>

#include "services/card_repository.hpp"
#include "services/sender_repository.hpp"

namespace tivaro {

class FetchSenderDetailsUseCase {
 public:
  explicit FetchSenderDetailsUseCase(std::shared_ptr<SenderRepositoryProtocol> repository);

  APIPublisher<SenderDetails> execute();

  const std::shared_ptr<SenderRepositoryProtocol>& repository() const { return repository_; }

 private:
  std::shared_ptr<SenderRepositoryProtocol> repository_;
};

class FetchSenderTermsStatusUseCase {
 public:
  explicit FetchSenderTermsStatusUseCase(std::shared_ptr<SenderRepositoryProtocol> repository);

  APIPublisher<SenderTermsStatus> execute();

  const std::shared_ptr<SenderRepositoryProtocol>& repository() const { return repository_; }

 private:
  std::shared_ptr<SenderRepositoryProtocol> repository_;
};

class SetSenderTermsUseCase {
 public:
  explicit SetSenderTermsUseCase(std::shared_ptr<SenderRepositoryProtocol> repository);

  APIPublisher<AcceptedSenderTerms> execute();

  const std::shared_ptr<SenderRepositoryProtocol>& repository() const { return repository_; }

 private:
  std::shared_ptr<SenderRepositoryProtocol> repository_;
};

class FetchCardListUseCase {
 public:
  explicit FetchCardListUseCase(std::shared_ptr<SenderRepositoryProtocol> repository);

  // The loaded sender's saved cards.
  APIPublisher<std::vector<SenderAccount>> execute();

  const std::shared_ptr<SenderRepositoryProtocol>& repository() const { return repository_; }

 private:
  std::shared_ptr<SenderRepositoryProtocol> repository_;
};

// Saves a card the hosted card page captured as a funding account. The misspelt name is the one
// the screens resolve.
class CreateSederAccountUseCase {
 public:
  explicit CreateSederAccountUseCase(std::shared_ptr<SenderRepositoryProtocol> repository);

  APIPublisher<SenderAccount> execute(const SenderCardAccountRequest& request);

  const std::shared_ptr<SenderRepositoryProtocol>& repository() const { return repository_; }

 private:
  std::shared_ptr<SenderRepositoryProtocol> repository_;
};

class DeleteCardUseCase {
 public:
  explicit DeleteCardUseCase(std::shared_ptr<SenderRepositoryProtocol> repository);

  APIPublisher<Nothing> execute(std::string_view accountId);

  const std::shared_ptr<SenderRepositoryProtocol>& repository() const { return repository_; }

 private:
  std::shared_ptr<SenderRepositoryProtocol> repository_;
};

class CreateCardSessionUseCase {
 public:
  explicit CreateCardSessionUseCase(std::shared_ptr<CardRepository> repository);

  APIPublisher<CardCreatedSession> execute(const CreateCardSessionRequest& request);

  const std::shared_ptr<CardRepository>& repository() const { return repository_; }

 private:
  std::shared_ptr<CardRepository> repository_;
};

constexpr std::string_view injectionName(const FetchSenderDetailsUseCase*) { return "FetchSenderDetailsUseCase"; }
constexpr std::string_view injectionName(const FetchSenderTermsStatusUseCase*) {
  return "FetchSenderTermsStatusUseCase";
}
constexpr std::string_view injectionName(const SetSenderTermsUseCase*) { return "SetSenderTermsUseCase"; }
constexpr std::string_view injectionName(const FetchCardListUseCase*) { return "FetchCardListUseCase"; }
constexpr std::string_view injectionName(const CreateSederAccountUseCase*) { return "CreateSederAccountUseCase"; }
constexpr std::string_view injectionName(const DeleteCardUseCase*) { return "DeleteCardUseCase"; }
constexpr std::string_view injectionName(const CreateCardSessionUseCase*) { return "CreateCardSessionUseCase"; }

}  // namespace tivaro
