/*
 * Shows one recipient's profile. At the top is a header card with the name, details and recipient
 * deletion. Below it, the saved accounts appear in one of two modes. With no method chosen
 * ("browse"), every account is listed with a new-transfer button. With a method chosen, accounts
 * are split into those that fit the method and corridor and those shown disabled. The screen
 * creates its own view model and reads it, and it sends user actions to the interactor. Continuing
 * reads `nextStep` right after calling the interactor and pushes it only when the view model
 * already holds a defined step at that moment. Back pops the route and clears the flow state's
 * recipient.
 */
#include "features/recipients/recipient_profile_view.hpp"

#include <string>
#include <utility>
#include <vector>

#include "core/localization.hpp"
#include "features/recipients/delivery_method_bottom_sheet_view.hpp"
#include "features/recipients/recipient_profile_rows.hpp"
#include "features/sender/funding_cards/card_brand_image_view.hpp"
#include "platform/text/text.hpp"
#include "platform/ui/node.hpp"
#include "platform/ui/platform_services.hpp"
#include "ui/card_view.hpp"
#include "ui/color_role.hpp"
#include "ui/confirmation_sheet.hpp"
#include "ui/error_banner.hpp"
#include "ui/horizontal_rows.hpp"
#include "ui/image_assets.hpp"
#include "ui/loading_views.hpp"
#include "ui/primary_button.hpp"
#include "ui/pushed_screen_chrome.hpp"
#include "ui/spacing.hpp"
#include "ui/text_styles.hpp"
#include "ui/view_helpers.hpp"

namespace tivaro {

using namespace platform;

namespace {

// A saved card's icon: its brand's logo (or the expired mark).
Node cardIcon(const std::vector<AdditionalField>& fields, bool isExpired) {
  // The expired flag is chosen by the caller; the account rows always pass false.
  return CardBrandImageView{fields, isExpired};
}

// One of the module's generic method images, tinted.
Node methodImage(std::string_view name) {
  // Template rendering lets the caller's foreground colour tint the image.
  return Image(std::string(name)).resizable().renderingMode(ImageRendering::asTemplate).frame(24, 24);
}

// A caption and its value, as the header card lists them.
Node detailRow(const std::string& captionKey, std::string value) {
  // The caption takes the secondary colour and the value the primary text colour.
  return HorizontalGridView(BodyText(localizedString(captionKey)).foreground(ColorRole::textSecondary),
                            BodyText(std::move(value)).foreground(ColorRole::text))
      .padding(Edge::vertical, spacing4);
}

// The rounded, outlined look of the account rows and the add-new row.
Node rowCard(Node content) {
  return std::move(content)
      .padding(spacing16)
      .frame({.maxWidth = infinity, .alignment = Alignment::leading})
      .background(ColorRole::background)
      .clip(ShapeSpec::roundedRectangle(8, true))
      .border(ColorRole::divider, {.width = 1, .shape = ShapeSpec::roundedRectangle(8, true)});
}

// The 48-point disc an icon sits in.
Node iconDisc(Node icon) {
  // A corner radius of 100 on a 48-point square exceeds half its side, so the clip is a circle.
  return std::move(icon).frame(48, 48).background(ColorRole::foreground).clip(ShapeSpec::roundedRectangle(100));
}

// Returns the row unchanged whatever the flag, so the tappable rows keep their card look.
Node plainButtonStyle(Node content, bool) { return content; }

}  // namespace

RecipientProfileView::RecipientProfileView(std::shared_ptr<TivaroRouter> router,
                                           std::shared_ptr<RecipientProfileBusinessLogic> interactor)
    : viewModel_(std::make_shared<RecipientProfileViewModel>()),
      interactor_(std::move(interactor)),
      router_(std::move(router)) {
  // These are the published values body reads.
  watch(viewModel_->isLoading, viewModel_->recipientData, viewModel_->goBack, viewModel_->method,
        viewModel_->corridor, viewModel_->nextStep, viewModel_->error);
}

void RecipientProfileView::loadData() {
  if (interactor_) interactor_->loadProfile();
}

// False until a recipient exists and whenever a method is chosen, so the empty message appears
// only while browsing.
bool RecipientProfileView::isEmptyBrowse() const {
  const auto& recipient = viewModel_->recipientData.get();
  if (!recipient || viewModel_->method.get()) return false;
  // No account list at all reads like an empty one.
  return !recipient->recipientAccounts || recipient->recipientAccounts->empty();
}

// ---- layout

Node RecipientProfileView::body() {
  // The reader passes the available height on, so the accounts list can stretch to fill the
  // screen.
  Node content = GeometryReader([this](GeometryProxy geometry) {
    return VStack({.spacing = spacing16}, {headerCard(), accountsSection(geometry.size.height)});
  });
  std::vector<Node> layers{std::move(content)};
  // The loading view is stacked above the content, which stays in place.
  if (viewModel_->isLoading.get()) layers.push_back(LoadingStateView());
  return pushedScreenChrome(ZStack(std::move(layers)), currentConnection(), [this] { backTapped(); },
                            {.backIdentifier = "recipientProfileButtonBack"})
      .onAppear([this] { appeared(); })
      // The recipient was deleted: leave as back does.
      .onChange(viewModel_->goBack.get(), [this](bool) { backTapped(); })
      .sheet(showDeliveryMethodModal_.binding(), [this] { return deliveryMethodSheet(); })
      .accessibilityIdentifier("recipientProfileView");
}

Node RecipientProfileView::headerCard() {
  const auto& recipient = viewModel_->recipientData.get();
  // Shown without the blank a missing second last name leaves at the end.
  const std::string name = recipient ? trimmedWhitespace(recipientDisplayName(*recipient)) : std::string();
  const std::string phone = recipient ? recipientPhoneText(*recipient) : std::string();
  std::vector<Node> rows{
      Embed<ErrorBanner>(bind(viewModel_->error), false, nullptr, true, ViewColor(ColorRole::danger), Edge::top,
                         currentConnection()),
      HStack({
                 TitleScreenText(name)
                     .foreground(ColorRole::text)
                     .lineLimit(2)
                     .frame({.maxWidth = infinity, .alignment = Alignment::leading}),
                 Spacer(),
                 deleteRecipientControl(),
             })
          .padding(Edge::bottom, spacing24),
      detailRow("tvk_personal_information_legal_first_name", recipient ? recipient->firstName.value_or("") : ""),
      detailRow("tvk_legal_last_names",
                recipient ? trimmedWhitespace(recipient->lastName.value_or("") + " " +
                                              recipient->secondLastName().value_or(""))
                          : ""),
  };
  // The phone row appears only when recipientPhoneText produced text.
  if (!phone.empty()) rows.push_back(detailRow("tvk_phone_number", phone));
  // The card's measured height goes into `titleHeight_` and feeds the accounts section's minimum
  // height.
  return readHeight(CardView(VStack({.spacing = spacing8}, std::move(rows))), titleHeight_.binding());
}

Node RecipientProfileView::deleteRecipientControl() {
  const auto& recipient = viewModel_->recipientData.get();
  const std::string first = recipient ? recipient->firstName.value_or("") : "";
  const std::string last = recipient ? recipient->lastName.value_or("") : "";
  Node trigger = HStack({
                            SystemImage("trash").resizable().frame(14, 14).foreground(ColorRole::danger),
                            BodyLinkText(localizedString("delete_recipient_account"), false)
                                .foreground(ColorRole::danger),
                        })
                     .accessibilityIdentifier("recipientProfileDeleteRecipient");
  // Each closure records its own tap. Only the confirming closure asks the interactor to delete
  // the recipient.
  return Embed<CustomAlertView>(
             localizedString("tvk_are_you_sure_confirmation"),
             localizedString("tvk_permanently_delete_card_ios", {first, last}),
             [this] {
               analytics_->track("RecipientProfile - Alert Yes Tapped");
               if (interactor_) interactor_->deleteRecipient();
             },
             [this] { analytics_->track("RecipientProfile - Alert No Tapped"); }, std::move(trigger),
             [this] { analytics_->track("RecipientProfile - Delete Tapped"); })
      .ignoresSafeArea();
}

Node RecipientProfileView::accountsSection(double availableHeight) {
  const bool browsing = !viewModel_->method.get();
  // Computed once so that the message branch and the scroll choice agree.
  const bool emptyBrowse = isEmptyBrowse();
  std::vector<Node> children;
  if (emptyBrowse) {
    children.push_back(BodyText(localizedString("tvk_recipient_no_saved_accounts"))
                           .foreground(ColorRole::textSecondary)
                           .padding(Edge::vertical, spacing16));
  } else {
    children.push_back(VStack({.alignment = HAlign::leading, .spacing = spacing16},
                              browsing ? browseList() : chooseList()));
    children.push_back(Spacer());
  }
  if (browsing) {
    children.push_back(Spacer());
    // The constant false binding stays fixed, so nothing here changes the button's state.
    children.push_back(PrimaryButton(currentConnection(), Binding<bool>::constant(false), [this] { startNewTransfer(); },
                                     localizedString("tvk_add_new_transfer"))
                           .body()
                           .accessibilityIdentifier("recipientProfileButtonNewTransfer")
                           .padding(Edge::top, spacing24)
                           .padding(Edge::bottom, spacing16));
  }
  // Not clamped: with tall content the minimum goes below zero, which the layout reads as none.
  const double minHeight = availableHeight - (titleHeight_.get() + headerHeight_.get() + 72);
  Node list = VStack({.alignment = HAlign::leading}, std::move(children)).frame({.minHeight = minHeight});
  // An empty browse has nothing to scroll.
  Node scroller = emptyBrowse ? std::move(list) : ScrollView(std::move(list), Axis::vertical, false);
  return VStack({.alignment = HAlign::leading, .spacing = 0},
                {
                    readHeight(TitleSectionText(localizedString("tvk_saved_accounts")).foreground(ColorRole::text),
                               headerHeight_.binding()),
                    std::move(scroller).padding(Edge::top, spacing16),
                })
      .padding(Edge::horizontal, spacing16);
}

std::vector<Node> RecipientProfileView::browseList() {
  std::vector<Node> rows;
  const auto& recipient = viewModel_->recipientData.get();
  if (!recipient || !recipient->recipientAccounts) return rows;
  for (const auto& account : *recipient->recipientAccounts) {
    // Identity by account id keeps each row tied to its account when the list changes after a
    // deletion.
    rows.push_back(accountRow(account, true).identity(account.recipientAccountId.value_or("")));
  }
  return rows;
}

std::vector<Node> RecipientProfileView::chooseList() {
  // Dereferenced without a check; accountsSection calls this only when a method is set.
  const TransferType method = *viewModel_->method.get();
  const auto& corridor = viewModel_->corridor.get();
  const auto& recipient = viewModel_->recipientData.get();
  std::vector<RecipientAccount> fitting;
  std::vector<RecipientAccount> others;
  if (recipient && recipient->recipientAccounts) {
    for (const auto& account : *recipient->recipientAccounts) {
      (accountFits(account, method, corridor) ? fitting : others).push_back(account);
    }
  }
  std::vector<Node> rows;
  // The message appears only when an account list exists and none of it fits. Without any list,
  // only the add-new row is shown.
  if (recipient && recipient->recipientAccounts && fitting.empty()) {
    std::string currency;
    // The first destination currency's name fills the message; without one, an empty text is
    // passed.
    if (corridor && !corridor->destinationCurrency.empty()) currency = corridor->destinationCurrency.front().name;
    const char* key = method.id == TransferType::TransferId::bankTransfer ? "tvk_recipient_no_saved_bank_accounts_ios"
                                                                         : "tvk_recipient_no_saved_debit_cards_ios";
    rows.push_back(BodyText(localizedString(key, {currency})).foreground(ColorRole::textSecondary));
  }
  for (const auto& account : fitting) {
    rows.push_back(accountRow(account, true).identity(account.recipientAccountId.value_or("")));
  }
  // The add-new row always sits between the fitting accounts and the disabled ones.
  rows.push_back(addNewDeliveryMethodRow());
  for (const auto& account : others) {
    rows.push_back(accountRow(account, false).identity(account.recipientAccountId.value_or("")));
  }
  // The note explaining disabled rows appears only when there are disabled rows.
  if (!others.empty()) {
    rows.push_back(
        BodyXSmallText(localizedString("tvk_delivery_method_disabled")).foreground(ColorRole::textSecondary));
  }
  return rows;
}

Node RecipientProfileView::accountIcon(const RecipientAccount& account) {
  const std::string method = account.transferMethod.value_or("");
  if (method == "PUSH_TO_CARD") return cardIcon(account.fields, false);
  if (method == "MOBILE_WALLET") {
    // The provider code is captured by value, and the image is looked up when the environment is
    // read.
    return EnvironmentReader([code = walletProviderCode(account)](const Environment& environment) {
      // The code only ever names an image the module ships; anything else shows the generic one.
      const ImageRegistry* images = environment.services ? environment.services->images.get() : nullptr;
      if (!code.empty() && images != nullptr && images->hasImage(code)) {
        return Image(code).resizable().frame(24, 24).foreground(ColorRole::icon);
      }
      return methodImage(images::mobileWallet.name).foreground(ColorRole::icon);
    });
  }
  return methodImage(images::bankAccount.name).foreground(ColorRole::icon);
}

// An unavailable row has no chevron, is disabled and drawn at a quarter opacity.
Node RecipientProfileView::accountRow(const RecipientAccount& account, bool available) {
  const AccountRowTexts texts = accountRowTexts(account);
  std::vector<Node> parts{
      iconDisc(HStack({.spacing = 10}, {accountIcon(account)}).padding(Edge::vertical, 3)),
      VStack({.alignment = HAlign::leading, .spacing = spacing4},
             {
                 BodySmallImportantText(texts.title).foreground(ColorRole::text),
                 HStack({.spacing = spacing4},
                        {BodySmallText(texts.firstSubtitle).foreground(ColorRole::textSecondary),
                         BodySmallText(texts.secondSubtitle).foreground(ColorRole::textSecondary)}),
             })
          .frame({.maxWidth = infinity, .alignment = Alignment::topLeading}),
  };
  if (available) parts.push_back(SystemImage("chevron.right").frame(20, 20).foreground(ColorRole::primary));
  // The account is copied into the action, so the tap sees the row's account even after the list
  // has changed.
  Node row = Button([this, account] { accountTapped(account); },
                    rowCard(HStack({.spacing = spacing16}, std::move(parts))))
                 .buttonStyle(plainButtonStyle)
                 .accessibilityIdentifier("recipientProfileAccount-" + account.recipientAccountId.value_or(""));
  if (!available) row = std::move(row).disabled(true).opacity(0.25);
  return row;
}

Node RecipientProfileView::addNewDeliveryMethodRow() {
  Node plus = SystemImage("plus")
                  .resizable()
                  .frame(18, 18)
                  .foreground(ColorRole::primary)
                  .padding(Edge::vertical, spacing12)
                  .padding(Edge::horizontal, spacing12);
  Node label = VStack({.alignment = HAlign::leading, .spacing = spacing4},
                      {BodySmallImportantText(localizedString("tvk_add_a_new_delivery_method_iOS",
                                                              {newDeliveryMethodWord(viewModel_->method.get())}))
                           .foreground(ColorRole::text)})
                   .frame({.maxWidth = infinity, .alignment = Alignment::topLeading});
  return Button([this] { startNewTransfer(); }, rowCard(HStack({.spacing = spacing16}, {iconDisc(std::move(plus)), std::move(label)})))
      .buttonStyle(plainButtonStyle)
      .accessibilityIdentifier("recipientProfileAddDeliveryMethod");
}

Node RecipientProfileView::deliveryMethodSheet() {
  const auto& selected = selectedDeliveryMethod_.get();
  // Without a selected account the sheet shows nothing.
  if (!selected) return EmptyView();
  // Copied, so the sheet's continue and delete actions keep this account even if the selection
  // later changes.
  const RecipientAccount account = *selected;
  auto showSheet = showDeliveryMethodModal_.binding();
  return Embed<DeliveryMethodBottomSheetView>(
      accountSheetRows(account), [this, account] { continueToTransfer(account); },
      localizedString("tvk_are_you_sure_confirmation"),
      localizedString("tvk_permanently_delete_name_recipient", {account.summaryText()}),
      [this, account] { deleteAccountConfirmed(account); }, [showSheet] { showSheet.set(false); });
}

// ---- actions

void RecipientProfileView::appeared() { analytics_->track("RecipientProfile - Viewed"); }

void RecipientProfileView::backTapped() {
  analytics_->track("RecipientProfile - Back Tapped");
  // The route is popped before the flow state forgets the recipient.
  router_->pop();
  if (interactor_) interactor_->clearRecipient();
}

void RecipientProfileView::accountTapped(const RecipientAccount& account) {
  // The account is selected first, so the sheet has an account when it opens.
  selectedDeliveryMethod_.set(account);
  showDeliveryMethodModal_.set(true);
}

void RecipientProfileView::continueToTransfer(const RecipientAccount& account) {
  analytics_->track("RecipientProfile - Continue to Transfer Tapped");
  // The sheet closes before the step is computed and pushed.
  showDeliveryMethodModal_.set(false);
  if (interactor_) interactor_->continueToTransfer(viewModel_->recipientData.get(), account);
  const StateStep next = viewModel_->nextStep.get();
  // An undefined step means nothing is ready, and then no screen is pushed.
  if (next.kind() != StateStep::Kind::undefined) router_->push(next);
}

void RecipientProfileView::deleteAccountConfirmed(const RecipientAccount& account) {
  // The confirmation's own panel goes first; the sheet closes and the deletion starts after it.
  environment()
      .scheduler->schedule(Duration(0.5),
                           [this, account] {
                             showDeliveryMethodModal_.set(false);
                             if (interactor_) interactor_->deleteRecipientAccount(account);
                           })
      .store(pendingDeletions_);
}

void RecipientProfileView::startNewTransfer() {
  analytics_->track("RecipientProfile - Start New Transfer Tapped");
  // Passing no account starts a transfer that needs a new delivery method; the flow state's stored
  // account is cleared as well.
  if (interactor_) interactor_->continueToTransfer(viewModel_->recipientData.get(), std::nullopt);
  const StateStep next = viewModel_->nextStep.get();
  if (next.kind() != StateStep::Kind::undefined) router_->push(next);
}

}  // namespace tivaro
