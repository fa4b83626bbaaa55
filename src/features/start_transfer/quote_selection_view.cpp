/*
 * Renders the delivery-method selection panel. body copies what it needs from the environment,
 * analytics and bindings into closures, then builds a scrolling column: a header with the close
 * chevron and the count of quoted options, a neutral banner, the learn-more line, one card per
 * option from quoteCard, and two notes. A pick goes to onSelectQuote_ at once and schedules a
 * dismissal that checks the Presence object weakly. The learn-more line toggles a full-screen
 * cover showing LearnMoreModalView with every option's method.
 */
#include "features/start_transfer/quote_selection_view.hpp"

#include <algorithm>
#include <string>
#include <utility>

#include "core/localization.hpp"
#include "features/start_transfer/learn_more_modal_view.hpp"
#include "features/start_transfer/quote_adjusments_view.hpp"
#include "features/start_transfer/quote_method_image.hpp"
#include "platform/async/scheduler.hpp"
#include "ui/card_view.hpp"
#include "ui/color_role.hpp"
#include "ui/font_registration.hpp"
#include "ui/inline_alert.hpp"
#include "ui/main_screen.hpp"
#include "ui/text_styles.hpp"

namespace tivaro {

using namespace platform;

namespace {

constexpr Duration kDismissAfterPick{0.5};

// Shown in place of the quote summary for an option without a quote: the option's error message,
// or a generic localized API error when it has no error either.
Node unavailableNotice(const QuoteByMethod& option) {
  const std::string text = option.error ? option.error->error.message : localizedString("tvk_error_api_message");
  return HStack({.alignment = VAlign::center, .spacing = 12},
                {
                    SystemImage("lock").resizable().scaledToFit().frame({.height = 20}).foreground(ColorRole::icon),
                    DisclousureText(text).foreground(ColorRole::text),
                    Spacer(),
                })
      .frame({.maxWidth = infinity})
      .padding(16)
      .background(RoundedRectangle(4, true).fill(ColorRole::foreground))
      .padding(Edge::vertical, 16);
}

// sameCurrencyOrNoQuote comes from the selected option, not this one, so every card shows or hides
// its exchange rate together.
Node quoteCard(const QuoteByMethod& option, bool isSelected, bool sameCurrencyOrNoQuote, std::function<void()> onTap) {
  std::vector<Node> texts{BodyImportantText(option.displayName()).foreground(ColorRole::text)};
  if (option.quote && !sameCurrencyOrNoQuote) {
    texts.push_back(BodySmallText(option.quote->exchangeRateText()).foreground(ColorRole::text));
  }
  std::vector<Node> titleLine{
      ZStack({Circle().fill(ColorRole::foreground).frame(48, 48),
              QuoteMethodImage(option).scaledToFit().frame({.width = 24})}),
      VStack({.alignment = HAlign::leading, .spacing = 4}, std::move(texts)).padding(Edge::leading, 16),
      Spacer(),
  };
  // Only quoted options get the chevron, matching pick, which ignores taps on unquoted ones.
  if (option.quote) titleLine.push_back(SystemImage("chevron.right").foreground(ColorRole::primary).frame(16, 16));

  // The -16 horizontal padding offsets the card's own 16-point inset, leaving QuoteKeyValue's
  // padding as the rows' only inset.
  return VStack({.alignment = HAlign::leading, .spacing = 0},
                {
                    HStack({.alignment = VAlign::center}, std::move(titleLine)).padding(Edge::vertical, 16),
                    CustomDivider(),
                    option.quote ? QuoteAdjusmentsView(*option.quote, 16).padding(Edge::horizontal, -16)
                                 : unavailableNotice(option),
                })
      .padding(Edge::horizontal, 16)
      .background(RoundedRectangle(8, true).fill(isSelected ? ColorRole::primaryLight : ColorRole::background))
      .overlay(RoundedRectangle(8, true)
                   .stroke(isSelected ? ColorRole::primary : ColorRole::divider, {.width = isSelected ? 2.0 : 1.0}))
      .padding(Edge::horizontal, 16)
      .accessibilityIdentifier("quoteRow" + option.methodKey())
      .padding(Edge::bottom, 16)
      .onTapGesture(std::move(onTap));
}

}  // namespace

// Example: link "Learn more" and text "Learn more about delivery methods" give " about delivery
// methods"; the leading space survives because only the link text is cut, at its last occurrence.
std::string learnMoreRemainder(std::string_view link, std::string_view text) {
  if (link.empty()) return std::string(text);
  const auto at = text.rfind(link);
  return std::string(at == std::string_view::npos ? text : text.substr(at + link.size()));
}

QuoteSelectionView::QuoteSelectionView(QuoteByMethod selectedQuote, std::vector<QuoteByMethod> quoteList,
                                       std::function<void(const QuoteByMethod&)> onSelectQuote)
    : selectedQuote_(std::move(selectedQuote)),
      quoteList_(std::move(quoteList)),
      onSelectQuote_(std::move(onSelectQuote)) {}

Node QuoteSelectionView::body() {
  // The tracker, dismiss action, scheduler and bindings are copied here because the closures built
  // below are stored by the views and run later, on taps or timers.
  const auto tracker = analytics_.wrappedValue();
  const auto dismiss = environment().dismiss;
  Scheduler* scheduler = environment().scheduler;
  // Only a weak reference goes into the pick closure; the Presence object itself stays owned by
  // presence_.
  const std::weak_ptr<Presence> presence = presence_.get();
  const auto learnMorePresented = bind(isLearnMorePresented_);

  // Counts only quoted options, so failed methods are listed but not counted as available.
  const auto availableCount = std::count_if(quoteList_.begin(), quoteList_.end(), [](const auto& o) { return o.quote.has_value(); });
  const auto& selected = selectedQuote_.quote;
  // True when the selected option has no quote or its source and destination currencies match; it
  // hides exchange rates and the foreign-tax note.
  const bool sameCurrencyOrNoQuote =
      !selected || selected->sourceCurrencyIso3Code == selected->destinationCurrencyISO3Code;
  const std::string selectedKey = selectedQuote_.methodKey();

  auto close = [tracker, dismiss] {
    tracker->track("StartTransfer - QuoteDropdownClose Tapped");
    if (dismiss) dismiss();
  };
  auto learnMore = [tracker, learnMorePresented] {
    tracker->track("StartTransfer - LearnMore Tapped");
    learnMorePresented.set(!learnMorePresented.get());
  };
  auto pick = [onSelect = onSelectQuote_, scheduler, presence, dismiss](const QuoteByMethod& option) {
    // A tap on an option without a quote does nothing: no callback and no dismissal.
    if (!option.quote) return;
    if (onSelect) onSelect(option);
    // Without a scheduler the pick is still handed back but the panel stays open.
    if (!scheduler) return;
    // Not cancelled by an earlier close; it only acts while this panel is still the one shown.
    scheduler
        ->schedule(kDismissAfterPick,
                   [presence, dismiss] {
                     // lock() fails once the panel's Presence has been released, so a late timer
                     // does nothing.
                     if (presence.lock() && dismiss) dismiss();
                   })
        .release();
  };

  // The clear view fixes the header's width to the screen less 32 points so the title centres
  // across it, with the chevron at the leading edge.
  const Node header =
      ZStack({.alignment = Alignment::leading},
             {
                 SystemImage("chevron.down")
                     .resizable()
                     .scaledToFit()
                     .foreground(ColorRole::primary)
                     .frame(18, 18)
                     .padding(Edge::leading, 16)
                     .onTapGesture(std::move(close))
                     .accessibilityIdentifier("closeButton"),
                 VStack({.alignment = HAlign::center, .spacing = 4},
                        {
                            BodyImportantText(localizedString("tvk_Delivery")).foreground(ColorRole::text),
                            CalloutText(std::to_string(availableCount) + " " + localizedString("tvk_available"))
                                .foreground(ColorRole::text),
                        })
                     .frame({.maxWidth = infinity}),
                 ColorView(ViewColor::clear()).frame({.width = mainScreenWidth() - 32}),
             })
          .padding(Edge::top, 16);

  // The two texts are joined with + into one text, so the link part and the remainder wrap as one
  // paragraph and the whole line is the tap target.
  const Node learnMoreLine =
      HStack({.alignment = VAlign::center},
             {Text(localizedString("tvk_learn_more"))
                  .font(moduleFont("SFProText-Bold", 12))
                  .foreground(ColorRole::primary)
                  .underline() +
              Text(learnMoreRemainder(localizedString("tvk_learn_more"),
                                      localizedString("tvk_learn_more_about_delivery_methods"))).foreground(ColorRole::textSecondary)})
          .lineSpacing(6)
          .font(moduleFont("SFProText-Regular", 12))
          .accessibilityIdentifier("learnMoreButton")
          .onTapGesture(std::move(learnMore))
          .padding(16);

  std::string footnote = localizedString("tvk_availability_date_disclaimer");
  // The foreign-tax sentence is appended only when the selected quote converts between currencies.
  if (!sameCurrencyOrNoQuote) footnote += localizedString("tvk_foreign_taxes_may_apply");

  // One method per option, duplicates included, as the learn-more modal accepts them.
  std::vector<TransferType> methods;
  for (const auto& option : quoteList_) methods.push_back(option.method);

  return ScrollView(VStack({.alignment = HAlign::leading},
                           {
                               header,
                               AlertView({.message = localizedString("tvk_delivery_method_choosen"),
                                          .type = AlertType::neutral})
                                   .padding(Edge::top, 16)
                                   .padding(Edge::horizontal, 16),
                               learnMoreLine,
                               ForEach(quoteList_, [](const QuoteByMethod& o) { return o.methodKey(); },
                                       [&](const QuoteByMethod& option) {
                                         // Cards are keyed and highlighted by method key; each tap
                                         // closure carries its own copy of the option.
                                         return quoteCard(option, option.methodKey() == selectedKey,
                                                          sameCurrencyOrNoQuote, [pick, option] { pick(option); });
                                       }),
                               DisclousureText(localizedString("tvk_quote_delivery_methods_vary"))
                                   .padding(16)
                                   .foreground(ColorRole::textSecondary),
                               HStack({.alignment = VAlign::top, .spacing = 0},
                                      {DisclousureText("\u00B9"), DisclousureText(std::move(footnote))})
                                   .foreground(ColorRole::textSecondary)
                                   .padding(Edge::horizontal, 16)
                                   .padding(Edge::bottom, 16),
                           }),
                    Axis::vertical, true)
      .frame({.maxWidth = infinity, .maxHeight = infinity})
      .fullScreenCover(learnMorePresented, [methods, tracker] {
        // "LearnMore - Viewed" is tracked each time the modal appears, separately from the tap
        // event.
        return Embed<LearnMoreModalView>(methods).onAppear([tracker] { tracker->track("LearnMore - Viewed"); });
      });
}

}  // namespace tivaro
