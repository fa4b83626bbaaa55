#include "model/sender_account.hpp"

namespace tivaro {

platform::JsonResult<SenderAccount> SenderAccount::decode(const platform::JsonReader& reader) {
  SenderAccount account;
  account.requestId = reader.optional<std::string>("requestId");
  account.accountId = reader.required<std::string>("accountId");
  account.name = reader.optional<std::string>("name");
  account.accountType = reader.optional<std::string>("accountType");
  account.accountHolderId = reader.optional<std::string>("accountHolderId");
  account.currencyIso3Code = reader.optional<std::string>("currencyIso3Code");
  account.countryIso3Code = reader.optional<std::string>("countryIso3Code");
  account.fields = reader.required<std::vector<AdditionalField>>("fields");
  return reader.finish(std::move(account));
}

void SenderAccount::encode(platform::JsonWriter& writer) const {
  writer.put("requestId", requestId);
  writer.put("accountId", accountId);
  writer.put("name", name);
  writer.put("accountType", accountType);
  writer.put("accountHolderId", accountHolderId);
  writer.put("currencyIso3Code", currencyIso3Code);
  writer.put("countryIso3Code", countryIso3Code);
  writer.put("fields", fields);
}

std::string SenderAccount::cardLabel() const {
  // A brand that arrives as a number or a phone number is shown in its value text.
  const AdditionalField* brand = findField(fields, "CARD_BRAND");
  return (brand != nullptr ? brand->valueText() : std::string()) + " *" + accountNumberLastFour(fields);
}

platform::JsonResult<SenderAccountsDTO> SenderAccountsDTO::decode(const platform::JsonReader& reader) {
  SenderAccountsDTO list;
  list.requestId = reader.optional<std::string>("requestId");
  list.accounts = reader.required<std::vector<SenderAccount>>("accounts");
  return reader.finish(std::move(list));
}

}  // namespace tivaro
