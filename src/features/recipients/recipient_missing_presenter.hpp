#pragma once
// Writes the missing recipient information scene's results into its view state. Every operation
// does nothing while no view state is linked. Main thread only.
#include <memory>
#include <vector>

#include "features/recipients/recipient_missing_view_model.hpp"
#include "model/field_sets.hpp"

namespace tivaro {

class RecipientMissingPresentationLogic {
 public:
  virtual ~RecipientMissingPresentationLogic() = default;

  // Loading on, then the error cleared.
  virtual void presentLoading() = 0;
  virtual void hideLoading() = 0;
  virtual void presentError(const APIFailure& failure) = 0;
  virtual void presentNextStep(StateStep step) = 0;
  // The form built from the missing sets (no option chosen in advance), then the country.
  virtual void presentFields(const std::vector<FieldSets>& fieldSets, const Country& country) = 0;
};

class RecipientMissingPresenter final : public RecipientMissingPresentationLogic {
 public:
  void presentLoading() override;
  void hideLoading() override;
  void presentError(const APIFailure& failure) override;
  void presentNextStep(StateStep step) override;
  void presentFields(const std::vector<FieldSets>& fieldSets, const Country& country) override;

  std::shared_ptr<RecipientMissingViewState> viewModel;
};

}  // namespace tivaro
