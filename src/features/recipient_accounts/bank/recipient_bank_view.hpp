#pragma once
// The screen of the bank-account step. Two faces: while the view state holds no stored account,
// the form card (error banner "errorBanner", title, instructions and, once the country is known,
// the server-driven form); while it holds one, the summary card listing the account's details with
// a change button. Below either: the continue button ("continueButton") and the disclaimer.
// While loading, the whole screen takes no input under the loading view.
//
// The view keeps the double-submission guard (`isCreating`), picks one of the two continue paths
// and navigates; loading, saving and choosing the next step belong to the interactor.
//
//   // the view factory, for StateStep::bank():
//   auto view = std::make_shared<RecipientBankView>(router, onDimiss);
//   auto interactor = std::make_shared<RecipientBankInteractor>();
//   auto presenter = std::make_shared<RecipientBankPresenter>();
//   view->interactor = interactor; interactor->presenter = presenter; presenter->viewModel = view->viewModel();
//   view->loadFields(prefilled);
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "features/recipient_accounts/bank/recipient_bank_interactor.hpp"
#include "features/recipient_accounts/bank/recipient_bank_view_model.hpp"
#include "flow/inject.hpp"
#include "flow/tivaro_flow_state.hpp"
#include "flow/tivaro_router.hpp"
#include "model/additional_field.hpp"
#include "platform/ui/view.hpp"
#include "services/analytics.hpp"

namespace tivaro {

// One line of the stored account's summary.
struct BankSummaryRow {
  std::string label;
  std::string value;
  friend bool operator==(const BankSummaryRow&, const BankSummaryRow&) = default;
};

// The summary of a stored account's fields: "BANK" left out, the rest ordered by id (code-point
// order, equal ids keeping theirs), labelled by their name or else by the id read as words
// ("BANK_BRANCH" reads "Bank Branch"), valued by their display text.
std::vector<BankSummaryRow> bankSummaryRows(const std::vector<AdditionalField>& fields);

class RecipientBankView final : public platform::View {
 public:
  // Called when the sender leaves backwards: the flow's recipient account and the form values.
  using Dismissal = std::function<void(std::optional<RecipientAccount>, FormValues)>;

  // Makes a new view model; resolves Analytics and the flow state from the launch's container.
  // `router`: the session's router, which the screen pushes onto and pops.
  explicit RecipientBankView(std::shared_ptr<TivaroRouter> router, Dismissal onDimiss = nullptr);

  platform::Node body() override;

  // Loads the form through the interactor (nothing without one).
  void loadFields(std::optional<FormValues> prefilled);

  const std::shared_ptr<RecipientBankViewModel>& viewModel() const { return viewModel_; }

  // The navigation bar's back action: while editing a stored account it only ends the edit;
  // otherwise it hands the form values to `onDimiss` and pops.
  void back();

  // Set by whoever builds the step; while absent, load, change, back and save do nothing.
  std::shared_ptr<RecipientBankBusinessLogic> interactor;
  Dismissal onDimiss;

  static constexpr const char* viewedEvent = "RecipientBank - Viewed";
  static constexpr const char* continueTappedEvent = "RecipientBank - Continue Tapped";
  static constexpr const char* errorTappedEvent = "RecipientBank - Error Tapped";
  static constexpr const char* editTappedEvent = "RecipientBank - Edit Tapped";
  static constexpr const char* backTappedEvent = "RecipientBank - Back Tapped";

 private:
  platform::Node formCard();
  platform::Node summaryCard(const RecipientAccount& account);
  void continueTapped();
  void submit();
  void errorTapped();
  void changeTapped();
  void hideKeyboard();

  std::shared_ptr<RecipientBankViewModel> viewModel_;
  std::shared_ptr<TivaroRouter> router_;
  Inject<Analytics> analytics_;
  Inject<TivaroFlowState> appState_;
};

}  // namespace tivaro
