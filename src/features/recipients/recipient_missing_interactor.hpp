#pragma once
// The missing recipient information scene's logic: presents the fields the chosen corridor needs
// and the recipient's record lacks, sends the recipient's stored fields followed by what the
// sender entered as one update (PUT), stores the platform's answer as the flow's recipient and
// asks the flow state for the next step. Main thread only.
//
// Ownership runs one way: the screen owns the interactor, the interactor its presenter, the
// presenter the view state.
#include <memory>
#include <optional>

#include "features/recipients/recipient_missing_presenter.hpp"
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

class RecipientMissingBusinessLogic {
 public:
  virtual ~RecipientMissingBusinessLogic() = default;

  // The missing field sets and the country to the presenter.
  virtual void loadFields() = 0;
  // Sends the update with the form values.
  virtual void updateRecipient(const FormValues& fields) = 0;
  // What the screen hands back when the sender leaves it.
  virtual const RecipientData& recipient() const = 0;
  virtual const std::optional<RecipientAccount>& account() const = 0;
};

class RecipientMissingInteractor final : public RecipientMissingBusinessLogic,
                                         public std::enable_shared_from_this<RecipientMissingInteractor> {
 public:
  // Resolves the update use case, Analytics and the flow state (fatal when one is missing) and
  // takes the schedulers of the view-model environment in force. Make it with make_shared.
  RecipientMissingInteractor(GetRecipientFields fields, RecipientData recipient,
                             std::optional<RecipientAccount> account, Quote quote, Country country,
                             TransferType method);

  void loadFields() override;
  void updateRecipient(const FormValues& fields) override;
  const RecipientData& recipient() const override { return recipient_; }
  const std::optional<RecipientAccount>& account() const override { return account_; }

  // The body of the update: the held recipient's fields as stored, then the filled form values
  // appended (nothing replaced, duplicates kept); the country, the quote's destination currency,
  // the method's code ("" without one) and "PERSON".
  RecipientRequest makeRecipientRequest(const FormValues& fields) const;
  // Stores the updated recipient as the flow's recipient (nothing else) and presents the next step.
  void moveToNextStep(const RecipientData& recipient);

  const GetRecipientFields& fields() const { return fields_; }
  const Quote& quote() const { return quote_; }
  const Country& country() const { return country_; }
  const TransferType& method() const { return method_; }

  std::shared_ptr<RecipientMissingPresentationLogic> presenter;

 private:
  GetRecipientFields fields_;
  RecipientData recipient_;
  std::optional<RecipientAccount> account_;
  Quote quote_;
  Country country_;
  TransferType method_;
  platform::Scheduler* ioScheduler_;
  platform::Scheduler* mainScheduler_;
  Inject<UpdateRecipientUseCase> updateRecipientUC_;
  Inject<Analytics> analytics_;
  Inject<TivaroFlowState> appState_;
  // Every update of the interactor's life; none is cancelled by a new one. Last, so it cancels
  // before the members its handlers use go.
  platform::CancellableBag subscriptions_;
};

}  // namespace tivaro
