#pragma once
// One recipient of the sender, with the recipient's delivery accounts.
#include <optional>
#include <string>
#include <vector>

#include "model/additional_field.hpp"
#include "model/recipient_account.hpp"
#include "platform/data/json.hpp"

namespace tivaro {

struct RecipientData {
  static constexpr bool isLoggableModel = true;

  std::string recipientId;
  std::optional<std::string> senderId;
  std::optional<std::string> firstName;
  std::optional<std::string> lastName;
  std::optional<std::vector<AdditionalField>> fields;  // absent and empty differ
  std::optional<std::vector<RecipientAccount>> recipientAccounts;
  std::optional<std::string> requestId;

  static platform::JsonResult<RecipientData> decode(const platform::JsonReader& reader);
  void encode(platform::JsonWriter& writer) const;

  // The text of the first "SECOND_LAST_NAME" field; none without fields, without that field, or
  // when it does not hold text.
  std::optional<std::string> secondLastName() const;

  // Without a fields list: firstName, a blank, lastName (the blank always written). With one
  // (even empty): first, then middle, last and second last each after a blank when not empty;
  // first and last fall back to firstName and lastName.
  std::string fullName() const;

  // The first "PHONE_NUMBER" field's phone number; none when that field holds text or an integer.
  std::optional<PhoneNumber> phoneNumber() const;
};

}  // namespace tivaro
