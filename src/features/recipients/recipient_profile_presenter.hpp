#pragma once
// Turns the recipient profile's results into its view state. Every operation does nothing while
// no view state is linked. Main thread only.
#include <memory>
#include <optional>
#include <vector>

#include "features/recipients/recipient_profile_view_model.hpp"

namespace tivaro {

class RecipientProfilePresentationLogic {
 public:
  virtual ~RecipientProfilePresentationLogic() = default;

  // The recipient, then the method, the corridor and the providers.
  virtual void presentProfile(RecipientData recipient, std::optional<TransferType> method,
                              std::optional<Corridor> corridor, std::optional<std::vector<OptionsSet>> providers) = 0;
  // Loading on, then the error cleared.
  virtual void presentLoading() = 0;
  virtual void hideLoading() = 0;
  // The error, then loading off.
  virtual void presentError(const APIFailure& failure) = 0;
  // `undefined` first, so that choosing the same step again is still a change.
  virtual void presentNextStep(StateStep step) = 0;
  // Flips goBack.
  virtual void presentGoBack() = 0;
};

class RecipientProfilePresenter final : public RecipientProfilePresentationLogic {
 public:
  void presentProfile(RecipientData recipient, std::optional<TransferType> method, std::optional<Corridor> corridor,
                      std::optional<std::vector<OptionsSet>> providers) override;
  void presentLoading() override;
  void hideLoading() override;
  void presentError(const APIFailure& failure) override;
  void presentNextStep(StateStep step) override;
  void presentGoBack() override;

  std::shared_ptr<RecipientProfileViewState> viewModel;
};

}  // namespace tivaro
