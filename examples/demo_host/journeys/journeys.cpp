/*
 * Collects the eight journeys in number order, 1 to 8, building each one again on every call.
 */
#include "journeys/journeys.hpp"

namespace demo {

std::vector<Journey> journeys() {
  return {firstTransfer(), cashPickup(),    walletAndCard(),          managingRecipients(),
          fundingCards(),  transferLists(), identityCheckAndExpiry(), firstTransferInSpanish()};
}

}  // namespace demo
