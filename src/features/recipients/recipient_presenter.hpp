#pragma once
// Writes the create and edit recipient scene's results into its view state. Every operation does
// nothing while no view state is linked. Main thread only.
#include <memory>
#include <vector>

#include "features/recipients/recipient_view_model.hpp"
#include "model/field_sets.hpp"

namespace tivaro {

class RecipientPresentationLogic {
 public:
  virtual ~RecipientPresentationLogic() = default;

  // Loading on, then the error cleared.
  virtual void presentLoading() = 0;
  virtual void hideLoading() = 0;
  // With `resetCreating`, Continue works again; then the failure is shown.
  virtual void presentError(const APIFailure& failure, bool resetCreating) = 0;
  virtual void presentNextStep(StateStep step) = 0;
  // The form built from the sets (a dropdown preselected with the country's option), then the country.
  virtual void presentFields(const std::vector<FieldSets>& fieldSets, const Country& country) = 0;
};

class RecipientPresenter final : public RecipientPresentationLogic {
 public:
  void presentLoading() override;
  void hideLoading() override;
  void presentError(const APIFailure& failure, bool resetCreating) override;
  void presentNextStep(StateStep step) override;
  void presentFields(const std::vector<FieldSets>& fieldSets, const Country& country) override;

  std::shared_ptr<RecipientViewState> viewModel;
};

}  // namespace tivaro
