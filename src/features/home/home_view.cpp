/*
 * Builds the home screen's node tree from the published values of `HomeViewModel` and the shared
 * configuration. The constructor watches exactly the values that `body` reads. `body` stacks the
 * top card, the recipients card, the menu and the footer. Taps record an analytics event and push
 * a router step. `HomeViewConfigurator::configure` is the only place here that sets an interactor,
 * links it to a new presenter and the view's model, and starts the first load. Without an
 * interactor, loading and the navigation-bar style do nothing.
 */
#include "features/home/home_view.hpp"

#include <string>
#include <utility>
#include <vector>

#include "core/localization.hpp"
#include "core/tivaro_configuration.hpp"
#include "platform/ui/application.hpp"
#include "tivaro/tivaro.hpp"
#include "ui/card_view.hpp"
#include "ui/color_role.hpp"
#include "ui/error_banner.hpp"
#include "ui/inline_alert.hpp"
#include "ui/primary_button.hpp"
#include "ui/text_styles.hpp"

namespace tivaro {

using namespace platform;

namespace {

// A failure with this code hides the banner's retry button.
constexpr const char* kNotEmptyValidator = "NotEmptyValidator";

// The connection state in force (the shared observer outside tests).
Node chevron() { return SystemImage("chevron.right").resizable().frame(20, 20).foreground(ColorRole::primary); }

}  // namespace

HomeView::HomeView(std::shared_ptr<TivaroRouter> router, std::shared_ptr<HomeViewModel> viewModel,
                   std::shared_ptr<Analytics> analytics)
    : router_(std::move(router)), viewModel_(std::move(viewModel)), analytics_(std::move(analytics)) {
  const auto& vm = *viewModel_;
  // Configuration changes are watched because `body` reads the sender id and the account-funding
  // flag.
  watch(vm.error, vm.menuItems, vm.holidayStrings, vm.showHolidayAlert, vm.pendingTransfers, vm.historicalTransfers,
        TivaroConfiguration::shared().changed());
}

void HomeView::loadData() {
  // Corridors are requested before transfers. Both calls start asynchronous work and return
  // without waiting.
  if (!interactor_) return;
  interactor_->fetchCorridors();
  interactor_->fetchTransfers();
}

void HomeView::retry() {
  const auto& failure = viewModel_->error.get();
  // With no stored failure, the event is logged with an empty message.
  analytics_->track("Home - Error Tapped", {{"error", failure ? failure->error.message : ""}});
  loadData();
}

Node HomeView::body() {
  // While the sender id is empty, the whole screen ignores taps.
  const bool senderKnown = !TivaroConfiguration::shared().senderId().empty();
  // The geometry sets the stack's minimum height to the visible height, so the `Spacer` pushes the
  // footer to the bottom when the content is short.
  Node scroll = GeometryReader([this](GeometryProxy geometry) {
    return ScrollView(VStack({.alignment = HAlign::leading, .spacing = 16},
                             {topCard(), recipientsCard(), menu(), Spacer(), footer()})
                          .frame({.minHeight = geometry.size.height})
                          .background(ColorRole::background, {.ignoresSafeAreaEdges = Edge::all}),
                      Axis::vertical, true);
  });
  return ZStack({.alignment = Alignment::center}, {std::move(scroll)})
      .background(ColorRole::background, {.ignoresSafeAreaEdges = Edge::all})
      .disabled(!senderKnown)
      .onAppear([this] {
        // The style is applied only when the environment has an application and an interactor is
        // set.
        if (Application* app = environment().application; app && interactor_) interactor_->applyNavigationBarStyle(*app);
      })
      .accessibilityIdentifier("homeScreen");
}

Node HomeView::topCard() {
  const auto& failure = viewModel_->error.get();
  // The retry button shows for any failure except `NotEmptyValidator`, and also when there is no
  // failure; for example, a code of "Timeout" or no code at all shows it.
  const bool showRetry = !failure || failure->error.code.value_or("") != kNotEmptyValidator;
  auto start = [this] {
    analytics_->track("Home - StartTransfer Tapped");
    // The flow state is reset first, so the start step begins from cleared state.
    flowState_->reset();
    router_->push(StateStep::startTransfer());
  };
  std::vector<Node> items{
      TitleScreenText(localizedString("tvk_send_money_internationally"))
          .foreground(ColorRole::text)
          .frame({.maxWidth = infinity, .alignment = Alignment::leading}),
      BodyText(localizedString("tvk_home_screen_sub_title_description"))
          .foreground(ColorRole::textSecondary)
          .frame({.maxWidth = infinity, .alignment = Alignment::leading}),
      PrimaryButton(currentConnection(), Binding<bool>::constant(false), std::move(start),
                    localizedString("tvk_start_a_transfer"))
          .body()
          .accessibilityIdentifier("startATransferButton")
          .padding(Edge::bottom, 16),
      Embed<ErrorBanner>(bind(viewModel_->error), false, [this] { retry(); }, showRetry,
                         ViewColor(ColorRole::danger), Edge::top, currentConnection())
          .accessibilityIdentifier("homeErrorBanner"),
  };
  // The notice shows only while `showHolidayAlert` is true, and dismissing it sets that flag to
  // false.
  if (viewModel_->showHolidayAlert.get()) items.push_back(holidayNotice());
  return CardView(VStack({.alignment = HAlign::center, .spacing = 16}, std::move(items)));
}

Node HomeView::holidayNotice() {
  // The dismiss action holds its own copy of the view model pointer, not `this`.
  auto dismiss = [vm = viewModel_] { withAnimation(Animation::standard(), [&] { vm->showHolidayAlert = false; }); };
  // If no holiday lines have arrived yet, the list is empty.
  return AlertView({.title = localizedString("tvk_attention_possible_delays"),
                    .message = localizedString("tvk_cash_pickup_holiday_delays"),
                    .list = viewModel_->holidayStrings.get().value_or(std::vector<std::string>{}),
                    .type = AlertType::neutral,
                    .actions = HStack({.alignment = VAlign::top, .spacing = 8},
                                      {AlertViewButton(std::move(dismiss), localizedString("tvk_dismiss"))
                                           .accessibilityIdentifier("holidayDismissButton")})
                                   .padding(Edge::top, 8)})
      .accessibilityIdentifier("holidayNotice");
}

Node HomeView::recipientsCard() {
  Node icon = Image("recipient")
                  .resizable()
                  .renderingMode(ImageRendering::asTemplate)
                  .scaledToFit()
                  .frame(20, 20)
                  .foreground(ColorRole::icon)
                  .tint(ColorRole::icon)
                  .frame(48, 48)
                  .background(ColorRole::primaryLight)
                  .clip(ShapeSpec::roundedRectangle(100, true));
  Node label = CardView(HStack({.alignment = VAlign::center},
                               {
                                   HStack({.alignment = VAlign::center, .spacing = 16},
                                          {std::move(icon), BodyImportantText(localizedString("tvk_recipients_list_title"))})
                                       .padding(Edge::vertical, 16),
                                   Spacer(),
                                   HStack({.alignment = VAlign::center, .spacing = 16}, {chevron()})
                                       .padding(Edge::vertical, 16),
                               }));
  auto open = [this] {
    analytics_->track("Home - Recipients Tapped");
    router_->push(StateStep::recipientList(false));
  };
  return Button(std::move(open), std::move(label)).accessibilityIdentifier("recipientsButton");
}

Node HomeView::menuRow(const HomeMenuItem& item, bool withBadge, const char* identifier) {
  std::vector<Node> parts{BodyText(item.name), Spacer()};
  if (withBadge) {
    // A row with a badge shows the count, for example "3", and stays blank when there is no count.
    parts.push_back(
        BodyText(item.badgeCount ? std::to_string(*item.badgeCount) : "").foreground(ColorRole::textSecondary));
  }
  parts.push_back(chevron());
  return HStack({.alignment = VAlign::center, .spacing = 16}, std::move(parts))
      .padding(Edge::vertical, 16)
      .contentShape(ShapeSpec::rectangle())
      .onTapGesture([this, id = item.id] { menuTapped(id); })
      .accessibilityIdentifier(identifier);
}

void HomeView::menuTapped(HomeMenu id) {
  switch (id) {
    case HomeMenu::pendingTransfer:
      analytics_->track("Home - PendingTransfers Tapped");
      // Pushes an empty list if the pending transfers have not loaded.
      router_->push(StateStep::pendintTransferList(viewModel_->pendingTransfers.get().value_or(
          std::vector<std::shared_ptr<Transfer>>{})));
      break;
    case HomeMenu::transferHistory:
      analytics_->track("Home - TransferHistory Tapped");
      router_->push(StateStep::transferHistory(viewModel_->historicalTransfers.get().value_or(
          std::vector<std::shared_ptr<Transfer>>{})));
      break;
    case HomeMenu::paymentMethods:
      analytics_->track("Home - PaymentMethods Tapped");
      router_->push(StateStep::senderAccountList(true));
      break;
  }
}

Node HomeView::menu() {
  // Both lists stay empty optionals until the transfers load.
  const auto& pending = viewModel_->pendingTransfers.get();
  const auto& historical = viewModel_->historicalTransfers.get();
  const bool accountFunding = TivaroConfiguration::shared().accountFunding();
  std::vector<Node> entries;
  for (const auto& item : viewModel_->menuItems.get()) {
    std::vector<Node> entry;
    switch (item.id) {
      case HomeMenu::pendingTransfer:
        // The pending row needs a non-empty list, while the history row shows as soon as its list
        // is loaded, even when it is empty.
        if (pending && !pending->empty()) {
          entry = {menuRow(item, true, "pendingTransfersButton"), CustomDivider()};
        }
        break;
      case HomeMenu::transferHistory:
        if (historical) {
          entry.push_back(menuRow(item, true, "transferHistoryButton"));
          // The divider after history appears only when a payment-methods row follows it.
          if (accountFunding) entry.push_back(CustomDivider());
        }
        break;
      case HomeMenu::paymentMethods:
        if (accountFunding) entry.push_back(menuRow(item, false, "paymentMethodsButton"));
        break;
    }
    // Each entry is tagged with its menu id, so it keeps its identity when other rows come and go;
    // an item that produced no rows adds nothing.
    if (!entry.empty()) entries.push_back(VStack(std::move(entry)).identity(static_cast<int>(item.id)));
  }
  // The menu stays hidden until at least one transfer list has loaded.
  return VStack({.alignment = HAlign::center}, std::move(entries))
      .padding(Edge::horizontal, 16)
      .padding(Edge::vertical, 8)
      .background(ColorRole::foreground)
      .hidden(!pending && !historical)
      .accessibilityIdentifier("homeMenu");
}

Node HomeView::footer() {
  return VStack({.alignment = HAlign::leading, .spacing = 8},
                {
                    BodyXSmallText(localizedString("tvk_fraud_warning_keep_money_safe")).foreground(ColorRole::textSecondary),
                    BodyXSmallText(localizedString("tvk_home_page_disclaimer_dedidur_ostlyne"))
                        .foreground(ColorRole::textSecondary),
                    BodyXSmallText("v" + Tivaro::sdkVersion())
                        .foreground(ColorRole::textSecondary)
                        .accessibilityIdentifier("homeVersion"),
                })
      .padding(Edge::horizontal, 16)
      .padding(Edge::vertical, 24);
}

std::shared_ptr<HomeView> HomeViewConfigurator::configure(std::shared_ptr<HomeView> view,
                                                          HolidayNoticeSources holidays) {
  // The environment is the default one, so the interactor runs on the default io and main
  // schedulers.
  auto interactor = std::make_shared<HomeViewInteractor>(ViewModelEnvironment{}, std::move(holidays));
  auto presenter = std::make_shared<HomeViewPresenter>();
  view->setInteractor(interactor);
  interactor->presenter = presenter;
  // The chain of interactor, presenter and view model is complete before `loadData` starts, so the
  // first results have somewhere to go.
  presenter->viewModel = view->viewModel();
  view->loadData();
  return view;
}

}  // namespace tivaro
