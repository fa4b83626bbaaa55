/*
 * Renders the cash-pickup step from a shared PickupLocationState and reports what the sender does
 * through two callbacks. The constructor subscribes to the state's four published values, so
 * body() is rebuilt whenever the view model changes any of them. body() lays out the card, one
 * row() per state row and the continue button. A dropdown choice goes through the environment's
 * scheduler before it reaches the owner, while a continue tap is forwarded at once.
 */
#include "features/recipient_accounts/cash_pickup/pickup_location_page.hpp"

#include <utility>
#include <vector>

#include "core/localization.hpp"
#include "flow/view_model.hpp"
#include "forms/fields/dynamic_picker_field.hpp"
#include "platform/async/scheduler.hpp"
#include "ui/color_role.hpp"
#include "ui/error_banner.hpp"
#include "ui/loading_views.hpp"
#include "ui/primary_button.hpp"
#include "ui/text_styles.hpp"

namespace tivaro {

using namespace platform;

namespace {

// The connection state in force (the shared observer outside tests).
constexpr Duration kSelectionDelay{0.2};

}  // namespace

PickupLocationPage::PickupLocationPage(std::shared_ptr<PickupLocationState> state, GeometryProxy parentGeometry,
                                       SelectOption onSelectOption, std::function<void()> onContinue)
    : state_(std::move(state)),
      parentGeometry_(parentGeometry),
      onSelectOption_(std::move(onSelectOption)),
      onContinue_(std::move(onContinue)) {
  // Without these subscriptions the page would keep the rows, spinner and button state of its
  // first render. The rows themselves are watched one by one in row().
  watch(state_->error, state_->isLoading, state_->fields, state_->isButtonEnabled);
}

Node PickupLocationPage::row(const std::shared_ptr<PickupLocationFieldOption>& entry) {
  // Watching the row means a republished picker or field of just this row also redraws the page.
  watch(*entry);
  auto picker = entry->picker.get();
  // Read-only binding: the getter asks the picker for its options on each read, so a picker whose
  // options change shows them, and writes coming from the field are dropped.
  Binding<std::optional<std::vector<OptionsSet>>> options(
      [picker] { return picker->fieldReadonlyData().options(); }, [](const std::optional<std::vector<OptionsSet>>&) {});
  Scheduler* scheduler = environment().scheduler;
  auto chosen = [entry, scheduler, report = onSelectOption_](const OptionsSet& option) {
    // The returned handle is released, so letting it go at the end of this lambda does not cancel
    // the delayed report.
    scheduler
        ->schedule(kSelectionDelay,
                   [entry, option, report] {
                     // The callback may be empty; then the choice stays only in the picker.
                     if (report) report(entry->id(), option);
                   })
        .release();
  };
  return Embed<DynamicPickerField>(std::move(picker), std::move(options),
                                   Binding<bool>::constant(state_->isLoading.get()), std::move(chosen), nullptr);
}

Node PickupLocationPage::body() {
  const auto& rows = state_->fields.get();
  std::vector<Node> card;
  card.push_back(Embed<ErrorBanner>(Binding<std::optional<APIFailure>>::constant(state_->error.get()),
                                    /*hideOnAction=*/false, nullptr, /*showButton=*/false, ColorRole::danger,
                                    Edge::bottom, currentConnection())
                     .accessibilityIdentifier("errorBanner"));
  card.push_back(TitleScreenText(localizedString("tvk_find_pickup_location"))
                     .multilineTextAlignment(TextAlignment::leading)
                     .lineLimit(5)
                     .fixedSize(false, true)
                     .foreground(ColorRole::text)
                     .frame({.maxWidth = infinity, .alignment = Alignment::leading})
                     .padding(Edge::top, 24));
  card.push_back(BodyText(localizedString("tvk_pickup_locations_drop_down"))
                     .multilineTextAlignment(TextAlignment::leading)
                     .lineLimit(5)
                     .fixedSize(false, true)
                     .foreground(ColorRole::textSecondary)
                     .padding(Edge::top, 16)
                     .padding(Edge::bottom, 38));
  for (std::size_t i = 0; i < rows.size(); ++i) card.push_back(row(rows[i]).identity(i));
  if (state_->isLoading.get()) {
    card.push_back(Embed<LoadingSpinnerView>().scaledToFit().padding(Edge::bottom, 16));
  }

  auto onContinue = [action = onContinue_] {
    if (action) action();
  };
  Node content =
      VStack({.alignment = HAlign::leading},
             {
                 VStack({.alignment = HAlign::center}, std::move(card))
                     .padding(Edge::horizontal, 18)
                     .background(ColorRole::foreground, {.ignoresSafeAreaEdges = Edge::all}),
                 Spacer(),
                 PrimaryButton(currentConnection(), Binding<bool>::constant(!state_->isButtonEnabled.get()),
                               std::move(onContinue), localizedString("tvk_continue_button"))
                     .body()
                     .padding(Edge::vertical, 32)
                     .padding(Edge::horizontal, 18)
                     .accessibilityIdentifier("continueButton"),
             })
          .frame({.minHeight = parentGeometry_.size.height});
  return VStack({.alignment = HAlign::leading}, {ScrollView(std::move(content))})
      .background(ColorRole::background, {.ignoresSafeAreaEdges = Edge::all});
}

}  // namespace tivaro
