#pragma once
// The rows of the funding-card list: one saved card (brand badge, "Debit card", brand and last
// four digits, chevron), and the row that invites the sender to add a card, in the same shape so
// it reads as one more card. Neither reacts to taps: the list attaches its actions.
#include <string>

#include "model/sender_account.hpp"
#include "platform/ui/node.hpp"

namespace tivaro {

struct SenderCardRowView {
  SenderAccount account;

  // The first "CARD_BRAND" value as received when it is text; the empty text otherwise.
  std::string cardBrand() const;
  // "* " and the card number's last four characters (its whole value when shorter).
  std::string cardNumberText() const;

  // Reads the clock: an expired card shows the expired mark in its badge.
  platform::Node body() const;
  operator platform::Node() const { return body(); }  // NOLINT: placed like any node
};

struct SenderCardNewCardView {
  platform::Node body() const;
  operator platform::Node() const { return body(); }  // NOLINT: placed like any node
};

}  // namespace tivaro
