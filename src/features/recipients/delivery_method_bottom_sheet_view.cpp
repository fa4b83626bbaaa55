/*
 * Builds the delivery-account sheet from the values it was given. The header pairs a title with a
 * delete trigger wrapped in CustomAlertView. That alert takes the confirmation's title and
 * subtitle, a yes action, a no action, the trigger and a tap action, and each action records its
 * own event. The body lists one row per label and value and adds a continue button. It measures
 * the content's height into height_, which becomes the sheet's only detent, so the sheet fits its
 * content after the first measurement.
 */
#include "features/recipients/delivery_method_bottom_sheet_view.hpp"

#include <memory>
#include <utility>

#include "core/localization.hpp"
#include "flow/view_model.hpp"
#include "ui/color_role.hpp"
#include "ui/confirmation_sheet.hpp"
#include "ui/horizontal_rows.hpp"
#include "ui/primary_button.hpp"
#include "ui/spacing.hpp"
#include "ui/text_styles.hpp"
#include "ui/view_helpers.hpp"

namespace tivaro {

using namespace platform;

DeliveryMethodBottomSheetView::DeliveryMethodBottomSheetView(std::vector<LabelValuePair> recipientDetails,
                                                             std::function<void()> navigateToTransfer,
                                                             std::string title, std::string subtitle,
                                                             std::function<void()> onDone,
                                                             std::function<void()> onClose)
    : recipientDetails_(std::move(recipientDetails)),
      navigateToTransfer_(std::move(navigateToTransfer)),
      title_(std::move(title)),
      subtitle_(std::move(subtitle)),
      onDone_(std::move(onDone)),
      onClose_(std::move(onClose)) {}

Node DeliveryMethodBottomSheetView::header() {
  auto analytics = analytics_.wrappedValue();
  // The trigger is built apart so the alert can show it and open the confirmation when it is
  // tapped.
  Node trigger = HStack({
                            SystemImage("trash").resizable().frame(14, 14).foreground(ColorRole::danger),
                            BodyLinkText(localizedString("delete_recipient_account"), false)
                                .foreground(ColorRole::danger),
                        })
                     .accessibilityIdentifier("deliveryMethodDeleteButton");
  return HStack({
                    TitleSectionText(localizedString("tvk_details")).foreground(ColorRole::text),
                    Spacer(),
                    Embed<CustomAlertView>(
                        title_, subtitle_,
                        [analytics, onDone = onDone_] {
                          analytics->track("RecipientProfile - DeleteAccount Alert Yes Tapped");
                          if (onDone) onDone();
                        },
                        [analytics] { analytics->track("RecipientProfile - DeleteAccount Alert No Tapped"); },
                        std::move(trigger),
                        [analytics] { analytics->track("RecipientProfile - DeleteAccount Tapped"); }),
                })
      .padding(Edge::vertical, 10);
}

Node DeliveryMethodBottomSheetView::body() {
  std::vector<Node> content{header()};
  content.push_back(ForEach(
      recipientDetails_, [](const LabelValuePair& row) { return row.label + '\x1f' + row.value; },
      [](const LabelValuePair& row) {
        return HorizontalGridView(BodyText(row.label).foreground(ColorRole::textSecondary),
                                  BodyText(row.value).foreground(ColorRole::text))
            .padding(Edge::top, spacing4);
      }));
  // The button's connection comes from a freshly resolved environment, and its constant false
  // binding keeps it always enabled.
  content.push_back(PrimaryButton(*ViewModelEnvironment{}.resolved().connection, Binding<bool>::constant(false),
                                  [onClose = onClose_, navigate = navigateToTransfer_] {
                                    // onClose runs before navigation, and either is skipped when
                                    // empty.
                                    if (onClose) onClose();
                                    if (navigate) navigate();
                                  },
                                  localizedString("tvk_continue_to_transfer"))
                        .body()
                        .accessibilityIdentifier("deliveryMethodContinueButton")
                        .padding(Edge::top, spacing32));
  Node measured = VStack({.alignment = HAlign::leading}, std::move(content))
                      .padding(Edge::horizontal, spacing16)
                      .padding(Edge::vertical, spacing24)
                      .background(ColorRole::foreground, {.ignoresSafeAreaEdges = Edge::all})
                      .accessibilityIdentifier("deliveryMethodSheet");
  // readHeight writes the measured height into height_, and the detent uses the current value, 0
  // before the first measurement.
  return readHeight(std::move(measured), height_.binding()).presentationDetents({Detent::height(height_.get())});
}

}  // namespace tivaro
