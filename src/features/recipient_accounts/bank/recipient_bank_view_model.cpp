/*
 * Holds the bank step's published view state; validate() wraps the form check in the loading flag.
 */
#include "features/recipient_accounts/bank/recipient_bank_view_model.hpp"

namespace tivaro {

RecipientBankViewModel::RecipientBankViewModel(ViewModelEnvironment environment) : ViewModel(environment) {}

bool RecipientBankViewModel::validate() {
  isLoading = true;
  const bool valid = validateFormFields(fields);
  if (!valid) isLoading = false;
  return valid;
}

}  // namespace tivaro
