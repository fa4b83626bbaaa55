#pragma once
// The business side of the additional transfer information screen: fills the form from the
// flow state's transfer field set (or with the values already filled for that same set) and
// stores or forgets what the sender entered. Main thread only.
#include <memory>

#include "features/review/additional_information_presenter.hpp"
#include "flow/inject.hpp"
#include "flow/tivaro_flow_state.hpp"
#include "forms/form_helper.hpp"

namespace tivaro {

class AdditionalInformationBusinessLogic {
 public:
  virtual ~AdditionalInformationBusinessLogic() = default;
  virtual void loadFields() = 0;
  // Stores the values as the flow state's filled transfer fields.
  virtual void saveFields(const FormValues& fields) = 0;
  virtual void clearFields() = 0;
};

class AdditionalInformationInteractor final : public AdditionalInformationBusinessLogic {
 public:
  // Without a recipient, a field set or a presenter the form stays empty.
  void loadFields() override;
  void saveFields(const FormValues& fields) override;
  void clearFields() override;

  std::shared_ptr<AdditionalInformationPresentationLogic> presenter;

 private:
  Inject<TivaroFlowState> appState_;
};

}  // namespace tivaro
