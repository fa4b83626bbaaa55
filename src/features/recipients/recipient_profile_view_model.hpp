#pragma once
// The published state of the recipient profile: the recipient shown (without the accounts deleted
// on the screen), the transfer's method and corridor as they were when it was shown, the wallet
// providers of its saved mobile wallet, and the step to open next. The presenter writes it through
// RecipientProfileViewState; the screen reads the published members. Main thread only.
#include <optional>
#include <vector>

#include "flow/state_step.hpp"
#include "flow/view_model.hpp"
#include "model/corridor.hpp"
#include "model/options_set.hpp"
#include "model/recipient_data.hpp"
#include "model/transfer_type.hpp"
#include "platform/async/published.hpp"

namespace tivaro {

// What the presenter may change. Readers use the view model's published members.
class RecipientProfileViewState {
 public:
  virtual ~RecipientProfileViewState() = default;

  virtual void setError(std::optional<APIFailure> failure) = 0;
  virtual void setIsLoading(bool loading) = 0;
  virtual void setRecipientData(std::optional<RecipientData> recipient) = 0;
  virtual void setGoBack(bool value) = 0;
  virtual bool goBackValue() const = 0;
  virtual void setMethod(std::optional<TransferType> method) = 0;
  virtual void setCorridor(std::optional<Corridor> corridor) = 0;
  virtual void setNextStep(StateStep step) = 0;
  virtual void setProviders(std::optional<std::vector<OptionsSet>> providers) = 0;
};

class RecipientProfileViewModel final : public ViewModel, public RecipientProfileViewState {
 public:
  explicit RecipientProfileViewModel(ViewModelEnvironment environment = {});

  platform::Published<bool> isLoading{false};
  platform::Published<std::optional<RecipientData>> recipientData;
  // Flips at every successful deletion of the recipient; the screen leaves on each change.
  platform::Published<bool> goBack{false};
  // Absent: the sender browses the recipient; present: the sender chooses an account for it.
  platform::Published<std::optional<TransferType>> method;
  platform::Published<std::optional<Corridor>> corridor;
  // `undefined` while no step is pending.
  platform::Published<StateStep> nextStep{StateStep::undefined()};
  platform::Published<std::optional<std::vector<OptionsSet>>> providers;

  void setError(std::optional<APIFailure> failure) override;
  void setIsLoading(bool loading) override;
  void setRecipientData(std::optional<RecipientData> recipient) override;
  void setGoBack(bool value) override;
  bool goBackValue() const override;
  void setMethod(std::optional<TransferType> method) override;
  void setCorridor(std::optional<Corridor> corridor) override;
  void setNextStep(StateStep step) override;
  void setProviders(std::optional<std::vector<OptionsSet>> providers) override;
};

}  // namespace tivaro
