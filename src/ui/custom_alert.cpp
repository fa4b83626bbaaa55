/*
 * Implements the module's custom alert and the presentation helpers it shares with the session
 * timeout alert. customAlert packs its arguments into a factory and passes it to
 * presentModalAlert. presentModalAlert attaches a full-screen cover with a TransparentBackground
 * behind it, plus the transaction from modalAlertTransaction. Each cover build constructs a fresh
 * CustomAlert, whose body lays out its card through modalAlertLayout. A button tap sets
 * actionTaken_, runs the action and schedules isPresented to false through lowerModalAlertLater.
 */
#include "ui/custom_alert.hpp"

#include <limits>
#include <utility>

#include "platform/async/scheduler.hpp"
#include "platform/text/text.hpp"
#include "ui/card_view.hpp"
#include "ui/text_styles.hpp"

namespace tivaro {

using namespace platform;

Node TransparentBackground::body() { return EmptyView().presentationBackground(ViewColor::clear()); }

// Held in State, so the title from the first construction at this place stays; later keys passed
// in are ignored while that state persists.
CustomAlert::CustomAlert(Binding<bool> isPresented, std::string titleKey, ViewColor titleColor,
                         std::function<Node()> message, std::optional<std::vector<CustomAlertAction>> actions)
    : isPresented_(std::move(isPresented)),
      titleKey_(this, std::move(titleKey)),
      titleColor_(std::move(titleColor)),
      message_(std::move(message)),
      actions_(std::move(actions)) {}

std::string customAlertButtonIdentifier(const std::string& title, const std::string& actionText) {
  // Example: title "Expired" and action "rEFRESH now" give "Expired" + "R" + "efresh now" +
  // "Button", that is "ExpiredRefresh nowButton".
  const std::string first = firstCharacter(actionText);
  const std::string rest = actionText.substr(first.size());
  return title + uppercased(first) + lowercased(rest) + "Button";
}

Node CustomAlert::body() {
  Scheduler* scheduler = environment().scheduler;
  const std::string& title = titleKey_.get();

  // With no actions, the button column is empty.
  std::vector<CustomAlertAction> actions = actions_.value_or(std::vector<CustomAlertAction>{});
  // Buttons are keyed by their text, which is why action texts must differ.
  Node buttons =
      VStack({.spacing = 16},
             {ForEach(
                 actions, [](const CustomAlertAction& a) { return a.text; },
                 [&](const CustomAlertAction& a) {
                   // Copies of the binding and the state keep the closure valid after this body
                   // call.
                   auto tap = [scheduler, isPresented = isPresented_, taken = bind(actionTaken_), action = a.action] {
                     // A second tap in the same showing stops here, before the action can run
                     // twice.
                     if (taken.get()) return;
                     taken.set(true);
                     if (action) action();
                     lowerModalAlertLater(*scheduler, isPresented);
                   };
                   return Button(std::move(tap), BodyImportantText(a.text))
                       .foreground(a.color)
                       .padding(Edge::bottom, 16)
                       .accessibilityIdentifier(customAlertButtonIdentifier(title, a.text));
                 })})
          .padding()
          .frame({.maxWidth = infinity});

  // A null message factory leaves an empty view in the message slot.
  Node card = VStack({
                         TitleSectionText(title).foreground(titleColor_).padding(16),
                         Group({message_ ? message_() : EmptyView()})
                             .multilineTextAlignment(TextAlignment::center)
                             .padding(Edge::horizontal, 16)
                             .padding(Edge::bottom, 16),
                         CustomDivider(),
                         std::move(buttons),
                     });
  return modalAlertLayout(isPresented_.get(), std::move(card), ShapeSpec::roundedRectangle(15));
}

Transaction modalAlertTransaction(bool isPresented) {
  if (!isPresented) return {};
  return {.disablesAnimations = true, .animation = Animation::linear(0.1)};
}

Node modalAlertLayout(bool isPresented, Node card, ShapeSpec corners) {
  // The dimming layer sits at z 1 under the card at z 2, and the whole stack takes the largest z
  // so it tops its siblings.
  return ZStack({
                    ColorView(SystemColor::gray).ignoresSafeArea().opacity(isPresented ? 0.6 : 0).zIndex(1),
                    HStack({std::move(card)
                                .transition(Transition::slide)
                                .frame({.maxWidth = infinity})
                                .background(SystemColor::background, {.ignoresSafeAreaEdges = Edge::all})
                                .clip(corners)})
                        .padding(Edge::horizontal, 38)
                        .zIndex(2),
                })
      .ignoresSafeArea()
      .zIndex(std::numeric_limits<double>::max());
}

Node presentModalAlert(Node content, Binding<bool> isPresented, std::function<Node()> makeAlert) {
  // Read now, because the binding is moved into the cover below.
  const bool presented = isPresented.get();
  auto cover = [makeAlert = std::move(makeAlert)] {
    return makeAlert().background(Node(std::make_shared<TransparentBackground>()));
  };
  return std::move(content)
      .fullScreenCover(std::move(isPresented), std::move(cover))
      .transaction(modalAlertTransaction(presented));
}

void lowerModalAlertLater(Scheduler& scheduler, Binding<bool> isPresented) {
  // The returned handle is released, not kept in view state as the sheets' hideCover is.
  scheduler.schedule(Duration(0.5), [isPresented = std::move(isPresented)] { isPresented.set(false); }).release();
}

Node customAlert(Node content, Binding<bool> isPresented, std::string titleKey, ViewColor titleColor,
                 std::function<Node()> message, std::optional<std::vector<CustomAlertAction>> actions) {
  // Copies isPresented before the call below moves it; every cover build gets a new CustomAlert
  // from the same captured arguments.
  auto makeAlert = [isPresented, titleKey = std::move(titleKey), titleColor = std::move(titleColor),
                    message = std::move(message), actions = std::move(actions)] {
    return Node(std::make_shared<CustomAlert>(isPresented, titleKey, titleColor, message, actions));
  };
  return presentModalAlert(std::move(content), std::move(isPresented), std::move(makeAlert));
}

}  // namespace tivaro
