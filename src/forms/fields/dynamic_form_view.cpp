/*
 * Renders the screen's ordered list of form values as a column of field views. The view keeps a
 * copy of that list in `copy_`. Each field view edits one element of the copy through a binding.
 * The copy is rebuilt from the screen's list when that list's elements change or when a watched
 * original object changes.
 */
#include "forms/fields/dynamic_form_view.hpp"

#include <utility>

#include "forms/fields/dropdown_field.hpp"
#include "forms/fields/phone_number_field.hpp"
#include "forms/fields/searchable_drop_down_view.hpp"
#include "forms/fields/string_field.hpp"
#include "forms/values/observable_object.hpp"
#include "forms/values/string_value.hpp"

namespace tivaro {

using namespace platform;

namespace {

std::string optionName(const OptionsSet& option) { return option.name; }

// Element `index` of the view's list as a T. A write replaces that element of the view's list
// (never the screen's); when it puts another object in place of the screen's, the screen's object
// is watched so that a change made to it elsewhere brings the copy back.
template <class T>
Binding<std::shared_ptr<T>> elementBinding(const std::shared_ptr<DynamicFormCopy>& copy, std::size_t index) {
  // Only weak pointers are captured, so a binding held by a field view keeps neither the copy nor
  // its list alive.
  std::weak_ptr<DynamicFormCopy> weakCopy = copy;
  std::weak_ptr<DynamicFormFields> weakForm = copy->form;
  return Binding<std::shared_ptr<T>>(
      [weakForm, index]() -> std::shared_ptr<T> {
        auto form = weakForm.lock();
        // Reading returns null when the form is gone, the index is out of range, or the element at
        // the index is no longer a T.
        if (!form || index >= form->fields.get().size()) return nullptr;
        return std::dynamic_pointer_cast<T>(form->fields.get()[index]);
      },
      [weakCopy, weakForm, index](const std::shared_ptr<T>& value) {
        auto copy = weakCopy.lock();
        auto form = weakForm.lock();
        if (!copy || !form || copy->form != form) return;  // a copy that is no longer shown
        FormValues list = form->fields.get();
        if (index >= list.size()) return;
        // A watch is added only the first time an element still equal to the screen's object is
        // replaced. The observer marks the copy stale, and the next `body` then discards the
        // copy's replacements.
        if (list[index] != value && index < copy->source.size() && list[index] == copy->source[index]) {
          if (auto* original = dynamic_cast<ObservableObject*>(copy->source[index].get())) {
            copy->replacedWatches.push_back(original->observe([weakCopy] {
              if (auto c = weakCopy.lock()) c->stale = true;
            }));
          }
        }
        // The whole list is set again, so watchers of `form->fields`, including this view's
        // `body`, render again.
        list[index] = value;
        form->fields.set(std::move(list));
      });
}

}  // namespace

DynamicFormView::DynamicFormView(Binding<FormValues> fields, Binding<bool> isLoading, Country country,
                                 const ConnectionObserver& connection)
    : fields_(std::move(fields)), isLoading_(std::move(isLoading)), country_(std::move(country)), connection_(connection) {}

FormValues DynamicFormView::shownFields() const {
  const auto& copy = copy_.get();
  // Before the first `body` there is no copy, so the list is empty.
  return copy->form ? copy->form->fields.get() : FormValues{};
}

Node DynamicFormView::row(const std::shared_ptr<DynamicFormCopy>& copy, std::size_t index) {
  // Called only from `body` with `index` below the copy's size.
  const auto& value = copy->form->fields.get()[index];
  if (!value) return EmptyView();
  const auto& visibility = value->fieldReadonlyData().visibility();
  // Hidden fields render nothing but stay in the list, so their values are still there for the
  // form.
  if (visibility == "HIDE_AND_REQUIRED" || visibility == "HIDE_AND_OPTIONAL") return EmptyView();
  if (dynamic_cast<StringValue*>(value.get())) {
    return Embed<StringField>(elementBinding<StringValue>(copy, index), isLoading_, connection_);
  }
  if (dynamic_cast<PhoneFieldValue*>(value.get())) {
    return Embed<PhoneNumberField>(elementBinding<PhoneFieldValue>(copy, index), country_, isLoading_, nullptr,
                                   connection_);
  }
  if (auto dropdown = std::dynamic_pointer_cast<PickerFieldValue<OptionsSet>>(value)) {
    if (dropdown->fieldReadonlyData().id() == "BANK") {
      // The "BANK" field gets the searchable view; neither branch passes a selection handler.
      return Embed<SearchableDropDownView>(optionName, [](const OptionsSet&) {}, dropdown, country_, isLoading_);
    }
    // A dropdown whose field has no options gets an empty option list.
    return Embed<DropdownField<OptionsSet>>(dropdown->fieldReadonlyData().options().value_or(std::vector<OptionsSet>{}),
                                            optionName, [](const OptionsSet&) {}, nullptr, dropdown, isLoading_);
  }
  // Any other kind of value renders nothing.
  return EmptyView();
}

Node DynamicFormView::body() {
  const auto& copy = copy_.get();
  FormValues current = fields_.get();
  // Elements are compared as pointers, so this detects a different object, not changed content.
  // For example, if the screen swaps element 2 for a new object, the copy is rebuilt, edits held
  // only in the copy are lost, and the replacement watches are cleared.
  if (!copy->form || copy->stale || current != copy->source) {
    copy->form = std::make_shared<DynamicFormFields>(current);
    copy->source = std::move(current);
    copy->stale = false;
    copy->replacedWatches.clear();
  }
  // Watching the copy's list makes element writes through the bindings render again.
  watch(copy->form->fields);
  const auto& shown = copy->form->fields.get();
  std::vector<Node> rows;
  for (std::size_t i = 0; i < shown.size(); ++i) {
    // A replaced element of the screen renders the form again when the screen changes it.
    if (i < copy->source.size() && shown[i] != copy->source[i]) {
      if (auto* original = dynamic_cast<ObservableObject*>(copy->source[i].get())) watch(*original);
    }
    // Rows are identified by index, matching the index each element binding is built for.
    rows.push_back(row(copy, i).identity(i));
  }
  return VStack(std::move(rows)).padding(Edge::top, 16);
}

}  // namespace tivaro
