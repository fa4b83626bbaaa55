#pragma once
// The rows of a transfer's receipt: the summary rows of its quote and transfer under the
// receipt's own labels, and the recipient condensed into a legal name, a country and a phone
// number. Rows are matched by their localised labels, character for character. Main thread
// (localisation).
#include <string>
#include <string_view>
#include <vector>

#include "model/additional_field.hpp"
#include "model/transfer.hpp"
#include "model/transfer_details.hpp"

namespace tivaro {

// The value of the first row labelled `key`, or the empty text.
std::string receiptRowValue(const std::vector<TransferDetails>& rows, std::string_view key);

// Ten rows in the receipt's order and labels (destination, amounts, rate, fee, total, reference,
// dates, method), each taking its value from the row of `source` it stands for, empty when there
// is none. The method reads as the receipt names it (bank account, or the wallet provider of
// the transfer's account). A destination of "United States of America" makes the receipt
// domestic: the destination reads "United States" and the exchange-rate row goes.
std::vector<TransferDetails> receiptTransferDetails(const std::vector<TransferDetails>& source,
                                                    const Transfer* transfer);

// False only for the method row of a cash-pickup transfer, whose method the delivery section shows.
bool showsTransferRow(const TransferDetails& row, const Transfer* transfer);

// The transfer panel's rows: the quote's receipt rows with the transfer's summary rows appended
// (none without a transfer or quote), relabelled, and filtered by showsTransferRow.
std::vector<TransferDetails> receiptTransferRows(const Transfer* transfer);

// The legal name (first, last and second last name joined by single spaces, never trimmed), the
// first "ADDRESS_COUNTRY" field as it is, and the first "PHONE_NUMBER" field as "+(code) number"
// when it holds a phone number.
std::vector<AdditionalField> receiptRecipientFields(const std::vector<AdditionalField>& fields);

}  // namespace tivaro
