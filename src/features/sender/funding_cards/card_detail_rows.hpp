#pragma once
// The detail rows of a saved card, as the card panels and the card details sheet list them: the
// holder's name, then the card number as the brand and its last four characters ("Visa * 1234").
// No other field is listed.
#include <vector>

#include "model/additional_field.hpp"
#include "model/label_value_pair.hpp"
#include "platform/ui/node.hpp"

namespace tivaro {

// "CARD_HOLDER_NAME" and "PAYMENT_ACCOUNT_NUMBER" entries, stably sorted by id, each as its label
// and display text; the number as the first "CARD_BRAND" display text and a space (with a brand),
// "* " and the number's last four characters (all of it when shorter).
std::vector<LabelValuePair> cardDetailRows(const std::vector<AdditionalField>& fields);

// The rows as two-sided texts: the label in `textSecondary`, the value trailing in `text`, 4
// points above and below each; each row identified by its pair.
platform::Node CardDetailRowsView(const std::vector<LabelValuePair>& rows);

}  // namespace tivaro
