#pragma once
// The pay-anywhere notice before a cash pickup that any partner location pays out: a card that
// explains the pickup, Continue and back. Continue asks the flow state for the next step and
// pushes it; events go through Analytics. The scene wires itself.
//
//   // the view factory, for StateStep::pany():
//   std::make_shared<PANYView>(router)
//
// Identifiers: "payAnywhereNoticeScreen", "panyContinueButton", "panyBackButton".
#include <memory>
#include <optional>

#include "flow/inject.hpp"
#include "flow/state_step.hpp"
#include "flow/tivaro_flow_state.hpp"
#include "flow/tivaro_router.hpp"
#include "flow/view_model.hpp"
#include "platform/async/published.hpp"
#include "platform/ui/node.hpp"
#include "platform/ui/view.hpp"
#include "services/analytics.hpp"

namespace tivaro {

class PANYViewModel final : public ViewModel {
 public:
  explicit PANYViewModel(ViewModelEnvironment environment = {}) : ViewModel(environment) {}

  // Not read by this screen.
  platform::Published<bool> showNextScreen{false};
  platform::Published<std::optional<platform::Node>> destination;
  // The step to push; `undefined` means none.
  platform::Published<StateStep> nextStep{StateStep::undefined()};
};

class PANYPresentationLogic {
 public:
  virtual ~PANYPresentationLogic() = default;
  virtual void presentNextStep(StateStep step) = 0;
};

class PANYPresenter final : public PANYPresentationLogic {
 public:
  void presentNextStep(StateStep step) override;
  std::shared_ptr<PANYViewModel> viewModel;
};

class PANYBusinessLogic {
 public:
  virtual ~PANYBusinessLogic() = default;
  virtual void getNextStep() = 0;
};

class PANYInteractor final : public PANYBusinessLogic {
 public:
  // Asks the flow state which step follows and presents it.
  void getNextStep() override;
  std::shared_ptr<PANYPresentationLogic> presenter;

 private:
  Inject<TivaroFlowState> appState_;
};

class PANYView final : public platform::View {
 public:
  explicit PANYView(std::shared_ptr<TivaroRouter> router);

  platform::Node body() override;

  void continueTapped();
  void backTapped();

  const std::shared_ptr<PANYViewModel>& viewModel() const { return viewModel_; }
  const std::shared_ptr<TivaroRouter>& router() const { return router_; }

  static constexpr const char* viewedEvent = "PayAnywhereNotice - Viewed";
  static constexpr const char* continueTappedEvent = "PayAnywhereNotice - Continue Tapped";
  static constexpr const char* backTappedEvent = "PayAnywhereNotice - Back Tapped";

 private:
  std::shared_ptr<PANYViewModel> viewModel_;
  std::shared_ptr<PANYBusinessLogic> interactor_;
  std::shared_ptr<TivaroRouter> router_;
  Inject<Analytics> analytics_;
};

}  // namespace tivaro
