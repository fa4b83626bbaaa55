#pragma once
// The model of the bank search sheet: the sender types part of a bank's name, and 1.5 s after the
// last change the platform's banks of the country whose folded name contains it are listed.
// Picking one writes it into the form field's value and closes the sheet. Main thread only.
//
//   auto model = BankReceiptBottomModalModel::make(fieldId, country, bind(fieldValue), [&] { close(); });
//
// - The first search (empty text) runs 1.5 s after the model is made; equal texts are searched
//   again; there is no minimum length.
// - The text is lower-cased and its diacritics folded ("Ñuñoa" -> "nunoa"), not trimmed.
// - A new search cancels the one still running, so an older answer never replaces a newer list and
//   `isLoading` follows the latest search. A failed search only ends the loading: the list stays
//   empty and nothing is shown or logged.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "flow/inject.hpp"
#include "flow/view_model.hpp"
#include "model/country.hpp"
#include "model/options_set.hpp"
#include "platform/async/cancellable.hpp"
#include "platform/async/published.hpp"
#include "platform/ui/binding.hpp"
#include "services/requestable.hpp"
#include "tivaro/tivaro_environment.hpp"

namespace tivaro {

class BankReceiptBottomModalModel final : public std::enable_shared_from_this<BankReceiptBottomModalModel> {
  struct Passkey {};

 public:
  // Resolves the Requestable (fatal when unregistered) and reads the environment once; schedulers
  // from ViewModelEnvironment{}.resolved(). The search pipeline starts at once.
  static std::shared_ptr<BankReceiptBottomModalModel> make(std::optional<std::string> id, Country country,
                                                           platform::Binding<std::optional<OptionsSet>> selected,
                                                           std::function<void()> onDismiss = nullptr);

  BankReceiptBottomModalModel(Passkey, std::optional<std::string> id, Country country,
                              platform::Binding<std::optional<OptionsSet>> selected, std::function<void()> onDismiss);
  BankReceiptBottomModalModel(const BankReceiptBottomModalModel&) = delete;
  BankReceiptBottomModalModel& operator=(const BankReceiptBottomModalModel&) = delete;

  // The search text.
  platform::Published<std::string> filter{std::string()};
  // The banks of the latest answer, in the platform's order.
  platform::Published<std::vector<OptionsSet>> filtered{std::vector<OptionsSet>()};
  // A search is under way.
  platform::Published<bool> isLoading{false};

  // Empties the list and asks the platform for the banks matching the folded text.
  void searchBanks(const std::string& text);
  // Sets the field's value, then closes the sheet when a dismiss action was given.
  void select(const OptionsSet& option);

  const std::optional<std::string>& id() const { return id_; }
  const Country& country() const { return country_; }
  TivaroEnvironment environment() const { return environment_; }

 private:
  void start();

  std::optional<std::string> id_;
  Country country_;
  std::function<void()> onDismiss_;
  platform::Binding<std::optional<OptionsSet>> selected_;
  Inject<Requestable> networkRequest_;
  TivaroEnvironment environment_;
  platform::Scheduler* ioScheduler_;
  platform::Scheduler* mainScheduler_;
  platform::Cancellable textPipeline_;
  platform::Cancellable search_;  // the latest search; replacing it cancels the one before
};

}  // namespace tivaro
