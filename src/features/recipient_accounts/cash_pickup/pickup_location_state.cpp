/*
 * Builds the dropdown rows of the cash-pickup step and the state that holds them. Each row wraps
 * its schema entry in a picker value. Both types relay their published members, so a watcher of
 * the whole object hears about a change to any member.
 */
#include "features/recipient_accounts/cash_pickup/pickup_location_state.hpp"

#include <utility>

#include "model/field.hpp"
#include "platform/data/uuid.hpp"

namespace tivaro {

namespace {

std::shared_ptr<PickerFieldValue<OptionsSet>> makePicker(const RecipientFields& field, std::vector<OptionsSet> options) {
  const std::string name = field.name.value_or("");
  Field description(platform::uuidString(), name, field.isRequired, name, std::string(), std::string(),
                    std::string(), 0, 0, std::move(options), std::string(), 0, std::string());
  return std::make_shared<PickerFieldValue<OptionsSet>>(std::move(description), false, std::nullopt);
}

}  // namespace

PickupLocationFieldOption::PickupLocationFieldOption(RecipientFields entry, std::vector<OptionsSet> options)
    : field(std::move(entry)), picker(makePicker(field.get(), std::move(options))) {
  relay(field, picker);
}

PickupLocationState::PickupLocationState() { relay(error, isLoading, fields, isButtonEnabled); }

}  // namespace tivaro
