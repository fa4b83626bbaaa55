#include "features/home/receipt_interactor.hpp"

#include <utility>

#include "flow/inject.hpp"
#include "platform/ui/view.hpp"

namespace tivaro {

ReceiptInteractor::ReceiptInteractor(std::shared_ptr<Transfer> transfer, std::shared_ptr<Analytics> analytics)
    : analytics_(analytics ? std::move(analytics) : Inject<Analytics>().wrappedValue()),
      transfer_(std::move(transfer)) {}

void ReceiptInteractor::loadReceipt() {
  if (presenter) presenter->presentReceipt(transfer_);
}

void ReceiptInteractor::downloadReceipt(platform::Node, const platform::Environment&) {}

}  // namespace tivaro
