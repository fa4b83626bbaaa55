#pragma once
// The recipient screens' way to the recipients area of the platform: one use case per operation,
// each made anew for every screen that injects it. Most forward one repository call unchanged;
// the field-schema use cases reduce every set to its displayed fields, and the wallet-provider
// use case reads the Philippine wallet schema into providers. Failures pass through unchanged.
#include <memory>
#include <string_view>
#include <vector>

#include "model/field_sets.hpp"
#include "model/mobile_wallet_provider.hpp"
#include "services/recipient_repository.hpp"

namespace tivaro {

class FetchRecipientListUseCase {
 public:
  explicit FetchRecipientListUseCase(std::shared_ptr<RecipientRepositoryProtocol> repository);

  // The answer's recipients, each with its accounts.
  APIPublisher<std::vector<RecipientData>> execute();

  const std::shared_ptr<RecipientRepositoryProtocol>& repository() const { return repository_; }

 private:
  std::shared_ptr<RecipientRepositoryProtocol> repository_;
};

class FetchRecipientFieldsUseCase {
 public:
  explicit FetchRecipientFieldsUseCase(std::shared_ptr<RecipientRepositoryProtocol> repository);

  // Every set of the recipient schema reduced to its displayed fields, in the answer's order.
  APIPublisher<std::vector<FieldSets>> execute(std::string_view country, std::string_view currency,
                                               std::string_view method);

  const std::shared_ptr<RecipientRepositoryProtocol>& repository() const { return repository_; }

 private:
  std::shared_ptr<RecipientRepositoryProtocol> repository_;
};

class FetchRecipientAccountFieldsUseCase {
 public:
  static constexpr std::string_view TRANSFER_FIELDS = "TRANSFER_FIELDS";
  static constexpr std::string_view CASH_PICKUP_FIELDS = "CASH_PICKUP_FIELDS";

  explicit FetchRecipientAccountFieldsUseCase(std::shared_ptr<RecipientRepositoryProtocol> repository);

  // Every set of the account schema reduced to its displayed fields, in the answer's order.
  APIPublisher<std::vector<FieldSets>> execute(std::string_view country, std::string_view currency,
                                               std::string_view method);

  const std::shared_ptr<RecipientRepositoryProtocol>& repository() const { return repository_; }

 private:
  std::shared_ptr<RecipientRepositoryProtocol> repository_;
};

class FetchMobileWalletProvidersUseCase {
 public:
  // The wallet providers are those of the Philippine wallet schema, whatever the destination.
  static constexpr std::string_view philippines = "PHL";
  static constexpr std::string_view philippinePeso = "PHP";
  static constexpr std::string_view mobileWallet = "MOBILE_WALLET";

  explicit FetchMobileWalletProvidersUseCase(std::shared_ptr<RecipientRepositoryProtocol> repository);

  // One provider per option of the schema's first "MOBILE_WALLET_PROVIDER" field (over all sets,
  // unfiltered), named by its brand (empty for a code without one); no such field or no options
  // give an empty list, not a failure.
  APIPublisher<std::vector<MobileWalletProvider>> execute();

  const std::shared_ptr<RecipientRepositoryProtocol>& repository() const { return repository_; }

 private:
  std::shared_ptr<RecipientRepositoryProtocol> repository_;
};

class CreateRecipientUseCase {
 public:
  explicit CreateRecipientUseCase(std::shared_ptr<RecipientRepositoryProtocol> repository);

  APIPublisher<RecipientData> execute(const RecipientRequest& request);

  const std::shared_ptr<RecipientRepositoryProtocol>& repository() const { return repository_; }

 private:
  std::shared_ptr<RecipientRepositoryProtocol> repository_;
};

class UpdateRecipientUseCase {
 public:
  explicit UpdateRecipientUseCase(std::shared_ptr<RecipientRepositoryProtocol> repository);

  APIPublisher<RecipientData> execute(std::string_view recipientId, const RecipientRequest& request);

  const std::shared_ptr<RecipientRepositoryProtocol>& repository() const { return repository_; }

 private:
  std::shared_ptr<RecipientRepositoryProtocol> repository_;
};

class DeleteRecipientUseCase {
 public:
  explicit DeleteRecipientUseCase(std::shared_ptr<RecipientRepositoryProtocol> repository);

  APIPublisher<Nothing> execute(std::string_view recipientId);

  const std::shared_ptr<RecipientRepositoryProtocol>& repository() const { return repository_; }

 private:
  std::shared_ptr<RecipientRepositoryProtocol> repository_;
};

class CreateRecipientAccountUseCase {
 public:
  explicit CreateRecipientAccountUseCase(std::shared_ptr<RecipientRepositoryProtocol> repository);

  // A push-to-card account.
  APIPublisher<RecipientAccount> execute(std::string_view recipientId, const RecipientCardAccountRequest& request);
  // A bank or mobile-wallet account.
  APIPublisher<RecipientAccount> execute(std::string_view recipientId, const RecipientAccountRequest& request);

  const std::shared_ptr<RecipientRepositoryProtocol>& repository() const { return repository_; }

 private:
  std::shared_ptr<RecipientRepositoryProtocol> repository_;
};

class UpdateRecipientAccountUseCase {
 public:
  explicit UpdateRecipientAccountUseCase(std::shared_ptr<RecipientRepositoryProtocol> repository);

  APIPublisher<RecipientAccount> execute(std::string_view recipientId, const RecipientAccountRequest& request,
                                         std::string_view accountId);

  const std::shared_ptr<RecipientRepositoryProtocol>& repository() const { return repository_; }

 private:
  std::shared_ptr<RecipientRepositoryProtocol> repository_;
};

class DeleteRecipientAccountUseCase {
 public:
  explicit DeleteRecipientAccountUseCase(std::shared_ptr<RecipientRepositoryProtocol> repository);

  APIPublisher<Nothing> execute(std::string_view recipientId, std::string_view accountId);

  const std::shared_ptr<RecipientRepositoryProtocol>& repository() const { return repository_; }

 private:
  std::shared_ptr<RecipientRepositoryProtocol> repository_;
};

constexpr std::string_view injectionName(const FetchRecipientListUseCase*) { return "FetchRecipientListUseCase"; }
constexpr std::string_view injectionName(const FetchRecipientFieldsUseCase*) { return "FetchRecipientFieldsUseCase"; }
constexpr std::string_view injectionName(const FetchRecipientAccountFieldsUseCase*) {
  return "FetchRecipientAccountFieldsUseCase";
}
constexpr std::string_view injectionName(const FetchMobileWalletProvidersUseCase*) {
  return "FetchMobileWalletProvidersUseCase";
}
constexpr std::string_view injectionName(const CreateRecipientUseCase*) { return "CreateRecipientUseCase"; }
constexpr std::string_view injectionName(const UpdateRecipientUseCase*) { return "UpdateRecipientUseCase"; }
constexpr std::string_view injectionName(const DeleteRecipientUseCase*) { return "DeleteRecipientUseCase"; }
constexpr std::string_view injectionName(const CreateRecipientAccountUseCase*) {
  return "CreateRecipientAccountUseCase";
}
constexpr std::string_view injectionName(const UpdateRecipientAccountUseCase*) {
  return "UpdateRecipientAccountUseCase";
}
constexpr std::string_view injectionName(const DeleteRecipientAccountUseCase*) {
  return "DeleteRecipientAccountUseCase";
}

}  // namespace tivaro
