/*
 * Reads and writes the injected flow state: a load hands its recipient, account, field set and
 * filled values to the presenter, while saving and clearing replace the filled values.
 */
#include "features/review/additional_information_interactor.hpp"

namespace tivaro {

void AdditionalInformationInteractor::loadFields() {
  const TivaroFlowState& flow = *appState_;
  if (!flow.recipient || !flow.transferFields || !presenter) return;
  presenter->presentFields(*flow.transferFields, *flow.recipient, flow.recipientAccount, flow.filledTransferFields);
}

void AdditionalInformationInteractor::saveFields(const FormValues& fields) { appState_->filledTransferFields = fields; }

// Resetting to nullopt makes the next load build a new form from the set.
void AdditionalInformationInteractor::clearFields() { appState_->filledTransferFields = std::nullopt; }

}  // namespace tivaro
