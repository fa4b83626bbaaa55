/*
 * Serialises the transfer request handed to the module into JSON text, and reads single request
 * fields back from JSON. A TransferRequest always encodes its required strings and its two
 * integers, and encodes its optional members only when they hold a value. Each RequestField
 * becomes one object inside a "fields" array. toJSON builds the object through encode and hands it
 * to the platform's text writer with slashes escaped. RequestField::decode does the reverse for
 * one field: all five keys are required, and one missing or mistyped key yields no field.
 */
#include <nlohmann/json.hpp>

#include "platform/data/json.hpp"
#include "tivaro/tivaro.hpp"

namespace tivaro {

Tivaro::RequestField::RequestField(std::string id, std::string name, std::string type, std::string value,
                                   std::string displayText)
    : id_(std::move(id)),
      name_(std::move(name)),
      type_(std::move(type)),
      value_(std::move(value)),
      displayText_(std::move(displayText)) {}

// Writes the same five keys that decode requires, so anything encode writes can be read back by
// decode.
void Tivaro::RequestField::encode(nlohmann::json& to) const {
  to["id"] = id_;
  to["name"] = name_;
  to["type"] = type_;
  to["value"] = value_;
  to["displayText"] = displayText_;
}

// All five keys are read before failed() is checked, so the reader's overall state decides the
// result, not any single read.
std::optional<Tivaro::RequestField> Tivaro::RequestField::decode(const nlohmann::json& from, std::string* error) {
  const platform::JsonReader reader(from);
  auto id = reader.required<std::string>("id");
  auto name = reader.required<std::string>("name");
  auto type = reader.required<std::string>("type");
  auto value = reader.required<std::string>("value");
  auto displayText = reader.required<std::string>("displayText");
  if (reader.failed()) {
    // The error text is written only when the caller passed somewhere to put it; either way the
    // result is nullopt.
    if (error != nullptr) *error = reader.error()->message();
    return std::nullopt;
  }
  return RequestField(std::move(id), std::move(name), std::move(type), std::move(value), std::move(displayText));
}

Tivaro::TransferRequest::TransferRequest(std::string dstCountryIso3Code, std::string dstCurrencyIso3Code,
                                         std::string srcCurrencyIso3Code, std::string transferMethod,
                                         std::string quoteBy, std::int64_t amount, std::int64_t fee,
                                         std::string recipientId, std::optional<std::string> recipientAccountId,
                                         std::optional<std::vector<RequestField>> fields,
                                         std::optional<std::string> quoteHistoryId,
                                         std::optional<std::string> sourceAccountId)
    : dstCountryIso3Code_(std::move(dstCountryIso3Code)),
      dstCurrencyIso3Code_(std::move(dstCurrencyIso3Code)),
      srcCurrencyIso3Code_(std::move(srcCurrencyIso3Code)),
      transferMethod_(std::move(transferMethod)),
      quoteBy_(std::move(quoteBy)),
      amount_(amount),
      fee_(fee),
      recipientId_(std::move(recipientId)),
      recipientAccountId_(std::move(recipientAccountId)),
      fields_(std::move(fields)),
      quoteHistoryId_(std::move(quoteHistoryId)),
      sourceAccountId_(std::move(sourceAccountId)) {}

// Absent optionals are left out entirely rather than written as null. A present but empty fields
// vector still writes an empty "fields" array.
void Tivaro::TransferRequest::encode(nlohmann::json& to) const {
  to["dstCountryIso3Code"] = dstCountryIso3Code_;
  to["dstCurrencyIso3Code"] = dstCurrencyIso3Code_;
  to["srcCurrencyIso3Code"] = srcCurrencyIso3Code_;
  to["transferMethod"] = transferMethod_;
  to["quoteBy"] = quoteBy_;
  // amount and fee are written as JSON integers, unchanged.
  to["amount"] = amount_;
  to["fee"] = fee_;
  to["recipientId"] = recipientId_;
  if (recipientAccountId_) to["recipientAccountId"] = *recipientAccountId_;
  if (fields_) {
    auto list = nlohmann::json::array();
    for (const auto& field : *fields_) {
      auto object = nlohmann::json::object();
      field.encode(object);
      list.push_back(std::move(object));
    }
    to["fields"] = std::move(list);
  }
  if (quoteHistoryId_) to["quoteHistoryId"] = *quoteHistoryId_;
  if (sourceAccountId_) to["sourceAccountId"] = *sourceAccountId_;
}

// The optional result comes straight from jsonText; encode adds no failure case of its own.
std::optional<std::string> Tivaro::TransferRequest::toJSON() const {
  auto object = nlohmann::json::object();
  encode(object);
  return platform::jsonText(object, {.escapeSlashes = true});
}

}  // namespace tivaro
