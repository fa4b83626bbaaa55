/*
 * Runs the bank search sheet's model. make builds it and starts a pipeline that waits for the
 * published search text to settle on the main scheduler, then calls searchBanks. searchBanks
 * empties the list, raises isLoading and sends a getBanks request on the io scheduler. The answer
 * replaces filtered, and the completion lowers isLoading on success or failure. select writes the
 * pick through the binding, then calls the dismiss action. Every callback holds the model weakly,
 * so a model that has been released ignores late answers.
 */
#include "features/recipient_accounts/bank/bank_receipt_bottom_modal_model.hpp"

#include <utility>

#include "core/tivaro_configuration.hpp"
#include "features/recipient_accounts/bank/recipient_bank_end_points.hpp"
#include "model/filterable.hpp"
#include "platform/async/weak_callback.hpp"

namespace tivaro {
namespace {

// How long the text must stay unchanged before a search runs.
constexpr platform::Duration kSearchDebounce{1.5};

}  // namespace

std::shared_ptr<BankReceiptBottomModalModel> BankReceiptBottomModalModel::make(
    std::optional<std::string> id, Country country, platform::Binding<std::optional<OptionsSet>> selected,
    std::function<void()> onDismiss) {
  // The Passkey keeps construction inside make, because start needs weak_from_this, which works
  // only once a shared_ptr owns the model.
  auto model = std::make_shared<BankReceiptBottomModalModel>(Passkey{}, std::move(id), std::move(country),
                                                             std::move(selected), std::move(onDismiss));
  model->start();
  return model;
}

BankReceiptBottomModalModel::BankReceiptBottomModalModel(Passkey, std::optional<std::string> id, Country country,
                                                         platform::Binding<std::optional<OptionsSet>> selected,
                                                         std::function<void()> onDismiss)
    : id_(std::move(id)),
      country_(std::move(country)),
      onDismiss_(std::move(onDismiss)),
      selected_(std::move(selected)),
      environment_(TivaroConfiguration::shared().environment()) {
  // make takes no environment, so the schedulers always come from the default
  // ViewModelEnvironment.
  const auto schedulers = ViewModelEnvironment{}.resolved();
  ioScheduler_ = schedulers.ioScheduler;
  mainScheduler_ = schedulers.mainScheduler;
}

void BankReceiptBottomModalModel::start() {
  // The current text at once, then every change; each restarts the wait.
  textPipeline_ = filter.publisher()
                      .debounce(kSearchDebounce, *mainScheduler_)
                      .sink(platform::weakCallback(weak_from_this(), [](BankReceiptBottomModalModel& model,
                                                                        const std::string& text) {
                        model.searchBanks(text);
                      }));
}

void BankReceiptBottomModalModel::searchBanks(const std::string& text) {
  // The old list is cleared before the request, so the sheet shows no banks while the new search
  // runs.
  filtered = std::vector<OptionsSet>();
  const std::string query = searchFolded(text);
  isLoading = true;

  const auto request = RecipientBankEndPoints::getBanks(country_.iso3Code, query).request(environment_);
  // Assigning search_ drops the previous Cancellable, which cancels any search still in flight.
  search_ = requestOptions(*networkRequest_, request)
                .subscribeOn(*ioScheduler_)
                .receiveOn(*mainScheduler_)
                .sink(platform::weakCallback(weak_from_this(),
                                             [](BankReceiptBottomModalModel& model, std::vector<OptionsSet> banks) {
                                               // Only the latest search's answer lands here; the
                                               // completion handler below lowers isLoading whether
                                               // the request succeeded or failed.
                                               model.filtered = std::move(banks);
                                             }),
                      platform::weakCallback(weak_from_this(),
                                             [](BankReceiptBottomModalModel& model,
                                                const platform::Completion<APIFailure>&) { model.isLoading = false; }));
}

void BankReceiptBottomModalModel::select(const OptionsSet& option) {
  // The binding is set before the dismiss action, so the field already holds the choice when the
  // sheet closes.
  selected_.set(option);
  if (onDismiss_) onDismiss_();
}

}  // namespace tivaro
