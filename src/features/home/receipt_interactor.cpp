#include "features/home/receipt_interactor.hpp"

#include <utility>

#include "flow/inject.hpp"
#include "platform/ui/platform_services.hpp"
#include "platform/ui/renderer.hpp"
#include "platform/ui/view.hpp"
#include "ui/main_screen.hpp"

namespace tivaro {

ReceiptInteractor::ReceiptInteractor(std::shared_ptr<Transfer> transfer, std::shared_ptr<Analytics> analytics)
    : analytics_(analytics ? std::move(analytics) : Inject<Analytics>().wrappedValue()),
      transfer_(std::move(transfer)) {}

void ReceiptInteractor::loadReceipt() {
  if (presenter) presenter->presentReceipt(transfer_);
}

void ReceiptInteractor::downloadReceipt(platform::Node page, const platform::Environment& where) {
  // As wide as the screen and as tall as the whole page, in the colours it is shown in.
  const double width = mainScreenWidth();
  auto options = platform::SnapshotOptions::from(where);
  options.width = width;
  const auto image = platform::snapshotView(std::move(page).frame({.width = width}), options);
  if (!image) return;
  platform::PhotoAlbumSaver* album = where.services ? where.services->photoAlbum.get() : nullptr;
  if (!album) return;
  // Confirmed only once the album reports the image stored: a failed save is not a success.
  std::weak_ptr<ReceiptInteractor> weakSelf = weak_from_this();
  album->savePng(image->png(), [weakSelf](bool saved) {
    auto self = weakSelf.lock();
    if (!self || !saved) return;
    self->analytics_->track("Receipt - Receipt Downloaded Succeeded");
    if (self->presenter) self->presenter->presentSavedToPhotos();
  });
}

}  // namespace tivaro
