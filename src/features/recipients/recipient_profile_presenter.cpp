/*
 * Each operation checks for a linked view state and then calls its setters in a fixed order.
 * presentNextStep passes through `undefined` so that observers see a change even when the same
 * step is chosen twice. presentGoBack inverts the current flag instead of setting a fixed value,
 * so every call is a change whichever value the flag held before.
 */
#include "features/recipients/recipient_profile_presenter.hpp"

#include <utility>

namespace tivaro {

void RecipientProfilePresenter::presentProfile(RecipientData recipient, std::optional<TransferType> method,
                                               std::optional<Corridor> corridor,
                                               std::optional<std::vector<OptionsSet>> providers) {
  if (!viewModel) return;
  viewModel->setRecipientData(std::move(recipient));
  viewModel->setMethod(std::move(method));
  viewModel->setCorridor(std::move(corridor));
  viewModel->setProviders(std::move(providers));
}

void RecipientProfilePresenter::presentLoading() {
  if (!viewModel) return;
  viewModel->setIsLoading(true);
  viewModel->setError(std::nullopt);
}

void RecipientProfilePresenter::hideLoading() {
  if (viewModel) viewModel->setIsLoading(false);
}

void RecipientProfilePresenter::presentError(const APIFailure& failure) {
  if (!viewModel) return;
  viewModel->setError(failure);
  viewModel->setIsLoading(false);
}

void RecipientProfilePresenter::presentNextStep(StateStep step) {
  if (!viewModel) return;
  // Without this reset, pushing the step already stored would leave the value unchanged.
  viewModel->setNextStep(StateStep::undefined());
  viewModel->setNextStep(std::move(step));
}

void RecipientProfilePresenter::presentGoBack() {
  // Reads the current flag and writes its inverse; the value itself carries no meaning, only the
  // change.
  if (viewModel) viewModel->setGoBack(!viewModel->goBackValue());
}

}  // namespace tivaro
