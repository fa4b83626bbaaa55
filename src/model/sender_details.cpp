/*
 * Decodes and encodes the sender record and builds the display texts for its name, address and
 * phone. Address and phone are looked up by field id in `fields`, and each value is taken as its
 * value text. The header's JSON enum table maps the funding source to and from its raw text.
 */
#include "model/sender_details.hpp"

namespace tivaro {
namespace {

// Returns empty text for a missing field. A missing city, state or zip then leaves its slot blank
// instead of making the whole address absent.
std::string fieldText(const std::vector<AdditionalField>& fields, std::string_view id) {
  const AdditionalField* field = findField(fields, id);
  return field != nullptr ? field->valueText() : std::string();
}

}  // namespace

platform::JsonResult<SenderDetails> SenderDetails::decode(const platform::JsonReader& reader) {
  SenderDetails details;
  details.requestId = reader.optional<std::string>("requestId");
  details.fields = reader.required<std::vector<AdditionalField>>("fields");
  details.senderId = reader.required<std::string>("senderId");
  details.senderType = reader.required<std::string>("senderType");
  details.firstName = reader.optional<std::string>("firstName");
  details.lastName = reader.optional<std::string>("lastName");
  details.companyName = reader.optional<std::string>("companyName");
  details.kycStatus = reader.optional<std::string>("kycStatus");
  details.customerId = reader.optional<std::string>("customerId");
  details.customerName = reader.optional<std::string>("customerName");
  details.customerFundingSource = reader.optional<CustomerFundingSource>("customerFundingSource");
  return reader.finish(std::move(details));
}

void SenderDetails::encode(platform::JsonWriter& writer) const {
  writer.put("requestId", requestId);
  writer.put("fields", fields);
  writer.put("senderId", senderId);
  writer.put("senderType", senderType);
  writer.put("firstName", firstName);
  writer.put("lastName", lastName);
  writer.put("companyName", companyName);
  writer.put("kycStatus", kycStatus);
  writer.put("customerId", customerId);
  writer.put("customerName", customerName);
  writer.put("customerFundingSource", customerFundingSource);
}

std::string SenderDetails::fullName() const { return firstName.value_or("") + " " + lastName.value_or(""); }

std::optional<std::string> SenderDetails::addressText() const {
  const AdditionalField* line1 = findField(fields, "ADDRESS_LINE_1");
  if (line1 == nullptr) return std::nullopt;
  return line1->valueText() + "\n" + fieldText(fields, "ADDRESS_CITY") + ", " + fieldText(fields, "ADDRESS_STATE") +
         "\n" + fieldText(fields, "ADDRESS_ZIP");
}

std::optional<std::string> SenderDetails::phoneNumber() const {
  const AdditionalField* phone = findField(fields, "PHONE_NUMBER");
  if (phone == nullptr) return std::nullopt;
  return phone->valueText();
}

// Returns an empty view when the enum value has no entry in the case table.
std::string_view rawValue(SenderDetails::CustomerFundingSource source) {
  return platform::jsonEnumText(source).value_or(std::string_view());
}

}  // namespace tivaro
