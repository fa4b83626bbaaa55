/*
 * Runs the missing recipient information scene's work. loadFields hands the stored field sets and
 * the country to the presenter. updateRecipient sends the update on the I/O scheduler, takes the
 * answer on the main scheduler and moves the flow on. Results reach the screen only through the
 * presenter, and each presenter call is skipped while none is linked. A successful update replaces
 * the held recipient, so recipient() later hands the updated record back to the screen.
 */
#include "features/recipients/recipient_missing_interactor.hpp"

#include <utility>

#include "features/recipients/request_failure_event.hpp"
#include "features/review/form_value_conversion.hpp"
#include "flow/view_model.hpp"
#include "platform/async/weak_callback.hpp"

namespace tivaro {

using platform::Completion;

RecipientMissingInteractor::RecipientMissingInteractor(GetRecipientFields fields, RecipientData recipient,
                                                       std::optional<RecipientAccount> account, Quote quote,
                                                       Country country, TransferType method)
    : fields_(std::move(fields)),
      recipient_(std::move(recipient)),
      account_(std::move(account)),
      quote_(std::move(quote)),
      country_(std::move(country)),
      method_(method) {
  // The schedulers are taken once, from the environment in force at construction.
  const ViewModelEnvironment environment = ViewModelEnvironment{}.resolved();
  ioScheduler_ = environment.ioScheduler;
  mainScheduler_ = environment.mainScheduler;
}

void RecipientMissingInteractor::loadFields() {
  if (presenter) presenter->presentFields(fields_.fieldSets, country_);
}

RecipientRequest RecipientMissingInteractor::makeRecipientRequest(const FormValues& fields) const {
  // Stored fields go first and the form values are appended: a recipient with two stored fields
  // and a form giving one sends three.
  std::vector<AdditionalField> sent = recipient_.fields.value_or(std::vector<AdditionalField>{});
  for (AdditionalField& added : additionalFieldsFromFormValues(fields)) sent.push_back(std::move(added));
  return RecipientRequest{.country = country_.iso3Code,
                          .currency = quote_.destinationCurrencyISO3Code,
                          .method = std::string(rawValue(method_.id)),
                          .type = "PERSON",
                          .fields = std::move(sent)};
}

void RecipientMissingInteractor::updateRecipient(const FormValues& fields) {
  // Loading shows, and any earlier error clears, before the request starts.
  if (presenter) presenter->presentLoading();
  // The handlers hold the interactor only weakly, so a pending update does not keep it alive.
  auto weakSelf = weak_from_this();
  updateRecipientUC_->execute(recipient_.recipientId, makeRecipientRequest(fields))
      .subscribeOn(*ioScheduler_)
      .receiveOn(*mainScheduler_)
      .sink(platform::weakCallback(weakSelf,
                                   [](RecipientMissingInteractor& self, RecipientData updated) {
                                     self.analytics_->logEvent(EventOperation::putRecipients, EventOutcome::success(),
                                                               updated.requestId);
                                     // Kept so that going back hands on the updated record, not
                                     // the one the screen opened with.
                                     self.recipient_ = updated;
                                     self.moveToNextStep(updated);
                                   }),
            platform::weakCallback(weakSelf, [](RecipientMissingInteractor& self, const Completion<APIFailure>& end) {
              // The failure is logged even when no presenter is linked.
              if (end.isFailure()) logRequestFailure(*self.analytics_, EventOperation::putRecipients, end.error());
              if (!self.presenter) return;
              // Loading ends on success and failure alike, and only a failure also shows its
              // error.
              self.presenter->hideLoading();
              if (end.isFailure()) self.presenter->presentError(end.error());
            }))
      .store(subscriptions_);
}

void RecipientMissingInteractor::moveToNextStep(const RecipientData& recipient) {
  // Stored before nextStep() is asked, so the step is worked out from a flow state that already
  // holds the updated recipient.
  appState_->recipient = recipient;
  const StateStep next = appState_->nextStep();
  if (presenter) presenter->presentNextStep(next);
}

}  // namespace tivaro
