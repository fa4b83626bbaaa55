#pragma once
// The transfer-details screen: a title card above a scroll view that holds the transfer's
// sections and, at the end, the receipt link with the delivery-time note; a loading overlay
// while the transfer is fetched; a danger block with a retry link instead of the content while
// there is an error (a failed fetch, or the device offline).
//
// Two ways in: pushed for the `transferDetails` step with the transfer (nothing is fetched), or
// as the root of a launch for one transfer, given only its id (fetched, then shown 1.0 s after it
// arrives). The scene is wired by DetailsOfTransferViewConfigurator:
//
//   auto view = std::make_shared<DetailsOfTransferView>(std::make_shared<DetailsOfTransferViewModel>(), router);
//   DetailsOfTransferViewConfigurator::configure(view, std::nullopt, step.payloadTransfer(),
//                                                step.payloadSenderAccount());
//
// Back pops the router; on the root of a launch (the router holds no step) it runs `closeAction`
// instead, which closes the module. The retry link pops (nothing on the root) and loads again.
// Main thread.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "features/home/details_of_transfer_view_interactor.hpp"
#include "features/home/details_of_transfer_view_model.hpp"
#include "platform/ui/view.hpp"
#include "services/analytics.hpp"
#include "services/connection_observer.hpp"

namespace tivaro {

class TivaroRouter;

class DetailsOfTransferView final : public platform::View {
 public:
  // `analytics` defaults to the launch's facade (fatal when unregistered).
  DetailsOfTransferView(std::shared_ptr<DetailsOfTransferViewModel> viewModel, std::shared_ptr<TivaroRouter> router,
                        std::shared_ptr<Analytics> analytics = nullptr);

  platform::Node body() override;

  // Sends "TransferDetails - Viewed" and asks the interactor to load (run once, by the builder).
  void loadData();
  void backTapped();
  void tryAgainTapped();
  void receiptTapped();

  std::shared_ptr<DetailsOfTransferViewBusinessLogic> interactor;
  // What Back does on the root of a launch for one transfer, where there is nothing to pop.
  std::function<void()> closeAction;

  const std::shared_ptr<DetailsOfTransferViewModel>& viewModel() const { return viewModel_; }

 private:
  platform::Node content();
  platform::Node errorBlock();
  platform::Node detailSections();
  // Each builds its rows from the transfer shown; the first three keep them in the view model.
  platform::Node paymentRows();
  platform::Node recipientRows();
  platform::Node deliveryRows();
  platform::Node paymentMethodSection(const SenderAccount& account);
  platform::Node paymentMethodRows(const std::vector<AdditionalField>& fields);
  platform::Node detailSection(const char* titleKey, platform::Node content);
  platform::Node detailRows(const std::vector<LabelValuePair>& rows);
  platform::Node receiptFooter();

  std::shared_ptr<DetailsOfTransferViewModel> viewModel_;
  std::shared_ptr<TivaroRouter> router_;
  std::shared_ptr<Analytics> analytics_;
  const ConnectionObserver* connection_;
};

struct DetailsOfTransferViewConfigurator {
  // Links view, interactor, presenter and the view's model, runs the view's load step once and
  // returns the view.
  static std::shared_ptr<DetailsOfTransferView> configure(std::shared_ptr<DetailsOfTransferView> view,
                                                          std::optional<std::string> transferId,
                                                          std::shared_ptr<Transfer> transfer,
                                                          std::optional<SenderAccount> senderAccount);
};

}  // namespace tivaro
