#pragma once
// Turns the recipient list's results into its view state. Every operation does nothing while no
// view state is linked. Main thread only.
#include <memory>
#include <vector>

#include "features/recipients/recipient_list_view_model.hpp"

namespace tivaro {

class RecipientListPresentationLogic {
 public:
  virtual ~RecipientListPresentationLogic() = default;

  // Loading on, then the error cleared.
  virtual void presentLoading() = 0;
  virtual void hideLoading() = 0;
  virtual void presentError(const APIFailure& failure) = 0;
  // Sorted by first name into both lists, then grouped.
  virtual void presentRecipients(std::vector<RecipientData> recipients) = 0;
  virtual void presentNextStep(StateStep step) = 0;
  virtual void presentWhoAreYouSendingTo(bool value) = 0;
};

class RecipientListPresenter final : public RecipientListPresentationLogic {
 public:
  void presentLoading() override;
  void hideLoading() override;
  void presentError(const APIFailure& failure) override;
  void presentRecipients(std::vector<RecipientData> recipients) override;
  void presentNextStep(StateStep step) override;
  void presentWhoAreYouSendingTo(bool value) override;

  std::shared_ptr<RecipientListViewState> viewModel;
};

}  // namespace tivaro
