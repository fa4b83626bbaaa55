#pragma once
// What the create and edit recipient screen shows, in one observable object. The presenter writes
// it through `RecipientViewState`; the screen reads it and draws again on every change. Form
// values are shared objects: what the sender types is what is validated and sent. Main thread only.
#include <optional>

#include "flow/state_step.hpp"
#include "flow/view_model.hpp"
#include "forms/form_helper.hpp"
#include "model/country.hpp"
#include "platform/async/published.hpp"

namespace tivaro {

class RecipientViewState {
 public:
  virtual ~RecipientViewState() = default;

  // The failure the error banner shows (the view model's base holds it).
  virtual platform::Published<std::optional<APIFailure>>& failure() = 0;

  // A validation or a save is under way: the loading overlay shows.
  platform::Published<bool> isLoading{false};
  // The form values in form order.
  platform::Published<FormValues> fields;
  // The destination country; the form shows only once it is set.
  platform::Published<std::optional<Country>> country;
  // A save started from Continue is under way or has succeeded: Continue does nothing more.
  platform::Published<bool> isCreating{false};
  // The step to push next; `undefined` while none is pending.
  platform::Published<StateStep> nextStep{StateStep::undefined()};
};

class RecipientViewModel final : public ViewModel, public RecipientViewState {
 public:
  explicit RecipientViewModel(ViewModelEnvironment environment = {}) : ViewModel(environment) {}

  platform::Published<std::optional<APIFailure>>& failure() override { return error; }

  // Checks every value in place with loading on; loading stays on only for a valid form.
  bool validateFields();
};

}  // namespace tivaro
