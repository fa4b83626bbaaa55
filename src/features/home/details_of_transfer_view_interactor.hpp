#pragma once
// Loads the transfer the details screen shows: the one it was handed (a pushed screen), or the
// one fetched by id (the root of a launch for one transfer), which shows 1.0 s after it arrives.
// Also leads on to the receipt and sets the navigation bar's look. Main thread.
#include <memory>
#include <optional>
#include <string>

#include "features/home/details_of_transfer_view_presenter.hpp"
#include "flow/view_model.hpp"
#include "model/sender_account.hpp"
#include "model/transfer.hpp"
#include "platform/async/cancellable.hpp"
#include "platform/async/scheduler.hpp"
#include "services/analytics.hpp"
#include "services/transfer_use_cases.hpp"

namespace tivaro {

namespace platform {
class Application;
}

class DetailsOfTransferViewBusinessLogic {
 public:
  virtual ~DetailsOfTransferViewBusinessLogic() = default;
  virtual void loadTransfer() = 0;
  virtual void openReceipt() = 0;
  // The look is process-wide: it is set on the application the screen is shown in.
  virtual void applyNavigationBarStyle(platform::Application& application) = 0;
};

class DetailsOfTransferViewInteractor final : public DetailsOfTransferViewBusinessLogic,
                                              public std::enable_shared_from_this<DetailsOfTransferViewInteractor> {
 public:
  // Resolves FetchTransferUseCase and Analytics (fatal when unregistered); the schedulers are
  // the view models' defaults in force unless `environment` names them.
  DetailsOfTransferViewInteractor(std::optional<std::string> transferID, std::shared_ptr<Transfer> transfer,
                                  std::optional<SenderAccount> senderAccount, ViewModelEnvironment environment = {});

  // A given transfer is shown at once; otherwise the id is fetched; with neither nothing happens.
  void loadTransfer() override;
  // The receipt step of the transfer shown; nothing while there is none.
  void openReceipt() override;
  // Transparent on the scheme's `foreground`, without a shadow, for every bar made afterwards.
  void applyNavigationBarStyle(platform::Application& application) override;

  std::shared_ptr<DetailsOfTransferViewPresentationLogic> presenter;

  const std::shared_ptr<Transfer>& transfer() const { return transfer_; }

  // How long a fetched transfer waits before it shows.
  static constexpr platform::Duration showDelay{1.0};

 private:
  void fetchTransfer(const std::string& transferID);

  platform::CancellableBag subscriptions_;
  std::shared_ptr<Transfer> transfer_;
  std::optional<SenderAccount> senderAccount_;
  std::optional<std::string> transferID_;
  std::shared_ptr<FetchTransferUseCase> fetchTransferUC_;
  std::shared_ptr<Analytics> analytics_;
  platform::Scheduler* ioScheduler_;
  platform::Scheduler* mainScheduler_;
};

}  // namespace tivaro
