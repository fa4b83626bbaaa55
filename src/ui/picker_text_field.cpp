/*
 * Builds the picker text field. When the platform field is set up, it makes one `Coordinator` from
 * the captured values, fills the wheel's rows, remembers each row the wheel selects, and commits
 * on the toolbar's Done button. The wheel callback and the Done callback share that coordinator
 * and keep it alive while the field holds them.
 */
#include "ui/picker_text_field.hpp"

#include <memory>
#include <utility>

#include "core/localization.hpp"

namespace tivaro {

using namespace platform;

PickerTextField::PickerTextField(Binding<std::string> selectedString, std::vector<std::string> data,
                                 std::function<void(int index)> onSelect)
    : selectedString(std::move(selectedString)), data(std::move(data)), onSelect(std::move(onSelect)) {}

Node PickerTextField::body() const {
  // The setup lambda captures copies of the fields, so the coordinator works with the values of
  // this body call.
  return ClassicTextField([selectedString = selectedString, data = data, onSelect = onSelect](PlatformTextField& field) {
    auto coordinator = std::make_shared<Coordinator>(selectedString, data, onSelect, field);
    PlatformTextField::InputPicker wheel;
    // The rows are copied into the wheel here, one title per entry of `data`.
    for (int row = 0; row < coordinator->numberOfRows(); ++row) wheel.rows.push_back(coordinator->titleForRow(row));
    wheel.onSelectRow = [coordinator](int row) { coordinator->didSelectRow(row); };
    field.inputPicker = std::move(wheel);
    field.accessoryDone =
        PlatformTextField::AccessoryButton{localizedString("tvk_done_button"), [coordinator] { coordinator->onComplete(); }};
  });
}

PickerTextField::Coordinator::Coordinator(Binding<std::string> selectedString, std::vector<std::string> data,
                                          std::function<void(int index)> onSelect, PlatformTextField& field)
    : selectedString_(std::move(selectedString)), data_(std::move(data)), onSelect_(std::move(onSelect)), field_(&field) {}

std::string PickerTextField::Coordinator::titleForRow(int row) const {
  // A row outside the range, including a negative one, gives the empty text.
  return row >= 0 && row < numberOfRows() ? data_[static_cast<std::size_t>(row)] : std::string();
}

void PickerTextField::Coordinator::onComplete() {
  // The index starts at 0, so Done without moving the wheel commits the first entry. With no
  // entries, the binding gets the empty text and `onSelect` still hears 0.
  const bool inRange = selectedIndex_ >= 0 && selectedIndex_ < numberOfRows();
  selectedString_.set(inRange ? data_[static_cast<std::size_t>(selectedIndex_)] : std::string());
  if (onSelect_) onSelect_(selectedIndex_);
  field_->resignFirstResponder();
}

}  // namespace tivaro
