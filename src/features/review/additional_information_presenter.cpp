/*
 * Fills the screen's state in one pass: first the recipient and the account, then the form, which
 * is either the stored values when their field ids match the set or a new form.
 */
#include "features/review/additional_information_presenter.hpp"

#include "features/review/filled_transfer_fields.hpp"

namespace tivaro {

void AdditionalInformationPresenter::presentFields(const FieldSets& fieldSet, const RecipientData& recipient,
                                                   const std::optional<RecipientAccount>& account,
                                                   const std::optional<FormValues>& filledValues) {
  // Without a view state nothing is written, not even the recipient or the account.
  if (!viewModel) return;
  viewModel->recipient = recipient;
  viewModel->account = account;
  if (filledValues && isBuiltFromFieldSet(*filledValues, fieldSet)) {
    viewModel->transferFields = *filledValues;
    return;
  }
  viewModel->transferFields = formValuesFromFieldSet(fieldSet);
}

}  // namespace tivaro
