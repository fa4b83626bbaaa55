#pragma once
// The transfer being put together across screens, and the rules that pick the next screen.
// One instance per launch, shared by every screen; main thread only. No field is published:
// views read what they need when they are built.
#include "sdk/state_step.hpp"

namespace tivaro {

class TivaroFlowState {
 public:
  StateStep lastStep;
  bool isAFTFlow = false;
  bool isNewSenderFlow = false;
  bool isOpenFromTransferList = false;

  // Clears the flow for a new transfer; the loaded recipient list, the AFT flag, the filled
  // transfer fields, the missing fields and lastStep stay.
  void reset();
};

}  // namespace tivaro
