/*
 * Declares the recipients area as an abstract protocol over BaseRepository, plus one concrete
 * implementation. Every call returns an APIPublisher of the decoded response, so use cases depend
 * only on RecipientRepositoryProtocol and a test double can stand in for RecipientRepository. The
 * concrete class holds the Requestable service it is given and hands it out through service().
 */
#pragma once
// The recipients area of the platform: the recipient list with accounts, the recipient and
// account field schemas, creating and updating recipients and their delivery accounts, and
// deleting either.
#include <memory>
#include <string>
#include <string_view>

#include "model/get_recipient_fields.hpp"
#include "model/nothing.hpp"
#include "model/recipient_account.hpp"
#include "model/recipient_account_request.hpp"
#include "model/recipient_card_account_request.hpp"
#include "model/recipient_data.hpp"
#include "model/recipient_list_dto.hpp"
#include "model/recipient_request.hpp"
#include "services/base_repository.hpp"

namespace tivaro {

// This is a pure interface: each method maps to the one endpoint named in the comment above it and
// returns without waiting for the response.
class RecipientRepositoryProtocol : public BaseRepository {
 public:
  // GET /v1/recipients-with-accounts
  virtual APIPublisher<RecipientListDTO> fetchRecipientList() = 0;
  // GET /v1/recipient-fields?dstCountryIso3Code=&dstCurrencyIso3Code=&transferMethod=&recipientType=PERSON
  virtual APIPublisher<GetRecipientFields> fetchRecipientFields(std::string_view country, std::string_view currency,
                                                                std::string_view method) = 0;
  // GET /v1/recipient-account-fields?... (the same query)
  virtual APIPublisher<GetRecipientFields> fetchRecipientAccountFields(std::string_view country,
                                                                       std::string_view currency,
                                                                       std::string_view method) = 0;
  // POST /v1/recipients
  virtual APIPublisher<RecipientData> createRecipient(const RecipientRequest& request) = 0;
  // POST /v1/recipients/{recipientId}/accounts, with a card or with a bank-style account
  virtual APIPublisher<RecipientAccount> createRecipientCardAccount(std::string_view recipientId,
                                                                    const RecipientCardAccountRequest& request) = 0;
  // This is kept apart from the card method so that each body type has its own entry point;
  // CreateRecipientAccountUseCase chooses between the two by the type of the request.
  virtual APIPublisher<RecipientAccount> createRecipientAccount(std::string_view recipientId,
                                                                const RecipientAccountRequest& request) = 0;
  // PUT /v1/recipients/{recipientId}
  virtual APIPublisher<RecipientData> updateRecipient(std::string_view recipientId,
                                                      const RecipientRequest& request) = 0;
  // PUT /v1/recipients/{recipientId}/accounts/{accountId}
  virtual APIPublisher<RecipientAccount> updateRecipientAccount(std::string_view recipientId,
                                                                const RecipientAccountRequest& request,
                                                                std::string_view accountId) = 0;
  // DELETE /v1/recipients/{recipientId}
  virtual APIPublisher<Nothing> deleteRecipient(std::string_view recipientId) = 0;
  // DELETE /v1/recipients/{recipientId}/accounts/{accountId}
  virtual APIPublisher<Nothing> deleteRecipientAccount(std::string_view recipientId, std::string_view accountId) = 0;
};

// Sends each call through the service it holds.
class RecipientRepository final : public RecipientRepositoryProtocol {
 public:
  // Takes shared ownership of the service, and every request goes through it.
  explicit RecipientRepository(std::shared_ptr<Requestable> service);

  // Returns another shared owner of the service, as BaseRepository asks.
  std::shared_ptr<Requestable> service() const override { return service_; }

  APIPublisher<RecipientListDTO> fetchRecipientList() override;
  APIPublisher<GetRecipientFields> fetchRecipientFields(std::string_view country, std::string_view currency,
                                                        std::string_view method) override;
  APIPublisher<GetRecipientFields> fetchRecipientAccountFields(std::string_view country, std::string_view currency,
                                                               std::string_view method) override;
  APIPublisher<RecipientData> createRecipient(const RecipientRequest& request) override;
  APIPublisher<RecipientAccount> createRecipientCardAccount(std::string_view recipientId,
                                                            const RecipientCardAccountRequest& request) override;
  APIPublisher<RecipientAccount> createRecipientAccount(std::string_view recipientId,
                                                        const RecipientAccountRequest& request) override;
  APIPublisher<RecipientData> updateRecipient(std::string_view recipientId, const RecipientRequest& request) override;
  // Here accountId comes last, after the request, while deleteRecipientAccount takes it right
  // after recipientId; since both ids are string_views, swapping them still compiles.
  APIPublisher<RecipientAccount> updateRecipientAccount(std::string_view recipientId,
                                                        const RecipientAccountRequest& request,
                                                        std::string_view accountId) override;
  APIPublisher<Nothing> deleteRecipient(std::string_view recipientId) override;
  APIPublisher<Nothing> deleteRecipientAccount(std::string_view recipientId, std::string_view accountId) override;

 private:
  // Set once by the constructor and never reassigned.
  std::shared_ptr<Requestable> service_;
};

// The pointer only selects this overload and is never dereferenced, so a null pointer of the
// protocol type is enough to get the name "RecipientRepositoryProtocol".
constexpr std::string_view injectionName(const RecipientRepositoryProtocol*) { return "RecipientRepositoryProtocol"; }

}  // namespace tivaro
