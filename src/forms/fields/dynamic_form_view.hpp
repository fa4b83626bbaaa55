#pragma once
// Shows a server-driven form: one input per visible value of the list, by the value's kind and
// field id (text, phone, the searchable bank dropdown for "BANK", other dropdowns). Values whose
// visibility is "HIDE_AND_REQUIRED" or "HIDE_AND_OPTIONAL" take no row but still count in the
// screen's form check. The loading flag is handed to every row.
//
// The view shows its own copy of the screen's list: the elements are the screen's objects, so
// edits of their content reach the screen at once, while a value the view replaces (a phone after
// a calling-code pick: same phone, no message, enabled) stays in the view's copy. The copy is taken
// again from the screen's list when that list holds other objects, or when the screen changes an
// element the view has replaced (a form check writing its message), so the screen's state shows.
//
//   Embed<DynamicFormView>(bind(vm->fields), bind(vm->isLoading), country, connection)
#include <memory>
#include <vector>

#include "forms/form_helper.hpp"
#include "model/country.hpp"
#include "platform/async/cancellable.hpp"
#include "platform/async/published.hpp"
#include "platform/ui/view.hpp"

namespace tivaro {

class ConnectionObserver;

// The values a DynamicFormView shows; every replacement of an element is announced.
class DynamicFormFields {
 public:
  explicit DynamicFormFields(FormValues fields) : fields(std::move(fields)) {}
  platform::Published<FormValues> fields;
};

// A DynamicFormView's copy of the list, kept while the view keeps its place.
struct DynamicFormCopy {
  std::shared_ptr<DynamicFormFields> form;
  FormValues source;  // the screen's list the copy was taken from
  bool stale = false;  // a replaced element of `source` changed: take the copy again
  std::vector<platform::Cancellable> replacedWatches;
};

class DynamicFormView final : public platform::View {
 public:
  DynamicFormView(platform::Binding<FormValues> fields, platform::Binding<bool> isLoading, Country country,
                  const ConnectionObserver& connection);

  platform::Node body() override;

  // The list shown (empty before the first rendering).
  FormValues shownFields() const;

 private:
  platform::Node row(const std::shared_ptr<DynamicFormCopy>& copy, std::size_t index);

  platform::Binding<FormValues> fields_;
  platform::Binding<bool> isLoading_;
  Country country_;
  const ConnectionObserver& connection_;
  platform::StateObject<DynamicFormCopy> copy_{this, [] { return std::make_shared<DynamicFormCopy>(); }};
};

}  // namespace tivaro
