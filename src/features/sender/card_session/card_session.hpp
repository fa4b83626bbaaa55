#pragma once
// What both card steps send to the platform to add a card on its hosted card-entry page: the body
// that opens a card-onboarding session (its texts and look) and the address of the page for the
// session, which carries the host's colours, language and appearance. Main thread.
//
//   repository->createCardSession(createCardSessionRequest(/*isSender=*/true))...
//   state.url = createURL(session.operation, environment().application);
#include <string>
#include <string_view>

#include "model/create_card_session_request.hpp"

namespace tivaro {

namespace platform {
class Application;
}

// The session body for the sender's funding card (`isSender`) or the recipient's push-to-card
// card, in the selected language and with the scheme's `primary` colour as "#RRGGBB".
CreateCardSessionRequest createCardSessionRequest(bool isSender);

// The hosted page's address for the session `operation`: the environment's card-page host,
// "/v2/add-card/", the id, then the fourteen colours ("%23RRGGBB"), the language, the first
// connected scene's dark mode and the page's fixed layout switches. Pins the key window's style
// override to the current style (dark, else light) first; the override is never undone.
// `application` none: no key window and no scene.
//
// The id comes from the platform and becomes a path segment: an id with anything but letters,
// digits and "._~-" (or "." / "..") gives the empty text (no address), and the window is left
// as it was.
std::string createURL(std::string_view operation, platform::Application* application);

}  // namespace tivaro
