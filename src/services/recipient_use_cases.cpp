/*
 * Wraps each recipients call in its own use case that holds a RecipientRepositoryProtocol. Most
 * execute() methods pass their arguments on and return the repository's publisher unchanged, so
 * failures reach the caller exactly as the repository reports them. Three reshape a successful
 * result through map(): the list use case keeps only the recipients, the two field-schema use
 * cases turn each field set into its displayed form, and the wallet-provider use case reads the
 * providers out of one fixed account-field schema.
 */
#include "services/recipient_use_cases.hpp"

#include <utility>

namespace tivaro {

namespace {

// Keeps the order and count of the schema's field sets, with each replaced by its
// displayedFieldSet(); an empty schema gives an empty list. The reserve spares reallocations while
// the sets are copied.
std::vector<FieldSets> displayedFieldSets(const GetRecipientFields& schema) {
  std::vector<FieldSets> sets;
  sets.reserve(schema.fieldSets.size());
  for (const auto& set : schema.fieldSets) sets.push_back(set.displayedFieldSet());
  return sets;
}

}  // namespace

FetchRecipientListUseCase::FetchRecipientListUseCase(std::shared_ptr<RecipientRepositoryProtocol> repository)
    : repository_(std::move(repository)) {}

APIPublisher<std::vector<RecipientData>> FetchRecipientListUseCase::execute() {
  // The DTO is taken by value so its recipients can be moved out rather than copied.
  return repository_->fetchRecipientList().map([](RecipientListDTO list) { return std::move(list.recipients); });
}

FetchRecipientFieldsUseCase::FetchRecipientFieldsUseCase(std::shared_ptr<RecipientRepositoryProtocol> repository)
    : repository_(std::move(repository)) {}

APIPublisher<std::vector<FieldSets>> FetchRecipientFieldsUseCase::execute(std::string_view country,
                                                                          std::string_view currency,
                                                                          std::string_view method) {
  // Both field-schema use cases share displayedFieldSets, so recipient forms and account forms get
  // the same shape.
  return repository_->fetchRecipientFields(country, currency, method).map(displayedFieldSets);
}

FetchRecipientAccountFieldsUseCase::FetchRecipientAccountFieldsUseCase(
    std::shared_ptr<RecipientRepositoryProtocol> repository)
    : repository_(std::move(repository)) {}

APIPublisher<std::vector<FieldSets>> FetchRecipientAccountFieldsUseCase::execute(std::string_view country,
                                                                                 std::string_view currency,
                                                                                 std::string_view method) {
  return repository_->fetchRecipientAccountFields(country, currency, method).map(displayedFieldSets);
}

FetchMobileWalletProvidersUseCase::FetchMobileWalletProvidersUseCase(
    std::shared_ptr<RecipientRepositoryProtocol> repository)
    : repository_(std::move(repository)) {}

APIPublisher<std::vector<MobileWalletProvider>> FetchMobileWalletProvidersUseCase::execute() {
  // Callers pass nothing: the schema is always requested for philippines, philippinePeso and
  // mobileWallet, and mobileWalletProviders() picks the providers out of it.
  return repository_->fetchRecipientAccountFields(philippines, philippinePeso, mobileWallet)
      .map([](const GetRecipientFields& schema) { return mobileWalletProviders(schema); });
}

CreateRecipientUseCase::CreateRecipientUseCase(std::shared_ptr<RecipientRepositoryProtocol> repository)
    : repository_(std::move(repository)) {}

APIPublisher<RecipientData> CreateRecipientUseCase::execute(const RecipientRequest& request) {
  // No reshaping: the created recipient is returned as the repository decodes it.
  return repository_->createRecipient(request);
}

UpdateRecipientUseCase::UpdateRecipientUseCase(std::shared_ptr<RecipientRepositoryProtocol> repository)
    : repository_(std::move(repository)) {}

APIPublisher<RecipientData> UpdateRecipientUseCase::execute(std::string_view recipientId,
                                                            const RecipientRequest& request) {
  return repository_->updateRecipient(recipientId, request);
}

DeleteRecipientUseCase::DeleteRecipientUseCase(std::shared_ptr<RecipientRepositoryProtocol> repository)
    : repository_(std::move(repository)) {}

APIPublisher<Nothing> DeleteRecipientUseCase::execute(std::string_view recipientId) {
  return repository_->deleteRecipient(recipientId);
}

CreateRecipientAccountUseCase::CreateRecipientAccountUseCase(std::shared_ptr<RecipientRepositoryProtocol> repository)
    : repository_(std::move(repository)) {}

// The overload is chosen by the request type: a card request goes to createRecipientCardAccount,
// and a bank-style one (next overload) goes to createRecipientAccount. Both POST to the same
// accounts URL.
APIPublisher<RecipientAccount> CreateRecipientAccountUseCase::execute(std::string_view recipientId,
                                                                      const RecipientCardAccountRequest& request) {
  return repository_->createRecipientCardAccount(recipientId, request);
}

APIPublisher<RecipientAccount> CreateRecipientAccountUseCase::execute(std::string_view recipientId,
                                                                      const RecipientAccountRequest& request) {
  return repository_->createRecipientAccount(recipientId, request);
}

UpdateRecipientAccountUseCase::UpdateRecipientAccountUseCase(std::shared_ptr<RecipientRepositoryProtocol> repository)
    : repository_(std::move(repository)) {}

APIPublisher<RecipientAccount> UpdateRecipientAccountUseCase::execute(std::string_view recipientId,
                                                                      const RecipientAccountRequest& request,
                                                                      std::string_view accountId) {
  // The arguments are passed on in the repository's order, with accountId last.
  return repository_->updateRecipientAccount(recipientId, request, accountId);
}

DeleteRecipientAccountUseCase::DeleteRecipientAccountUseCase(std::shared_ptr<RecipientRepositoryProtocol> repository)
    : repository_(std::move(repository)) {}

APIPublisher<Nothing> DeleteRecipientAccountUseCase::execute(std::string_view recipientId,
                                                             std::string_view accountId) {
  // Targets only the account's URL, whereas DeleteRecipientUseCase targets the recipient's URL.
  return repository_->deleteRecipientAccount(recipientId, accountId);
}

}  // namespace tivaro
