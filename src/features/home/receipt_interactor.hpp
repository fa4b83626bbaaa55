#pragma once
// The receipt's logic: hands the transfer it was built with to the presenter, and saves the
// receipt page as an image. Main thread.
#include <memory>

#include "features/home/receipt_presenter.hpp"
#include "model/transfer.hpp"
#include "platform/ui/node.hpp"
#include "services/analytics.hpp"

namespace tivaro {

namespace platform {
struct Environment;
}

class ReceiptBusinessLogic {
 public:
  virtual ~ReceiptBusinessLogic() = default;
  virtual void loadReceipt() = 0;
  // `page` is the receipt page to save; `where` is the environment the receipt is shown in (its
  // colours and the platform's photo album).
  virtual void downloadReceipt(platform::Node page, const platform::Environment& where) = 0;
};

class ReceiptInteractor final : public ReceiptBusinessLogic, public std::enable_shared_from_this<ReceiptInteractor> {
 public:
  // `analytics` defaults to the launch's facade (fatal when unregistered).
  explicit ReceiptInteractor(std::shared_ptr<Transfer> transfer, std::shared_ptr<Analytics> analytics = nullptr);

  void loadReceipt() override;
  // Renders the page at the main screen's width and its whole height and saves it to the
  // photo album; once the album has stored it, tracks the success and has the presenter confirm
  // it. A page that renders to nothing, or a failed save, leaves no trace.
  void downloadReceipt(platform::Node page, const platform::Environment& where) override;

  std::shared_ptr<ReceiptPresentationLogic> presenter;

  const std::shared_ptr<Transfer>& transfer() const { return transfer_; }

 private:
  std::shared_ptr<Analytics> analytics_;
  std::shared_ptr<Transfer> transfer_;
};

}  // namespace tivaro
