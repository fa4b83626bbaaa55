/*
 * Validates the shared form values, with the loading flag passed along.
 */
#include "features/recipients/recipient_view_model.hpp"

#include "features/recipients/recipient_form.hpp"

namespace tivaro {

bool RecipientViewModel::validateFields() { return validateRecipientForm(isLoading, fields); }

}  // namespace tivaro
