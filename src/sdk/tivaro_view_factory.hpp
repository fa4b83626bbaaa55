#pragma once
// Turns one step of the flow into the screen that shows it: the root container's navigation stack
// asks a new factory for every destination. Each builder takes what its screen needs from the
// step's payload or from the launch's flow state (read once, when the screen is built) and gives
// an empty view when a flow-state value it requires is missing. `home`, `finish` and `undefined`
// have no screen. Main thread only.
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "features/home/transfer_list_view_model.hpp"
#include "flow/inject.hpp"
#include "flow/state_step.hpp"
#include "flow/tivaro_flow_state.hpp"
#include "forms/any_value.hpp"
#include "platform/ui/node.hpp"

namespace tivaro {

class TivaroRouter;

class TivaroViewFactory final : public std::enable_shared_from_this<TivaroViewFactory> {
 public:
  // Resolves the launch's flow state (fatal when it is not registered).
  TivaroViewFactory();

  // The screen for `step`; `router` is the session's router, which screens that are handed one
  // keep. Never fails: a step without a screen or without the flow-state values it needs gives
  // an empty view. Call on a factory owned by a shared_ptr (the bank screen's dismissal keeps it).
  platform::Node makeView(const StateStep& step, const std::shared_ptr<TivaroRouter>& router);

  const std::shared_ptr<TivaroFlowState>& appState() const { return appState_.wrappedValue(); }

  // The bank-account form values last handed back by a bank screen this factory built; the
  // prefill of the next bank screen it builds.
  std::optional<std::vector<std::shared_ptr<AnyValue>>> recipientAccountFields;

 private:
  platform::Node recipientList(const StateStep& step, const std::shared_ptr<TivaroRouter>& router);
  platform::Node transferList(const StateStep& step, TransferListType listType,
                              const std::shared_ptr<TivaroRouter>& router);
  platform::Node recipientProfile(const std::shared_ptr<TivaroRouter>& router);
  platform::Node recipient(const std::shared_ptr<TivaroRouter>& router);
  platform::Node missing(const StateStep& step, const std::shared_ptr<TivaroRouter>& router);
  platform::Node bank(const std::shared_ptr<TivaroRouter>& router);
  platform::Node additionalInformation();
  platform::Node review(const std::shared_ptr<TivaroRouter>& router);
  platform::Node transferSuccess(const StateStep& step);
  platform::Node transferDetails(const StateStep& step, const std::shared_ptr<TivaroRouter>& router);

  Inject<TivaroFlowState> appState_;
};

}  // namespace tivaro
