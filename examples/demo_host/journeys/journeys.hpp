#pragma once
// The walk's journeys, each as a person takes it from the host's home screen, against the fake
// platform's seeded world (tools/sandbox/seed_data.cpp names the recipients, cards and transfers
// they use). One file each, in the order of the README's list.
#include "walk_steps.hpp"

namespace demo {

Journey firstTransfer();           // 1, first_transfer.cpp
Journey cashPickup();              // 2, cash_pickup.cpp
Journey walletAndCard();           // 3, wallet_and_card.cpp
Journey managingRecipients();      // 4, managing_recipients.cpp
Journey fundingCards();            // 5, funding_cards.cpp
Journey transferLists();           // 6, transfer_lists.cpp
Journey identityCheckAndExpiry();  // 7, identity_check_and_expiry.cpp
Journey firstTransferInSpanish();  // 8, first_transfer.cpp

}  // namespace demo
