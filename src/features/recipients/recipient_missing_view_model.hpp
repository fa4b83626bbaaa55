#pragma once
// What the missing recipient information screen shows, in one observable object. The presenter
// writes it through `RecipientMissingViewState`; the screen reads it and draws again on every
// change. Main thread only.
#include <optional>

#include "flow/state_step.hpp"
#include "flow/view_model.hpp"
#include "forms/form_helper.hpp"
#include "model/country.hpp"
#include "platform/async/published.hpp"

namespace tivaro {

class RecipientMissingViewState {
 public:
  virtual ~RecipientMissingViewState() = default;

  // The failure the error banner shows (the view model's base holds it).
  virtual platform::Published<std::optional<APIFailure>>& failure() = 0;

  // A validation or an update is under way: the loading overlay shows.
  platform::Published<bool> isLoading{false};
  // The values of the missing fields, in form order.
  platform::Published<FormValues> fields;
  // The destination country; the form shows only once it is set.
  platform::Published<std::optional<Country>> country;
  // The step to push next; `undefined` while none is pending.
  platform::Published<StateStep> nextStep{StateStep::undefined()};
};

class RecipientMissingViewModel final : public ViewModel, public RecipientMissingViewState {
 public:
  explicit RecipientMissingViewModel(ViewModelEnvironment environment = {}) : ViewModel(environment) {}

  platform::Published<std::optional<APIFailure>>& failure() override { return error; }

  // Checks every value in place with loading on; loading stays on only for a valid form.
  bool validateFields();
};

}  // namespace tivaro
