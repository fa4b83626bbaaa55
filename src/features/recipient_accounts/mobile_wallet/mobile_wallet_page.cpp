/*
 * Renders the mobile-wallet step from the view model's State and forwards every tap and edit to
 * the Actions callbacks. body() stacks an optional error banner, the intro card, the field card, a
 * spinner and the continue button, then wraps them in the phone-change alert. Each row becomes a
 * phone field or a provider dropdown, depending on the dynamic type of the state's value at that
 * index. Two local values, openingReported_ and confirmations_, stop the alert from reporting its
 * opening twice and give the alert a new identity after each confirmation.
 */
#include "features/recipient_accounts/mobile_wallet/mobile_wallet_page.hpp"

#include <utility>
#include <vector>

#include "core/localization.hpp"
#include "forms/fields/dynamic_phone_field.hpp"
#include "forms/fields/dynamic_picker_field.hpp"
#include "ui/card_view.hpp"
#include "ui/color_role.hpp"
#include "ui/custom_alert.hpp"
#include "ui/error_banner.hpp"
#include "ui/inline_alert.hpp"
#include "ui/loading_views.hpp"
#include "ui/primary_button.hpp"
#include "ui/text_styles.hpp"

namespace tivaro {

using namespace platform;

namespace {

// The connection state in force (the shared observer outside tests).
void run(const std::function<void()>& action) {
  // Any callback in Actions may be empty; routing calls through here turns an empty one into a
  // no-op.
  if (action) action();
}

}  // namespace

MobileWalletPage::MobileWalletPage(std::shared_ptr<MobileWalletViewModel::State> state, Actions actions)
    : state_(std::move(state)), actions_(std::move(actions)) {
  // These five published values drive everything body() draws, so a change in any of them rebuilds
  // the page.
  watch(state_->error, state_->isLoading, state_->fields, state_->hasChangedPhoneSheet, state_->isButtonDisabled);
}

Node MobileWalletPage::row(std::size_t index) {
  const auto& value = state_->fields.get()[index];
  if (auto phone = std::dynamic_pointer_cast<PhoneFieldValue>(value)) {
    auto state = state_;
    Binding<std::shared_ptr<PhoneFieldValue>> binding(
        [state, index, phone] {
          const auto& fields = state->fields.get();
          auto current = index < fields.size() ? std::dynamic_pointer_cast<PhoneFieldValue>(fields[index]) : nullptr;
          return current ? current : phone;
        },
        [state, index](const std::shared_ptr<PhoneFieldValue>& replacement) {
          // The setter copies the list, swaps the entry and republishes the copy, so watchers see
          // a new list. An index past the end, left by a shrunken list, is ignored.
          auto fields = state->fields.get();
          if (index >= fields.size()) return;
          fields[index] = replacement;
          state->fields = std::move(fields);
        });
    // Text edits and country changes both only signal that the phone changed; neither passes the
    // new value on.
    auto updated = [action = actions_.onUpdatePhone] { run(action); };
    return Embed<DynamicPhoneField>(
               std::move(binding), state_->country, Binding<bool>::constant(state_->isLoading.get()),
               [updated](const std::string&) { updated(); }, [action = actions_.onTapPhone] { run(action); },
               [updated](const std::optional<CountryCallingCode>&) { updated(); }, currentConnection())
        .accessibilityIdentifier("phoneField");
  }
  if (auto picker = std::dynamic_pointer_cast<PickerFieldValue<OptionsSet>>(value)) {
    // The options are fixed at this render; a new list shows only after the state is republished
    // and the page redrawn.
    auto options = Binding<std::optional<std::vector<OptionsSet>>>::constant(picker->fieldReadonlyData().options());
    auto selected = [action = actions_.onSelectProvider](const OptionsSet& option) {
      // Reports the option's id and display name rather than the option itself.
      if (action) action(option.id, option.name);
    };
    return Embed<DynamicPickerField>(picker, std::move(options), Binding<bool>::constant(state_->isLoading.get()),
                                     std::move(selected), [action = actions_.onTapProvider] { run(action); })
        .accessibilityIdentifier("providerField");
  }
  // Any other field type draws nothing but still takes its index, so the rows after it keep their
  // positions.
  return EmptyView();
}

Node MobileWalletPage::fieldsCard() {
  std::vector<Node> rows;
  // state_->country is handed to the phone field, and no rows are drawn until it is set.
  if (state_->country) {
    for (std::size_t i = 0; i < state_->fields.get().size(); ++i) rows.push_back(row(i).identity(i));
  }
  return CardView(VStack({.alignment = HAlign::center, .spacing = 8}, std::move(rows)));
}

Node MobileWalletPage::phoneUpdateAlert(Node content) {
  const bool shown = state_->hasChangedPhoneSheet.get();
  // The view model alone opens and closes the alert: the alert's own lowering writes nothing.
  auto isPresented = Binding<bool>([state = state_] { return state->hasChangedPhoneSheet.get(); }, [](const bool&) {});
  // The message's onAppear may run more than once while the alert is up; the flag lets only the
  // first one report the opening. The flag is cleared below when the alert closes.
  auto opened = [reported = bind(openingReported_), action = actions_.onOpenPhoneUpdateModal] {
    if (reported.get()) return;
    reported.set(true);
    run(action);
  };
  auto message = [opened] {
    return BodyText(localizedString("tvk_mobile_wallet_update_number_confirmation"))
        .accessibilityIdentifier("updatePhoneNumberAlert")
        .onAppear(opened);
  };
  // Counting confirmations changes the alert's identity on the next render, so a later
  // presentation starts from a new alert rather than the confirmed one.
  auto confirm = [confirmations = bind(confirmations_), action = actions_.onConfirmPhoneChange] {
    run(action);
    confirmations.set(confirmations.get() + 1);
  };
  std::vector<CustomAlertAction> buttons{
      {localizedString("tvk_confirm_I_understand"), std::move(confirm), ColorRole::buttonColor},
      {localizedString("tvk_cancel_button"), [action = actions_.onCancelPhoneChange] { run(action); },
       ColorRole::buttonColor},
  };
  auto makeAlert = [isPresented, message, buttons, attempt = confirmations_.get()] {
    return Node(std::make_shared<CustomAlert>(isPresented, localizedString("tvk_mobile_wallet_update_number"),
                                              ColorRole::text, message, buttons))
        .identity(attempt);
  };
  return presentModalAlert(std::move(content), std::move(isPresented), std::move(makeAlert))
      .onChange(shown, [reported = bind(openingReported_)](bool now) {
        // Only a close resets the flag, so the next opening is reported again.
        if (!now) reported.set(false);
      });
}

Node MobileWalletPage::body() {
  std::vector<Node> column;
  if (state_->error.get()) {
    auto bannerAction = [state = state_, onContinue = actions_.onContinue, onReload = actions_.onReload] {
      // With no fields loaded, the banner's button retries the load; otherwise it runs continue.
      run(state->fields.get().empty() ? onReload : onContinue);
    };
    // Unlike the other values, the error is bound two-way, so the banner works on the live state
    // rather than a copy taken at render.
    column.push_back(Embed<ErrorBanner>(bind(state_->error), /*hideOnAction=*/true, std::move(bannerAction),
                                        /*showButton=*/true, ColorRole::danger, Edge::top, currentConnection())
                         .accessibilityIdentifier("errorBanner"));
  }
  column.push_back(CardView(VStack({.alignment = HAlign::leading, .spacing = 16},
                                   {
                                       TitleScreenText(localizedString("tvk_mobile_wallet"))
                                           .frame({.maxWidth = infinity, .alignment = Alignment::leading}),
                                       BodyText(localizedString("tvk_mobile_wallet_description"))
                                           .foreground(ColorRole::textSecondary)
                                           .frame({.maxWidth = infinity, .alignment = Alignment::leading}),
                                       AlertView({.title = localizedString("tvk_mobile_wallet_avoid_delays"),
                                                  .message = localizedString(
                                                      "tvk_mobile_wallet_mobile_wallet_international_settings"),
                                                  .type = AlertType::neutral}),
                                   })));
  column.push_back(fieldsCard());
  if (state_->isLoading.get()) column.push_back(Embed<LoadingSpinnerView>());
  column.push_back(Spacer());
  // The button binds to isButtonDisabled directly, so no negation is needed here.
  column.push_back(PrimaryButton(currentConnection(), bind(state_->isButtonDisabled),
                                 [action = actions_.onContinue] { run(action); }, localizedString("tvk_continue_button"))
                       .body()
                       .accessibilityIdentifier("continueButton")
                       .padding(Edge::horizontal, 16)
                       .padding(Edge::bottom, 24));
  return phoneUpdateAlert(VStack({.alignment = HAlign::leading, .spacing = 0}, std::move(column)));
}

}  // namespace tivaro
