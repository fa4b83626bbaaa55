#pragma once
// The push-to-card step's page: the card step page over the recipient's card account.
#include "features/sender/add_card/card_step_page.hpp"
#include "model/recipient_account.hpp"

namespace tivaro {

using RecipientCardPage = CardStepPage<RecipientAccount>;

}  // namespace tivaro
