/*
 * Implements the recipient scene's interactor. loadFields hands the field sets and the country to
 * the presenter. saveRecipient builds one request from the form values, runs the create or update
 * use case on the I/O scheduler and handles the answer on the main one. A success logs the event,
 * replaces the held recipient and moves the flow on through continueFlow. A failure logs it and
 * shows the error with loading hidden.
 */
#include "features/recipients/recipient_interactor.hpp"

#include <utility>

#include "features/recipients/request_failure_event.hpp"
#include "features/review/form_value_conversion.hpp"
#include "flow/view_model.hpp"
#include "platform/async/weak_callback.hpp"

namespace tivaro {

using platform::Completion;

RecipientInteractor::RecipientInteractor(GetRecipientFields fields, Quote quote, Country country, TransferType method,
                                         std::optional<RecipientAccount> account,
                                         std::optional<RecipientData> recipient)
    : fields_(std::move(fields)),
      quote_(std::move(quote)),
      country_(std::move(country)),
      method_(method),
      account_(std::move(account)),
      recipient_(std::move(recipient)) {
  // The two scheduler pointers are copied once here, so changes to the environment after
  // construction do not reach this interactor's saves.
  const ViewModelEnvironment environment = ViewModelEnvironment{}.resolved();
  ioScheduler_ = environment.ioScheduler;
  mainScheduler_ = environment.mainScheduler;
}

void RecipientInteractor::loadFields() {
  if (presenter) presenter->presentFields(fields_.fieldSets, country_);
}

RecipientRequest RecipientInteractor::makeRecipientRequest(const FormValues& values) const {
  return RecipientRequest{.country = country_.iso3Code,
                          .currency = quote_.receiveAmount.currency.iso3Code,
                          .method = std::string(rawValue(method_.id)),
                          .type = "PERSON",
                          .fields = additionalFieldsFromFormValues(values)};
}

void RecipientInteractor::saveRecipient(const FormValues& values) {
  if (presenter) presenter->presentLoading();
  const RecipientRequest request = makeRecipientRequest(values);
  // Chosen before the call, while recipient_ still says which request is sent. The success handler
  // replaces recipient_ but logs this captured operation.
  const EventOperation operation = recipient_ ? EventOperation::putRecipients : EventOperation::postRecipients;
  auto save = recipient_ ? updateRecipientUC_->execute(recipient_->recipientId, request)
                         : createRecipientUC_->execute(request);
  // Both handlers reach the interactor through this weak reference instead of holding it, so a
  // pending save does not keep the interactor alive.
  auto weakSelf = weak_from_this();
  std::move(save)
      .subscribeOn(*ioScheduler_)
      .receiveOn(*mainScheduler_)
      .sink(platform::weakCallback(weakSelf,
                                   [operation](RecipientInteractor& self, RecipientData saved) {
                                     self.analytics_->logEvent(operation, EventOutcome::success(), saved.requestId);
                                     // Replacing the held recipient makes the next save a PUT of
                                     // this one, even after a first POST.
                                     self.recipient_ = saved;
                                     self.continueFlow(saved);
                                   }),
            platform::weakCallback(weakSelf, [operation](RecipientInteractor& self, const Completion<APIFailure>& end) {
              if (end.isFailure()) {
                logRequestFailure(*self.analytics_, operation, end.error());
                // The failure is logged even without a presenter; only the loading and error
                // display are skipped.
                if (!self.presenter) return;
                self.presenter->hideLoading();
                self.presenter->presentError(end.error(), true);
                return;
              }
              // After a success the value handler has already presented the next step, so
              // completion only turns loading off.
              if (self.presenter) self.presenter->hideLoading();
            }))
      .store(subscriptions_);
}

void RecipientInteractor::continueFlow(const RecipientData& recipient) {
  // Set before nextStep() is read, so the step rules see the saved recipient.
  appState_->recipient = recipient;
  const StateStep next = appState_->nextStep();
  if (presenter) presenter->presentNextStep(next);
}

}  // namespace tivaro
