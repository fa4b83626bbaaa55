/*
 * Text field for a shared string value held in a binding. Edits and clearing both go through the
 * value's setValue and then write the same object back into the binding, so the owner is told. The
 * input is keyed by the value object's address, so it is recreated only when the binding holds a
 * different object.
 */
#include "forms/fields/string_field.hpp"

#include <string>
#include <utility>

#include "core/localization.hpp"
#include "forms/fields/field_chrome.hpp"
#include "forms/form_factory.hpp"
#include "ui/done_button_textfield.hpp"

namespace tivaro {

using namespace platform;

std::string fieldTitle(const FieldReadonlyData& field) {
  // The localized label, followed, for a field that is not required, by a space and the
  // "tvk_optional" string.
  std::string title = localizedLabel(field);
  if (!field.required()) title += " " + localizedString("tvk_optional");
  return title;
}

// The object's address as a number; two renderings of the same object give the same key and keep
// the same input.
std::uintptr_t inputKey(const void* valueObject) { return reinterpret_cast<std::uintptr_t>(valueObject); }

StringField::StringField(Binding<std::shared_ptr<StringValue>> field, Binding<bool> isLoading,
                         const ConnectionObserver& connection)
    : field_(std::move(field)), isLoading_(std::move(isLoading)), connection_(connection) {
  // Watches the object the binding holds at construction.
  watch(*field_.get());
}

Node StringField::body() {
  const auto value = field_.get();
  const auto& data = value->fieldReadonlyData();
  const auto& validation = value->validation();
  // Edits go through the value's change rule, then the value is written back for the owner.
  Binding<std::string> text([value] { return value->value(); },
                            [value, field = field_](const std::string& typed) {
                              // setValue applies the value's change rule; the same shared object
                              // is then written back so the binding announces the edit.
                              value->setValue(typed);
                              field.set(value);
                            });
  auto clear = [value, field = field_] {
    // Clearing uses the same path as typing, so the change rule also runs for the empty string.
    value->setValue(std::string());
    field.set(value);
  };
  // The value's maximum length and pattern are handed to the input.
  Node input = DoneButtonTextfield(text, std::string(), KeyboardKind::asciiCapable,
                                   static_cast<int>(value->maxLength()), value->regex(),
                                   DoneButtonTextfield::TextFieldType::plain, DecimalFormatter{}, connection_)
                   .body()
                   .identity(inputKey(value.get()))
                   .accessibilityIdentifier(data.id())
                   .disabled(value->disabled() || isLoading_.get())
                   .frame({.height = 16})
                   .autocorrectionDisabled();
  // The clear icon keeps its place but is hidden while the text is empty; the box is fixed at 48
  // high.
  Node box = HStack({.alignment = VAlign::center},
                    {std::move(input), Spacer(), clearIcon(value->value().empty(), std::move(clear))})
                 .padding(Edge::horizontal, 12)
                 .padding(Edge::vertical, 8)
                 .frame({.maxWidth = infinity, .minHeight = 48, .maxHeight = 48})
                 .clip(ShapeSpec::roundedRectangle(8, true))
                 .overlay(fieldOutline(validation, 0.5));
  return VStack({.alignment = HAlign::leading, .spacing = 4},
                {fieldLabel(fieldTitle(data), validation), std::move(box), fieldErrorLine(validation)})
      .padding(Edge::bottom, 24);
}

}  // namespace tivaro
