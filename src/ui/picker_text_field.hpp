#pragma once
// A classic text field that chooses one of a list of texts with a picker wheel instead of the
// keyboard. Moving the wheel only remembers the row; the keyboard toolbar's "Done" commits: the
// chosen text goes to `selectedString`, `onSelect` hears the index, and editing ends. Ending
// editing any other way leaves the binding alone.
//
//   PickerTextField(bind(vm->choice), {"Bank", "Cash"}, [vm](int index) { vm->chose(index); })
//
// The wheel and its data source are made once per place in the tree, from the values given then.
#include <functional>
#include <string>
#include <vector>

#include "platform/ui/binding.hpp"
#include "platform/ui/node.hpp"
#include "platform/ui/text_field.hpp"

namespace tivaro {

struct PickerTextField {
  class Coordinator;

  platform::Binding<std::string> selectedString;  // receives the committed choice
  std::vector<std::string> data;                  // the wheel's rows, in order
  std::function<void(int index)> onSelect;        // told the committed index; may be empty

  PickerTextField(platform::Binding<std::string> selectedString, std::vector<std::string> data,
                  std::function<void(int index)> onSelect = nullptr);

  platform::Node body() const;
  operator platform::Node() const { return body(); }  // NOLINT: placed like any node
};

// The wheel's data source and delegate, and the commit, for one field.
class PickerTextField::Coordinator {
 public:
  Coordinator(platform::Binding<std::string> selectedString, std::vector<std::string> data,
              std::function<void(int index)> onSelect, platform::PlatformTextField& field);

  // Data source: one component, a row per entry of `data`.
  int numberOfComponents() const { return 1; }
  int numberOfRows() const { return static_cast<int>(data_.size()); }
  std::string titleForRow(int row) const;
  // Delegate: the user settled on `row`; only remembered.
  void didSelectRow(int row) { selectedIndex_ = row; }
  int selectedIndex() const { return selectedIndex_; }

  // Writes the entry at the selected index (the empty text when there is none) to the binding,
  // reports the index, and ends editing of the field.
  void onComplete();

 private:
  platform::Binding<std::string> selectedString_;
  std::vector<std::string> data_;
  int selectedIndex_ = 0;
  std::function<void(int index)> onSelect_;
  platform::PlatformTextField* field_;  // owns this coordinator through its wheel and toolbar
};

}  // namespace tivaro
