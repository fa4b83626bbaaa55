#pragma once
// A money transfer as the platform reports it (one transfer, a cancelled transfer, an element of
// the transfer list), with the records nested in it and the rows the detail, status, receipt and
// share screens show.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "model/additional_field.hpp"
#include "model/dynamic_field_value.hpp"
#include "model/quote.hpp"
#include "model/recipient_account.hpp"
#include "model/sender_details.hpp"
#include "model/transfer_details.hpp"
#include "platform/data/json.hpp"

namespace tivaro {

// The recipient as recorded on a transfer.
struct RecipientDetails {
  std::vector<AdditionalField> fields;
  std::string senderId;
  std::string recipientId;
  std::string recipientType;
  std::string firstName;
  std::string lastName;

  static platform::JsonResult<RecipientDetails> decode(const platform::JsonReader& reader);
  void encode(platform::JsonWriter& writer) const;
};

// Contact block of the transfer's customer (the status screen shows it). Every key is optional.
struct Customer {
  std::optional<std::string> name;
  std::optional<std::string> addressLine1;
  std::optional<std::string> addressCity;
  std::optional<std::string> addressState;
  std::optional<std::string> addressCountry;
  std::optional<std::string> addressZipCode;
  std::optional<std::string> phoneNumber;
  std::optional<std::string> website;

  static platform::JsonResult<Customer> decode(const platform::JsonReader& reader);
  void encode(platform::JsonWriter& writer) const;
};

struct DestinationCurrency {
  std::string name;
  std::string iso3Code;
  std::string symbol;
  std::int64_t decimalPlaces = 0;
  std::string roundDirection;

  static platform::JsonResult<DestinationCurrency> decode(const platform::JsonReader& reader);
  void encode(platform::JsonWriter& writer) const;
};

// Shared between flow steps, the flow state and the screens as one std::shared_ptr<Transfer>;
// never copied, and told apart by instance (two decodings of one transfer are two transfers).
// All fields but requestId are fixed once decoded.
class Transfer {
 public:
  static constexpr bool isLoggableModel = true;

  // One extra field of a transfer ("SOURCE_OF_FUNDS", "PAYER"...).
  struct TransferAdditionalField {
    std::string type;
    std::string id;
    std::optional<std::string> name;
    std::optional<DynamicFieldValue> value;  // a missing key and null are both absent

    static platform::JsonResult<TransferAdditionalField> decode(const platform::JsonReader& reader);
    void encode(platform::JsonWriter& writer) const;
  };

  // Set by the request core from the response; never read from nor written to JSON.
  std::optional<std::string> requestId;
  std::string transferId;
  std::optional<std::string> confirmationNumber;
  std::optional<std::string> createdAt;      // "yyyy-MM-dd'T'HH:mm:ss.SSSSSSZ"
  std::optional<std::string> dateAvailable;  // "MM/d/yyyy" in English, "d/MM/yyyy" in Spanish
  std::optional<Quote> quote;
  std::optional<SenderDetails> senderDetails;
  std::optional<RecipientDetails> recipientDetails;
  std::optional<RecipientAccount> recipientAccountDetails;
  std::optional<Customer> customer;
  std::optional<std::vector<std::string>> disclaimers;
  // Absent and empty differ: an empty list means the transfer can be picked up anywhere.
  std::optional<std::vector<TransferAdditionalField>> fields;
  std::optional<std::string> status;  // "Pending", "Complete"... carried as received
  std::optional<double> sendAmount;
  std::optional<double> receiveAmount;
  std::optional<DestinationCurrency> destinationCurrency;
  std::optional<bool> canCancel;

  Transfer() = default;
  virtual ~Transfer() = default;
  Transfer(const Transfer&) = delete;
  Transfer& operator=(const Transfer&) = delete;
  // Movable only so that decoding can hand the value to its shared owner.
  Transfer(Transfer&&) = default;
  Transfer& operator=(Transfer&&) = default;

  // The recipient's fields for the receipt, the first "Country" entry (by name) showing the
  // country's name instead of its code, all "Country" entries moved behind the others.
  virtual std::vector<AdditionalField> recipientDisplayFields() const;
  // Two rows: METHOD (the quote's delivery method) and LOCATION (the pickup location text).
  virtual std::vector<AdditionalField> transferDetailFields() const;
  // Confirmation number, transfer date and date available.
  virtual std::vector<TransferDetails> summaryRows() const;
  // `dateAvailable` in the host's date format, or as received when it does not parse.
  virtual std::string dateAvailableText() const;

  // "transferId" is required, every other key optional; any nested failure fails the transfer.
  static platform::JsonResult<Transfer> decode(const platform::JsonReader& reader);
  // "transferId" always, the rest only when present, "requestId" never.
  virtual void encode(platform::JsonWriter& writer) const;

  // The LOCATION text: the any-partner text when every field is a source of funds or a remittance
  // purpose (none included), else the payer location, payer, city and state lines, each ending
  // in "\n" and skipped when empty.
  std::string locationText() const;
};

}  // namespace tivaro
