#pragma once
// Writes the bank-account interactor's results into the view state. Every operation does nothing
// while no view state is linked. Main thread only.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "features/recipient_accounts/bank/recipient_bank_view_model.hpp"
#include "model/country.hpp"
#include "model/field_sets.hpp"
#include "model/options_set.hpp"
#include "model/recipient_account.hpp"

namespace tivaro {

using FieldOptions = std::map<std::string, std::vector<OptionsSet>>;

class RecipientBankPresentationLogic {
 public:
  virtual ~RecipientBankPresentationLogic() = default;

  // Raises loading and clears the error.
  virtual void presentLoading() = 0;
  virtual void hideLoading() = 0;
  // Ends the continue action first when `resetCreating` is set, then shows the failure as it came.
  virtual void presentError(const APIFailure& failure, bool resetCreating) = 0;
  virtual void presentNextStep(StateStep step) = 0;
  // The prefilled values when some are given, else a new form from the field sets; then the country.
  virtual void presentFields(const std::vector<FieldSets>& fieldSets, const Country& country,
                             const std::optional<FormValues>& prefilled) = 0;
  // Gives the matching form values these options (duplicates removed), then republishes the form.
  virtual void presentOptions(const FieldOptions& options) = 0;
  // Shows the form instead of the stored account.
  virtual void presentEditing() = 0;
  virtual void presentAccount(const std::optional<RecipientAccount>& account) = 0;

 protected:
  RecipientBankPresentationLogic() = default;
};

class RecipientBankPresenter final : public RecipientBankPresentationLogic {
 public:
  // Linked by whoever builds the step.
  std::shared_ptr<RecipientBankViewState> viewModel;

  void presentLoading() override;
  void hideLoading() override;
  void presentError(const APIFailure& failure, bool resetCreating) override;
  void presentNextStep(StateStep step) override;
  void presentFields(const std::vector<FieldSets>& fieldSets, const Country& country,
                     const std::optional<FormValues>& prefilled) override;
  void presentOptions(const FieldOptions& options) override;
  void presentEditing() override;
  void presentAccount(const std::optional<RecipientAccount>& account) override;
};

}  // namespace tivaro
