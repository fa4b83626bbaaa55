#pragma once
// The single-line text input of a form's text value: the label (with "(optional)" for a field
// that is not required), a 48-high box with the input and a clear icon, and the first error
// message. It edits the StringValue behind `field`; every edit writes the value back into
// `field`, so the owner of the binding renders the form again. The field also follows the value
// object itself, and the input belongs to that object: a new object in the same place gets a new
// input, so no edit can reach a value the form no longer holds.
//
//   Embed<StringField>(valueBinding, bind(vm->isLoading), connection)
#include <cstdint>
#include <memory>

#include "forms/values/string_value.hpp"
#include "platform/ui/view.hpp"

namespace tivaro {

class ConnectionObserver;

class StringField final : public platform::View {
 public:
  // `isLoading` true: the input takes no edits; editing begins only while `connection` is online.
  StringField(platform::Binding<std::shared_ptr<StringValue>> field, platform::Binding<bool> isLoading,
              const ConnectionObserver& connection);

  platform::Node body() override;

 private:
  platform::Binding<std::shared_ptr<StringValue>> field_;
  platform::Binding<bool> isLoading_;
  const ConnectionObserver& connection_;
};

// The identity of an input that belongs to one value object.
std::uintptr_t inputKey(const void* valueObject);

// The label a field shows: its localised label, and " (optional)" when it is not required.
std::string fieldTitle(const FieldReadonlyData& field);

}  // namespace tivaro
