#pragma once
// The words the journeys are written in: what is on screen, what the person does there, and the
// steps with which every journey enters and leaves the module. The steps that start and finish a
// transfer are in transfer_steps.hpp.
#include <cstddef>
#include <string>
#include <vector>

#include "walk_steps.hpp"

namespace demo {

// ---- what is on screen

// The module's loading state: its root view with nothing to read yet.
bool moduleLoading(DemoApp& app);
// The module's home screen with the sender's transfers loaded, no sheet over it.
bool homeLoaded(DemoApp& app);
// A primary button that takes taps and does not look disabled (its label at full strength).
bool looksEnabled(DemoApp& app, const std::string& id);
// A loading indicator is on screen: the platform's, or the module's spinner image.
bool busy(DemoApp& app);
// A presentation (sheet or alert) is over the screen.
bool presenting(DemoApp& app);
// The funding-card list with `count` cards.
bool cardListShows(DemoApp& app, std::size_t count);

// ---- what the person does

Action tapOn(std::string id);
Action tapOnText(std::string text);
// Empties the text field inside (or identified by) `id` and types `text`.
Action typing(std::string id, std::string text);
// The navigation bar's back item: the system one, or the screen's own first bar button.
Action goingBack();
Action draggingSheetAway();
Action nothing();

// ---- into and out of the module

// The host's home screen, whose button opens the module.
Step hostHome();
// The module loading the sender; passed by when it is gone before the walk looks.
Step loading();
// The terms sheet of a sender who has not accepted them yet: ticked and accepted.
Step termsAccepted();
// The host's home screen, the module loading and its home screen, where `first` is done.
std::vector<Step> intoTheModule(Action first);
// Back on the module's home screen (already saved), whose back button closes the module.
Step closingFromHome(const std::string& after);
// The hosted card page, once the card it saved lets the sender continue.
Step cardPage();

// The steps of `parts`, one after another.
std::vector<Step> joined(std::vector<std::vector<Step>> parts);

}  // namespace demo
