#pragma once
// The view state of the bank-account step and its protocol: what the bank screen renders (the
// loading and busy flags, the server-driven form, the destination country, the stored account to
// show instead of the form, the error and the step to go to). The presenter writes it only through
// RecipientBankViewState; the screen observes the published values. Main thread only.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "flow/state_step.hpp"
#include "flow/view_model.hpp"
#include "forms/form_helper.hpp"
#include "model/country.hpp"
#include "model/options_set.hpp"
#include "model/recipient_account.hpp"
#include "platform/async/published.hpp"
#include "platform/ui/node.hpp"
#include "services/api_error.hpp"

namespace tivaro {

class RecipientBankViewState {
 public:
  virtual ~RecipientBankViewState() = default;

  virtual void setError(std::optional<APIFailure> error) = 0;
  virtual void setIsLoading(bool isLoading) = 0;
  virtual void setShowNextScreen(bool showNextScreen) = 0;
  virtual void setDestination(std::optional<platform::Node> destination) = 0;
  // The form values now shown (the same objects the screen edits).
  virtual const FormValues& currentFields() const = 0;
  virtual void setFields(FormValues fields) = 0;
  virtual void setCountry(std::optional<Country> country) = 0;
  virtual void setOptions(std::map<std::string, std::vector<OptionsSet>> options) = 0;
  virtual void setIsCreating(bool isCreating) = 0;
  virtual void setAccount(std::optional<RecipientAccount> account) = 0;
  virtual void setNextStep(StateStep nextStep) = 0;

 protected:
  RecipientBankViewState() = default;
};

class RecipientBankViewModel final : public ViewModel, public RecipientBankViewState {
 public:
  explicit RecipientBankViewModel(ViewModelEnvironment environment = {});

  // A load, an option fetch, a validation or a save is under way.
  platform::Published<bool> isLoading{false};
  // Unused by the step; kept with their first values.
  platform::Published<bool> showNextScreen{false};
  platform::Published<std::optional<platform::Node>> destination{std::nullopt};
  // The form the screen renders and the sender edits.
  platform::Published<FormValues> fields{FormValues()};
  // The corridor's destination country (phone and bank fields use it).
  platform::Published<std::optional<Country>> country{std::nullopt};
  platform::Published<std::map<std::string, std::vector<OptionsSet>>> options{
      std::map<std::string, std::vector<OptionsSet>>()};
  // The continue action is running; further taps are ignored.
  platform::Published<bool> isCreating{false};
  // The account shown as stored (with its change action) instead of the form.
  platform::Published<std::optional<RecipientAccount>> account{std::nullopt};
  // Where to go; the screen pushes anything but undefined and sets it back.
  platform::Published<StateStep> nextStep{StateStep::undefined()};

  // Validates the form in place (failing values show their messages). Loading is raised first and
  // lowered again only when the form is invalid: a valid form goes on to the save, which ends it.
  bool validate();

  void setError(std::optional<APIFailure> value) override { error = std::move(value); }
  void setIsLoading(bool value) override { isLoading = value; }
  void setShowNextScreen(bool value) override { showNextScreen = value; }
  void setDestination(std::optional<platform::Node> value) override { destination = std::move(value); }
  const FormValues& currentFields() const override { return fields.get(); }
  void setFields(FormValues value) override { fields = std::move(value); }
  void setCountry(std::optional<Country> value) override { country = std::move(value); }
  void setOptions(std::map<std::string, std::vector<OptionsSet>> value) override { options = std::move(value); }
  void setIsCreating(bool value) override { isCreating = value; }
  void setAccount(std::optional<RecipientAccount> value) override { account = std::move(value); }
  void setNextStep(StateStep value) override { nextStep = std::move(value); }
};

}  // namespace tivaro
