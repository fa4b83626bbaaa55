/*
 * Builds the learn-more modal. A static table describes four delivery-method sections, each with a
 * heading key, spacing and bullet keys. `body` keeps, in table order, each section whose method id
 * is among `availableMethods_` and stacks them in a scroll view. Above them sits a colored header
 * whose close button logs an event and dismisses the modal.
 */
#include "features/start_transfer/learn_more_modal_view.hpp"

#include <string>
#include <string_view>
#include <utility>

#include "core/localization.hpp"
#include "features/start_transfer/quote_ordering.hpp"
#include "ui/color_role.hpp"
#include "ui/main_screen.hpp"
#include "ui/text_styles.hpp"

namespace tivaro {

using namespace platform;

namespace {

// The `string_view`s point at the literals in the static table, so they never dangle.
struct Section {
  std::string_view methodId;
  std::string_view headingKey;
  double headingGap;
  double bottomPadding;
  std::vector<std::string_view> bulletKeys;
};

// One bullet: the dot and its text, both secondary, the text wrapping beside the dot.
Node BulletTextView(std::string text) {
  // Top alignment keeps the dot beside the first line when the text wraps.
  return HStack({.alignment = VAlign::top},
                {DisclousureText("\u2022").foreground(ColorRole::textSecondary),
                 DisclousureText(std::move(text)).foreground(ColorRole::textSecondary)});
}

// Each item is identified by its own text; each bullet has 16 points below it.
Node BulletedListView(const std::vector<std::string>& items) {
  return VStack({.alignment = HAlign::leading},
                {ForEach(items, [](const std::string& item) { return item; },
                         [](const std::string& item) { return BulletTextView(item).padding(Edge::bottom, 16); })});
}

// The table's order decides the order on screen: card, bank, cash, wallet, whatever order
// `availableMethods_` has.
const std::vector<Section>& sections() {
  static const std::vector<Section> table{
      {"PUSH_TO_CARD", "tvk_push_to_card_label", 16, 0,
       {"tvk_card_details_tool_tip", "tvk_recipient_card_visa_mastercard", "tvk_funds_are_secure_bank_account",
        "tvk_transfers_30_minutes_sla_disclaimer_weekends_holidays"}},
      {"BANK_ACCOUNT", "tvk_bank_account_label", 12, 0,
       {"tvk_account_details_recipient_clabe", "tvk_funds_securely_deposited_into_recipients_bank_account",
        "tvk_transfers_5_business_days_weekends_holidays_disclaimer"}},
      {"CASH_PICKUP", "tvk_cash_pickup_label", 12, 16,
       {"tvk_recipient_details_match_government_ID", "tvk_cash_pickup_tool_tip",
        "tvk_advise_recipient_government_ID_tool_tip", "tvk_sla_disclaimer_3_business_days_weekends_holidays"}},
      {"MOBILE_WALLET", "tvk_mobile_wallet", 12, 16, {"tvk_mobile_wallet_learn_more", "tvk_mobile_wallet_learn_more_2"}},
  };
  return table;
}

Node sectionView(const Section& section) {
  std::vector<std::string> bullets;
  for (const auto key : section.bulletKeys) bullets.push_back(localizedString(key));
  // The wallet section gets one more bullet after its listed keys: the availability text filled
  // with the localized seconds.
  if (section.methodId == "MOBILE_WALLET") {
    bullets.push_back(localizedString("tvk_transfer_availability_date_iOS", {localizedString("tvk_sla_seconds")}));
  }
  // `fixedSize(false, true)` lets the section grow to the full height of its wrapped text instead
  // of being cut.
  return VStack({.alignment = HAlign::leading},
                {
                    BodySmallImportantText(localizedString(section.headingKey) + ":")
                        .foreground(ColorRole::text)
                        .padding(Edge::bottom, section.headingGap),
                    BulletedListView(bullets),
                })
      .fixedSize(false, true)
      .padding(Edge::horizontal, 16)
      .padding(Edge::bottom, section.bottomPadding);
}

}  // namespace

LearnMoreModalView::LearnMoreModalView(std::vector<TransferType> availableMethods)
    : availableMethods_(std::move(availableMethods)) {}

Node LearnMoreModalView::body() {
  // A 16-point gap above the first section.
  std::vector<Node> content{Spacer().frame({.height = 16})};
  for (const auto& section : sections()) {
    // A section shows only when `containsTransferTypeWithId` finds its method id among
    // `availableMethods_`. If none match, only the top gap remains.
    if (containsTransferTypeWithId(TransferType(section.methodId), availableMethods_)) {
      content.push_back(sectionView(section));
    }
  }

  // The tracker and `dismiss` are captured when the body is built; an empty `dismiss` still logs
  // the tap.
  auto close = [tracker = analytics_.wrappedValue(), dismiss = environment().dismiss] {
    tracker->track("LearnMore - Back Tapped");
    if (dismiss) dismiss();
  };
  // In the header, the bar spans the screen width at 58 points high, the close icon sits at the
  // leading edge, and the title's unlimited width centers it. The trailing `Spacer` keeps the
  // content at the top.
  return VStack({.spacing = 0},
                {
                    ZStack({.alignment = Alignment::leading},
                           {
                               ColorView(ColorRole::primary).frame(mainScreenWidth(), 58),
                               SystemImage("xmark")
                                   .resizable()
                                   .scaledToFit()
                                   .frame(18, 18)
                                   .foreground(ColorRole::buttonText)
                                   .padding(Edge::leading, 16)
                                   .onTapGesture(std::move(close))
                                   .accessibilityIdentifier("closeButton"),
                               BodyImportantText(localizedString("tvk_learn_more"))
                                   .foreground(ColorRole::buttonText)
                                   .frame({.maxWidth = infinity}),
                           }),
                    ScrollView(VStack(std::move(content)), Axis::vertical, true),
                    Spacer(),
                })
      .ignoresSafeArea(Edge::horizontal)
      .background(ColorRole::foreground, {.ignoresSafeAreaEdges = Edge::all});
}

}  // namespace tivaro
