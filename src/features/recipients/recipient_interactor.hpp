#pragma once
// The create and edit recipient scene's logic: presents the recipient form of the chosen corridor
// and method, sends what the sender entered as a new recipient (POST) or, while it holds one, as
// an update of that recipient (PUT), stores the platform's answer as the flow's recipient and
// asks the flow state for the next step. Every answer replaces the held recipient, so a second
// save by the same scene updates what the first one created. Main thread only.
//
// Ownership runs one way: the screen owns the interactor, the interactor its presenter, the
// presenter the view state.
#include <memory>
#include <optional>

#include "features/recipients/recipient_presenter.hpp"
#include "flow/inject.hpp"
#include "flow/tivaro_flow_state.hpp"
#include "model/get_recipient_fields.hpp"
#include "model/quote.hpp"
#include "model/recipient_account.hpp"
#include "model/recipient_data.hpp"
#include "model/recipient_request.hpp"
#include "model/transfer_type.hpp"
#include "platform/async/cancellable.hpp"
#include "platform/async/scheduler.hpp"
#include "services/analytics.hpp"
#include "services/recipient_use_cases.hpp"

namespace tivaro {

class RecipientBusinessLogic {
 public:
  virtual ~RecipientBusinessLogic() = default;

  // The field sets and the country to the presenter.
  virtual void loadFields() = 0;
  // Creates or updates the recipient from the form values.
  virtual void saveRecipient(const FormValues& values) = 0;
};

class RecipientInteractor final : public RecipientBusinessLogic,
                                  public std::enable_shared_from_this<RecipientInteractor> {
 public:
  // Resolves the flow state, the create and update use cases and Analytics (fatal when one is
  // missing) and takes the schedulers of the view-model environment in force. Without a
  // recipient the first save creates one. Make it with make_shared.
  RecipientInteractor(GetRecipientFields fields, Quote quote, Country country, TransferType method,
                      std::optional<RecipientAccount> account, std::optional<RecipientData> recipient);

  void loadFields() override;
  void saveRecipient(const FormValues& values) override;

  // The body of both saves: the country, the quote's receive currency, the method's code (""
  // without one), "PERSON" and the filled form values only, in form order.
  RecipientRequest makeRecipientRequest(const FormValues& values) const;
  // Stores the saved recipient as the flow's recipient (nothing else) and presents the next step.
  void continueFlow(const RecipientData& recipient);

  const GetRecipientFields& fields() const { return fields_; }
  const Quote& quote() const { return quote_; }
  const Country& country() const { return country_; }
  const TransferType& method() const { return method_; }
  const std::optional<RecipientAccount>& account() const { return account_; }
  // The recipient the next save updates; none: it creates one.
  const std::optional<RecipientData>& recipient() const { return recipient_; }

  std::shared_ptr<RecipientPresentationLogic> presenter;

 private:
  GetRecipientFields fields_;
  Quote quote_;
  Country country_;
  TransferType method_;
  std::optional<RecipientAccount> account_;
  std::optional<RecipientData> recipient_;
  platform::Scheduler* ioScheduler_;
  platform::Scheduler* mainScheduler_;
  Inject<TivaroFlowState> appState_;
  Inject<CreateRecipientUseCase> createRecipientUC_;
  Inject<UpdateRecipientUseCase> updateRecipientUC_;
  Inject<Analytics> analytics_;
  // Every save of the interactor's life; none is cancelled by a new one. Last, so it cancels
  // before the members its handlers use go.
  platform::CancellableBag subscriptions_;
};

}  // namespace tivaro
