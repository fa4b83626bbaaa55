#pragma once
// The caption-and-value rows of the transfer-details screen, built from the transfer alone (a
// null transfer gives the rows of an empty one). Missing records and fields give empty texts or
// leave rows out; nothing here throws. Main thread (localisation and the current locale).
#include <vector>

#include "model/label_value_pair.hpp"
#include "model/transfer.hpp"

namespace tivaro {

// Destination, send amount, recipient gets, exchange rate (only when the send and receive
// currency codes differ), fee, you pay, reference number, date submitted and date available.
std::vector<LabelValuePair> transferPaymentRows(const Transfer* transfer);

// The legal name (always), then the country and the phone number when the recipient has them.
std::vector<LabelValuePair> transferRecipientRows(const Transfer* transfer);

// The method row, then the rows of the quote's method: card, bank account or mobile wallet by
// their exact ids; any other method, or none, gives the cash-pickup location and purpose.
std::vector<LabelValuePair> transferDeliveryRows(const Transfer* transfer);

}  // namespace tivaro
