#pragma once
// The model behind the root container: the session's first load (terms status, recipients and
// sender details together), which starts the feature-flag client, fills the sender values of the
// configuration and the flow state, and decides between the loading view, the first screen and
// the terms sheet; and the sender's acceptance of the terms. Main thread only.
#include <memory>
#include <string_view>

#include "flow/inject.hpp"
#include "flow/terms_sheet.hpp"
#include "flow/tivaro_flow_state.hpp"
#include "flow/view_model.hpp"
#include "platform/async/cancellable.hpp"
#include "platform/async/published.hpp"
#include "services/flag_manager.hpp"
#include "services/recipient_use_cases.hpp"
#include "services/sender_use_cases.hpp"

namespace tivaro {

class ContainerViewModel final : public ViewModel {
 public:
  // Resolves the three fetching use cases, the acceptance use case, the launch's flow state and
  // flag manager (each fatal when unregistered).
  explicit ContainerViewModel(ViewModelEnvironment environment = {});

  // A load or the terms acceptance is running (the container shows its loading view).
  platform::Published<bool> isLoadingFirstView{true};
  // The last successful first load found no recipient.
  platform::Published<bool> isEmptyRecipientList{false};
  // The sender has not accepted all policies.
  platform::Published<bool> isTermsPending{false};
  // The document the terms sheet shows; nothing in the module changes it.
  platform::Published<TermsSheet> showTermsSheet{TermsSheet::none};
  // The failure of the last first load, until a load starts again. Unlike `error` it carries
  // neither the offline state nor a failed acceptance: the container shows it with a retry.
  platform::Published<std::optional<APIFailure>> firstLoadFailure;

  // Asks for the terms status, the recipients and the sender details at once. When all three
  // have answered: starts the flag client with the sender's customer id and name, stores the
  // sender values in the configuration and the recipients in the flow state, then the flags.
  // Any failure only sets `error` and `firstLoadFailure` and ends the loading. A new call while
  // one runs starts three more requests; each load writes when its own answers arrive.
  void loadFirstView();
  // Sends the acceptance. Success ends the loading and the pending terms; a failure ends the
  // loading and sets `error` (the terms stay pending).
  void acceptTerms();

  const std::shared_ptr<FetchSenderTermsStatusUseCase>& fetchSenderTermsStatusUC() const {
    return fetchSenderTermsStatusUC_.wrappedValue();
  }
  const std::shared_ptr<FetchRecipientListUseCase>& fetchRecipientListUC() const {
    return fetchRecipientListUC_.wrappedValue();
  }
  const std::shared_ptr<SetSenderTermsUseCase>& setSenderTermsUC() const { return setSenderTermsUC_.wrappedValue(); }
  const std::shared_ptr<FetchSenderDetailsUseCase>& fetchSenderDetailsUC() const {
    return fetchSenderDetailsUC_.wrappedValue();
  }
  const std::shared_ptr<TivaroFlowState>& appState() const { return appState_.wrappedValue(); }
  const std::shared_ptr<FlagManager>& flagManager() const { return flagManager_.wrappedValue(); }

 private:
  void applyFirstView(const SenderTermsStatus& terms, const std::vector<RecipientData>& recipients,
                      const SenderDetails& details);

  Inject<FetchSenderTermsStatusUseCase> fetchSenderTermsStatusUC_;
  Inject<FetchRecipientListUseCase> fetchRecipientListUC_;
  Inject<SetSenderTermsUseCase> setSenderTermsUC_;
  Inject<FetchSenderDetailsUseCase> fetchSenderDetailsUC_;
  Inject<TivaroFlowState> appState_;
  Inject<FlagManager> flagManager_;
  // Every load and acceptance; none is removed before the model goes.
  platform::CancellableBag cancellables_;
};

constexpr std::string_view injectionName(const ContainerViewModel*) { return "ContainerViewModel"; }

}  // namespace tivaro
