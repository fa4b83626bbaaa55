/*
 * Builds the words the journeys are written in. Predicates read the host's node tree through
 * app.host() afresh on each call and keep no state of their own, so a step's shown test can be
 * asked again and again. Actions are lambdas that take the DemoApp and return whether the gesture
 * succeeded; they move their string arguments into the capture, so each Action owns its text.
 * Ready-made Steps cover entering and leaving the module. joined flattens lists of steps, and that
 * is how a journey puts intoTheModule in front of its own steps.
 */
#include "journeys/journey_steps.hpp"

#include <utility>

#include "platform/ui/node_data.hpp"

namespace demo {

using namespace tivaro::platform;

// ---- what is on screen

bool moduleLoading(DemoApp& app) {
  // Loading means the root container exists but holds no text node at all, so once any text
  // appears this test fails.
  auto root = app.host().find(byId("containerView"));
  return root.exists() && root.findAll(byKind(NodeKind::text)).empty();
}

// The terms button must be absent, so a home screen under the terms sheet does not count. The
// history button must also be hittable, not just present.
bool homeLoaded(DemoApp& app) {
  return !shows(app, "termsAcceptButton") && shows(app, "startATransferButton") &&
         shows(app, "transferHistoryButton") && app.host().find(byId("transferHistoryButton")).hittable();
}

// Fails when the node is missing, disabled or not hittable. The opacity check uses the first text
// node inside the button. With no label, or no foreground colour, it passes; otherwise the opacity
// factor must be at least 1, so a label drawn at 0.5 reads as disabled.
bool looksEnabled(DemoApp& app, const std::string& id) {
  auto node = app.host().find(byId(id));
  if (!node.exists() || node.disabled() || !node.hittable()) return false;
  auto label = node.find(byKind(NodeKind::text));
  const auto colour = label.exists() ? label.foreground() : std::nullopt;
  return !colour || colour->opacityFactor() >= 1;
}

// Any progress node counts. An image counts only when its props name it spinner and it is not a
// system symbol. Images whose data is not ImageProps, where propsAs gives null, are skipped.
bool busy(DemoApp& app) {
  if (app.host().exists(byKind(NodeKind::progress))) return true;
  for (const auto& image : app.host().findAll(byKind(NodeKind::image))) {
    const auto* props = image.data().propsAs<detail::ImageProps>();
    if (props && !props->systemSymbol && props->name == "spinner") return true;
  }
  return false;
}

bool presenting(DemoApp& app) { return app.host().topPresentation().has_value(); }

// Every text node in the host tree that starts with "* " counts as a card, and the count must
// match exactly, so cardListShows(app, 3) is false while 4 cards are listed. A presentation over
// the list, or a missing senderAccountsScreen, makes it false whatever the count.
bool cardListShows(DemoApp& app, std::size_t count) {
  if (!shows(app, "senderAccountsScreen") || presenting(app)) return false;
  std::size_t cards = 0;
  for (const auto& text : app.host().findAll(byKind(NodeKind::text))) {
    if (text.text().starts_with("* ")) ++cards;
  }
  return cards == count;
}

// ---- what the person does

Action tapOn(std::string id) {
  return [id = std::move(id)](DemoApp& app) { return tap(app, id); };
}

Action tapOnText(std::string text) {
  return [text = std::move(text)](DemoApp& app) { return tapText(app, text); };
}

Action typing(std::string id, std::string text) {
  return [id = std::move(id), text = std::move(text)](DemoApp& app) { return replaceText(app, id, text); };
}

Action goingBack() {
  // The host's own back is tried first. Only when goBack returns false does it look for a
  // navigation bar and tap the first button found in it. With no bar, or no button in the bar, the
  // action fails.
  return [](DemoApp& app) {
    if (app.host().goBack()) return true;
    auto bar = app.host().find(byKind(NodeKind::navigationBar));
    if (!bar.exists()) return false;
    auto button = bar.find(byKind(NodeKind::button));
    return button.exists() && button.tap();
  };
}

Action draggingSheetAway() {
  return [](DemoApp& app) { return app.host().swipeDownSheet(); };
}

// Always succeeds, for steps where the walk only waits on the screen.
Action nothing() {
  return [](DemoApp&) { return true; };
}

// ---- into and out of the module

Step hostHome() {
  // Also requires the module to be closed, so the test holds before the module opens and not
  // merely whenever the button is found.
  return {.screen = "host-home",
          .waitingFor = "the host's home screen",
          .shown = [](DemoApp& app) { return shows(app, kSendMoneyButton) && !app.isModuleOpen(); },
          .act = {tapOn(kSendMoneyButton)}};
}

Step loading() {
  return {.screen = "loading",
          .waitingFor = "the module loading the sender",
          .shown = moduleLoading,
          .act = {nothing()},
          .optional = true};
}

Step termsAccepted() {
  // The two acts run in order: the checkbox is ticked before accept is tapped.
  return {.screen = "terms",
          .waitingFor = "the terms sheet",
          .shown = [](DemoApp& app) { return shows(app, "termsAcceptButton"); },
          .act = {tapOn("termsCheckbox"), tapOn("termsAcceptButton")}};
}

// first is done on the module's home screen. The loading step between them is optional, so a quick
// load does not hold up the journey.
std::vector<Step> intoTheModule(Action first) {
  return {
      hostHome(),
      loading(),
      {.screen = "home", .waitingFor = "the module's home screen", .shown = homeLoaded, .act = {std::move(first)}},
  };
}

// after only names the previous screens in waitingFor; for example, "the funding cards" gives "the
// home screen after the funding cards".
Step closingFromHome(const std::string& after) {
  return {.screen = "home",
          .waitingFor = "the home screen after " + after,
          .shown = homeLoaded,
          .act = {tapOn("rootBackButton")},
          .picture = false};
}

Step cardPage() {
  return {.screen = "card-page",
          .waitingFor = "the card page with the card it saved",
          .shown = [](DemoApp& app) { return shows(app, "senderCardScreen") && looksEnabled(app, "continueButton"); },
          .act = {tapOn("continueButton")}};
}

// parts is taken by value and its steps are moved out. Order is kept part by part, and an empty
// part adds nothing.
std::vector<Step> joined(std::vector<std::vector<Step>> parts) {
  std::vector<Step> all;
  for (auto& part : parts) {
    for (auto& step : part) all.push_back(std::move(step));
  }
  return all;
}

}  // namespace demo
