#pragma once
// Writes the additional transfer information form into the screen's state: the values already
// filled for this very field set (the same objects, with the sender's entries), else a new form
// built from the set. Writes nothing without a state. Main thread only.
#include <memory>
#include <optional>

#include "features/review/additional_information_view_model.hpp"
#include "model/field_sets.hpp"

namespace tivaro {

class AdditionalInformationPresentationLogic {
 public:
  virtual ~AdditionalInformationPresentationLogic() = default;
  virtual void presentFields(const FieldSets& fieldSet, const RecipientData& recipient,
                             const std::optional<RecipientAccount>& account,
                             const std::optional<FormValues>& filledValues) = 0;
};

class AdditionalInformationPresenter final : public AdditionalInformationPresentationLogic {
 public:
  // Filled values of another set (an earlier transfer's, kept across a flow reset) are not
  // reused: the set gets a new form.
  void presentFields(const FieldSets& fieldSet, const RecipientData& recipient,
                     const std::optional<RecipientAccount>& account,
                     const std::optional<FormValues>& filledValues) override;

  std::shared_ptr<AdditionalInformationViewState> viewModel;
};

}  // namespace tivaro
