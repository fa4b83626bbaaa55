#pragma once
// The sender as the platform knows it: the answer of the sender-details request, and the sender
// block of a transfer.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/additional_field.hpp"
#include "platform/data/json.hpp"

namespace tivaro {

struct SenderDetails {
  static constexpr bool isLoggableModel = true;

  // How the sender's transfers are paid for: prefunded by the customer, or from the sender's own
  // saved cards (the flow then asks for a card).
  enum class CustomerFundingSource { prefunding, account };

  std::optional<std::string> requestId;
  std::vector<AdditionalField> fields;  // address and phone ("ADDRESS_LINE_1", "PHONE_NUMBER"...)
  std::string senderId;
  std::string senderType;
  std::optional<std::string> firstName;
  std::optional<std::string> lastName;
  std::optional<std::string> companyName;
  std::optional<std::string> kycStatus;  // as received
  std::optional<std::string> customerId;
  std::optional<std::string> customerName;
  std::optional<CustomerFundingSource> customerFundingSource;

  static platform::JsonResult<SenderDetails> decode(const platform::JsonReader& reader);
  void encode(platform::JsonWriter& writer) const;

  // First name, one blank, last name; absent names are empty (so " " without both).
  std::string fullName() const;
  // "<line 1>\n<city>, <state>\n<zip>"; absent without an "ADDRESS_LINE_1" field, while a missing
  // city, state or zip is empty.
  std::optional<std::string> addressText() const;
  // The "PHONE_NUMBER" field's value text ("+52 555" for a phone number), absent without one.
  std::optional<std::string> phoneNumber() const;
};

constexpr auto jsonEnumCases(SenderDetails::CustomerFundingSource) {
  using C = platform::JsonEnumCase<SenderDetails::CustomerFundingSource>;
  return std::array{C{"PREFUNDING", SenderDetails::CustomerFundingSource::prefunding},
                    C{"ACCOUNTFUNDING", SenderDetails::CustomerFundingSource::account}};
}

// "PREFUNDING" or "ACCOUNTFUNDING".
std::string_view rawValue(SenderDetails::CustomerFundingSource source);

}  // namespace tivaro
