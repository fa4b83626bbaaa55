/*
 * Decodes and encodes a recipient and reads name and phone parts from its optional fields list,
 * looking each part up by id. Only recipientId is required. A missing fields list and an empty one
 * lead to different results in fullName.
 */
#include "model/recipient_data.hpp"

namespace tivaro {

platform::JsonResult<RecipientData> RecipientData::decode(const platform::JsonReader& reader) {
  RecipientData recipient;
  recipient.recipientId = reader.required<std::string>("recipientId");
  recipient.senderId = reader.optional<std::string>("senderId");
  recipient.firstName = reader.optional<std::string>("firstName");
  recipient.lastName = reader.optional<std::string>("lastName");
  recipient.fields = reader.optional<std::vector<AdditionalField>>("fields");
  recipient.recipientAccounts = reader.optional<std::vector<RecipientAccount>>("recipientAccounts");
  recipient.requestId = reader.optional<std::string>("requestId");
  return reader.finish(std::move(recipient));
}

void RecipientData::encode(platform::JsonWriter& writer) const {
  writer.put("recipientId", recipientId);
  writer.put("senderId", senderId);
  writer.put("firstName", firstName);
  writer.put("lastName", lastName);
  writer.put("fields", fields);
  writer.put("recipientAccounts", recipientAccounts);
  writer.put("requestId", requestId);
}

std::optional<std::string> RecipientData::secondLastName() const {
  if (!fields) return std::nullopt;
  const AdditionalField* field = findField(*fields, "SECOND_LAST_NAME");
  // A field that holds a non-text value gives nothing here, whereas fullName uses the field's
  // valueText.
  if (field == nullptr || field->value.text() == nullptr) return std::nullopt;
  return *field->value.text();
}

std::string RecipientData::fullName() const {
  // Without a list the two parts are always joined, so two absent names give " ".
  if (!fields) return firstName.value_or("") + " " + lastName.value_or("");
  auto part = [&](std::string_view id, const std::optional<std::string>& fallback) {
    const AdditionalField* field = findField(*fields, id);
    // A present field wins over the fallback, even when its text is empty.
    return field != nullptr ? field->valueText() : fallback.value_or("");
  };
  // The first part is taken without a check. An empty first name with last name "Ruiz" gives "
  // Ruiz".
  std::string name = part("FIRST_NAME", firstName);
  for (const auto& next : {part("MIDDLE_NAME", std::nullopt), part("LAST_NAME", lastName),
                           part("SECOND_LAST_NAME", std::nullopt)}) {
    if (!next.empty()) name += " " + next;
  }
  return name;
}

std::optional<PhoneNumber> RecipientData::phoneNumber() const {
  if (!fields) return std::nullopt;
  const AdditionalField* field = findField(*fields, "PHONE_NUMBER");
  if (field == nullptr) return std::nullopt;
  // Only a field whose value variant holds a PhoneNumber counts.
  if (const auto* phone = std::get_if<PhoneNumber>(&field->value.value)) return *phone;
  return std::nullopt;
}

}  // namespace tivaro
