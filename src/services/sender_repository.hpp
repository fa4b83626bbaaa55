#pragma once
// The sender's area of the platform: the authenticated sender, the acceptance of the platform's
// policies, and the sender's funding accounts (saved cards).
#include <memory>
#include <string_view>

#include "model/nothing.hpp"
#include "model/sender_account.hpp"
#include "model/sender_card_account_request.hpp"
#include "model/sender_details.hpp"
#include "model/sender_terms_status.hpp"
#include "services/base_repository.hpp"

namespace tivaro {

class SenderRepositoryProtocol : public BaseRepository {
 public:
  // GET /v1/senders/authenticated
  virtual APIPublisher<SenderDetails> fetchSenderDetails() = 0;
  // GET /v1/accept-policies
  virtual APIPublisher<SenderTermsStatus> fetchSenderTermsStatus() = 0;
  // POST /v1/accept-policies, without a body
  virtual APIPublisher<AcceptedSenderTerms> setSenderTerms() = 0;
  // GET /v1/accountHolders/{sender id}/accounts, with the sender id loaded into the configuration
  // at the time of the call (empty before the sender details arrive)
  virtual APIPublisher<SenderAccountsDTO> fetchSenderAccounts() = 0;
  // POST /v1/accounts
  virtual APIPublisher<SenderAccount> createSenderAccount(const SenderCardAccountRequest& request) = 0;
  // DELETE /v1/accounts/{accountId}
  virtual APIPublisher<Nothing> deleteSenderAccount(std::string_view accountId) = 0;
};

class SenderRepository final : public SenderRepositoryProtocol {
 public:
  explicit SenderRepository(std::shared_ptr<Requestable> service);

  std::shared_ptr<Requestable> service() const override { return service_; }

  APIPublisher<SenderDetails> fetchSenderDetails() override;
  APIPublisher<SenderTermsStatus> fetchSenderTermsStatus() override;
  APIPublisher<AcceptedSenderTerms> setSenderTerms() override;
  APIPublisher<SenderAccountsDTO> fetchSenderAccounts() override;
  APIPublisher<SenderAccount> createSenderAccount(const SenderCardAccountRequest& request) override;
  APIPublisher<Nothing> deleteSenderAccount(std::string_view accountId) override;

 private:
  std::shared_ptr<Requestable> service_;
};

constexpr std::string_view injectionName(const SenderRepositoryProtocol*) { return "SenderRepositoryProtocol"; }

}  // namespace tivaro
