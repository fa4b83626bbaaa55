#pragma once
// The add-sender-card page: the card step page over the sender's funding account.
#include "features/sender/add_card/card_step_page.hpp"
#include "model/sender_account.hpp"

namespace tivaro {

using SenderCardPage = CardStepPage<SenderAccount>;

}  // namespace tivaro
