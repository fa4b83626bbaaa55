/*
 * Clears the per-transfer flow flags that the flow state owns.
 */
#include "sdk/tivaro_flow_state.hpp"

namespace tivaro {

void TivaroFlowState::reset() {
  isNewSenderFlow = false;
  isOpenFromTransferList = false;
}

}  // namespace tivaro
