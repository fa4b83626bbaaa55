#pragma once
// What the cash-pickup step renders: the rows of dropdowns (one per field of the cash-pickup field
// set that has options), the loading flag, the last failure and whether continue is allowed. The
// cash-pickup view model writes it; the page only reads it. Main thread only.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "forms/values/field_value.hpp"
#include "forms/values/observable_object.hpp"
#include "model/options_set.hpp"
#include "model/recipient_fields.hpp"
#include "platform/async/published.hpp"
#include "services/api_error.hpp"

namespace tivaro {

// One dropdown row: the schema entry it was made from and the value holding the sender's choice.
class PickupLocationFieldOption final : public ObservableObject {
 public:
  // A row for `field` offering `options`: the picker's description takes a fresh UUID as id, the
  // entry's name (or nothing) as label and placeholder, its required flag and the options; the
  // picker starts enabled, with nothing chosen.
  PickupLocationFieldOption(RecipientFields field, std::vector<OptionsSet> options);

  platform::Published<RecipientFields> field;
  platform::Published<std::shared_ptr<PickerFieldValue<OptionsSet>>> picker;

  // The row's identity: its field's id.
  const std::string& id() const { return field.get().fieldId; }
};

class PickupLocationState final : public ObservableObject {
 public:
  PickupLocationState();

  platform::Published<std::optional<APIFailure>> error{std::nullopt};
  platform::Published<bool> isLoading{false};
  platform::Published<std::vector<std::shared_ptr<PickupLocationFieldOption>>> fields{
      std::vector<std::shared_ptr<PickupLocationFieldOption>>()};
  platform::Published<bool> isButtonEnabled{false};
};

}  // namespace tivaro
