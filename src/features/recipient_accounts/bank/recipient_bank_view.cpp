/*
 * Builds the bank-account screen and turns its taps into interactor calls and navigation. The
 * constructor makes the view model and watches its published values, so writes by the presenter
 * render body() again. body() shows the summary card while the view model holds an account and the
 * form card otherwise. continueTapped() guards against double taps with isCreating, then submit()
 * either reuses the stored account or validates and saves the form. A next step other than
 * undefined is pushed and reset, and back() dismisses only when the interactor allows it.
 */
#include "features/recipient_accounts/bank/recipient_bank_view.hpp"

#include <algorithm>
#include <utility>

#include "core/localization.hpp"
#include "forms/fields/dynamic_form_view.hpp"
#include "forms/form_factory.hpp"
#include "platform/async/scheduler.hpp"
#include "platform/text/text.hpp"
#include "ui/card_view.hpp"
#include "ui/color_role.hpp"
#include "ui/disclaimer_view.hpp"
#include "ui/error_banner.hpp"
#include "ui/font_registration.hpp"
#include "ui/horizontal_rows.hpp"
#include "ui/loading_views.hpp"
#include "ui/primary_button.hpp"
#include "ui/pushed_screen_chrome.hpp"
#include "ui/text_styles.hpp"

namespace tivaro {

using namespace platform;

namespace {

// "BANK_BRANCH" reads "Bank Branch": blanks for "_", then each word's first character upper case
// and the rest lower case.
std::string idAsWords(const std::string& id) {
  std::string spaced = id;
  std::replace(spaced.begin(), spaced.end(), '_', ' ');
  std::string out;
  std::size_t start = 0;
  // Trace for "BANK_BRANCH": the first pass takes "BANK" up to the blank at 4 and gives "Bank".
  // The second finds no blank, so end becomes 11 and gives "Branch". A trailing "_" yields one
  // last empty word, so "A_" reads "A ".
  while (start <= spaced.size()) {
    const auto end = std::min(spaced.find(' ', start), spaced.size());
    const std::string word = spaced.substr(start, end - start);
    // The rest of the word is taken after first.size() bytes, whatever length firstCharacter
    // returns; an empty word adds nothing.
    const std::string first = firstCharacter(word);
    out += uppercased(first) + lowercased(word.substr(first.size()));
    if (end == spaced.size()) break;
    out += ' ';
    start = end + 1;
  }
  return out;
}

}  // namespace

std::vector<BankSummaryRow> bankSummaryRows(const std::vector<AdditionalField>& fields) {
  std::vector<const AdditionalField*> shown;
  for (const auto& field : fields) {
    if (field.id != "BANK") shown.push_back(&field);
  }
  // Only pointers are sorted, so `fields` keeps its order; the stable sort keeps equal ids in
  // their given order.
  std::stable_sort(shown.begin(), shown.end(), [](const auto* a, const auto* b) { return a->id < b->id; });
  std::vector<BankSummaryRow> rows;
  for (const auto* field : shown) {
    // A field's name wins over its id; an unnamed ACCOUNT_NUMBER is labelled "Account Number".
    rows.push_back({field->name ? *field->name : idAsWords(field->id), Misc::fieldDisplayText(*field)});
  }
  return rows;
}

RecipientBankView::RecipientBankView(std::shared_ptr<TivaroRouter> router, Dismissal dismissal)
    : onDimiss(std::move(dismissal)), viewModel_(std::make_shared<RecipientBankViewModel>()), router_(std::move(router)) {
  const auto& vm = *viewModel_;
  // The error is watched too, so the banner follows every presenter write.
  watch(vm.isLoading, vm.fields, vm.country, vm.isCreating, vm.account, vm.nextStep, vm.error);
}

void RecipientBankView::loadFields(std::optional<FormValues> prefilled) {
  if (interactor) interactor->loadFields(std::move(prefilled));
}

void RecipientBankView::hideKeyboard() {
  if (const auto& hide = environment().hideKeyboard) hide();
}

void RecipientBankView::continueTapped() {
  // A tap while a continue is running is ignored until one of the paths below, or presentError,
  // lowers isCreating.
  if (viewModel_->isCreating.get()) return;
  analytics_->track(continueTappedEvent);
  viewModel_->isCreating = true;
  submit();
}

void RecipientBankView::submit() {
  hideKeyboard();
  // A shown account that is not being edited is reused without validating; isCreating is lowered
  // as soon as the call returns.
  if (viewModel_->account.get() && interactor && !interactor->isEditing()) {
    interactor->continueWithStoredAccount();
    viewModel_->isCreating = false;
    return;
  }
  // An invalid form ends the continue action here so the next tap is accepted.
  if (!viewModel_->validate()) {
    viewModel_->isCreating = false;
    return;
  }
  // isCreating stays raised while the save runs.
  if (interactor) interactor->saveAccount(viewModel_->fields.get());
}

void RecipientBankView::errorTapped() {
  const auto& error = viewModel_->error.get();
  // An absent error is tracked with an empty message.
  analytics_->track(errorTappedEvent, {{"error", error ? error->error.message : std::string()}});
  // The banner's action retries through submit() without the isCreating check of continueTapped().
  submit();
}

void RecipientBankView::changeTapped() {
  analytics_->track(editTappedEvent);
  if (interactor) interactor->edit();
}

void RecipientBankView::back() {
  hideKeyboard();
  // While editing, the interactor only ends the edit and returns false, so nothing is tracked and
  // the screen stays.
  if (!interactor || !interactor->back()) return;
  analytics_->track(backTappedEvent);
  // The flow's account and the current values are handed over before the pop, so a later load can
  // be prefilled with them.
  if (onDimiss) onDimiss(appState_->recipientAccount, viewModel_->fields.get());
  router_->pop();
}

Node RecipientBankView::formCard() {
  const auto& vm = viewModel_;
  std::vector<Node> card;
  card.push_back(Embed<ErrorBanner>(bind(vm->error), /*hideOnAction=*/false, [this] { errorTapped(); },
                                    /*showButton=*/true, ColorRole::danger, Edge::top, currentConnection())
                     .accessibilityIdentifier("errorBanner"));
  card.push_back(TitleScreenText(localizedString("tvk_transfer_to_bank_account"))
                     .padding(Edge::top, 16)
                     .foreground(ColorRole::text));
  card.push_back(Text(localizedString("tvk_bank_inst"))
                     .font(moduleFont("SFProText-Regular", 16))
                     .foreground(ColorRole::textSecondary)
                     .padding(Edge::vertical, 16)
                     .lineLimit(3));
  // The form waits for the country, which presentFields sets after the fields.
  if (const auto& country = vm->country.get()) {
    card.push_back(Embed<DynamicFormView>(bind(vm->fields), bind(vm->isLoading), *country, currentConnection()));
  }
  return CardView(VStack({.alignment = HAlign::leading, .spacing = 0}, std::move(card)));
}

Node RecipientBankView::summaryCard(const RecipientAccount& account) {
  std::vector<Node> rows;
  rows.push_back(HorizontalButtonView(localizedString("tvk_recipient_bank_details"), localizedString("tvk_change"),
                                      true, [this] { changeTapped(); })
                     .padding(Edge::bottom, 16));
  const auto summary = bankSummaryRows(account.fields);
  // Each row takes its index in the summary as its identity.
  for (std::size_t i = 0; i < summary.size(); ++i) {
    rows.push_back(HorizontalTextView(summary[i].label, summary[i].value, ColorRole::textSecondary, ColorRole::text, 0)
                       .padding(Edge::bottom, 12)
                       .identity(i));
  }
  return VStack({.alignment = HAlign::center}, {CardView(VStack({.alignment = HAlign::center}, std::move(rows)))});
}

Node RecipientBankView::body() {
  const auto& vm = viewModel_;
  // Read once per render; the disabled content and the loading overlay both follow this value.
  const bool loading = vm->isLoading.get();
  const auto& account = vm->account.get();
  // The content is framed at least as large as the available space, so the spacer pushes the
  // button and disclaimer down when the card is short.
  Node content = GeometryReader([this, account](GeometryProxy geometry) {
    return ScrollView(VStack({.alignment = HAlign::center},
                             {
                                 account ? summaryCard(*account) : formCard(),
                                 Spacer(),
                                 PrimaryButton(currentConnection(), Binding<bool>::constant(false),
                                               [this] { continueTapped(); }, localizedString("tvk_continue_button"))
                                     .body()
                                     .accessibilityIdentifier("continueButton")
                                     .padding(Edge::horizontal, 16)
                                     .padding(Edge::top, 16),
                                 DisclaimerView(localizedString("tvk_recipient_account_detailsReviewDisclaimer")),
                             })
                          .frame({.minWidth = geometry.size.width, .minHeight = geometry.size.height}));
  });
  return pushedScreenChrome(
             ZStack({std::move(content).disabled(loading), If(loading, [] { return LoadingStateView(); })}),
             currentConnection(), [this] { back(); }, {.inlineTitle = false, .backLoading = bind(vm->isLoading)})
      .accessibilityIdentifier("recipientBankView")
      .onAppear([this] {
        // Tracked on a later main-queue turn, as the appearance task does; not once the screen is gone.
        environment().scheduler->schedule(
            [analytics = analytics_.wrappedValue(), screen = std::weak_ptr<RecipientBankViewModel>(viewModel_)] {
              if (screen.lock()) analytics->track(viewedEvent);
            });
      })
      .onChange(vm->nextStep.get(), [vm, router = router_](const StateStep& step) {
        // Resetting to undefined below triggers this handler again; this guard keeps it from
        // pushing.
        if (step.caseName() == "undefined") return;
        // The view model's current step is pushed, then reset so the same step can be pushed again
        // later.
        router->push(vm->nextStep.get());
        vm->nextStep = StateStep::undefined();
      });
}

}  // namespace tivaro
