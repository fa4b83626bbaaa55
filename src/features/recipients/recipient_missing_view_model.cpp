/*
 * Form validation here is the shared recipient form check, applied to this screen's loading flag
 * and field values.
 */
#include "features/recipients/recipient_missing_view_model.hpp"

#include "features/recipients/recipient_form.hpp"

namespace tivaro {

bool RecipientMissingViewModel::validateFields() { return validateRecipientForm(isLoading, fields); }

}  // namespace tivaro
