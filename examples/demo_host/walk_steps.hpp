#pragma once
// What the walk walks: a journey and its steps (one screen, how to know it shows, what the person
// does there), how a step is waited for and acted on, and the small driver helpers the journeys
// share. The journeys themselves are in journeys/, one file each.
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "demo_app.hpp"
#include "sandbox/seed_data.hpp"

namespace demo {

using Action = std::function<bool(DemoApp&)>;

// One screen of a journey.
struct Step {
  std::string screen;      // names its picture: "NNN-jJ-<screen>.png"
  std::string waitingFor;  // said when it never shows
  std::function<bool(DemoApp&)> shown;
  // What the person does there, in order. Each action is tried again until it takes (a sheet
  // still sliding in refuses taps) or the step's time runs out, so an action must change nothing
  // when it refuses.
  std::vector<Action> act;
  bool optional = false;  // passed by when a later screen shows first (a platform that answers at once)
  bool picture = true;    // false for a screen the walk has already saved
  // While the walk waits for this screen, the screens' time passes this many times as fast: for a
  // wait on the module's own timers (a progress course, a countdown), where the person only waits.
  double clockSpeed = 1;
};

struct Journey {
  int number = 0;
  std::string title;
  // Sets up the fake platform's freshly seeded world for the journey.
  std::function<void(tivaro::sandbox::SeedData&)> world;
  DemoLook look;
  // From the host's home screen; the journey ends when the module has closed again.
  std::vector<Step> steps;
};

// Every journey, in number order (journeys/journeys.cpp).
std::vector<Journey> journeys();
// The journey of `all` numbered `number`; null when there is none.
const Journey* findJourney(const std::vector<Journey>& all, int number);

// ---- walking a journey's steps

enum class StepOutcome { shown, passedBy, missing };
// Waits up to `seconds` for `steps[i]` to show, at the step's clock speed. An optional step is
// passed by once a later one shows first (the steps after it up to the next one that must show),
// or, as the last step, once the module has closed.
StepOutcome awaitStep(DemoApp& app, const std::vector<Step>& steps, std::size_t i, double seconds);
// Does what the person does at `step`, each action tried again until it takes or `seconds` pass;
// the number (from 1) of the action that never took, 0 when every one did.
std::size_t actAt(DemoApp& app, const Step& step, double seconds);

// ---- driver helpers

bool shows(DemoApp& app, const std::string& id);
bool showsText(DemoApp& app, const std::string& text);
bool tap(DemoApp& app, const std::string& id);
bool tapText(DemoApp& app, const std::string& text);
// Types into the text field inside (or identified by) `id`.
bool typeInto(DemoApp& app, const std::string& id, const std::string& text);
// Empties the text field inside (or identified by) `id` and types `text`.
bool replaceText(DemoApp& app, const std::string& id, const std::string& text);

}  // namespace demo
