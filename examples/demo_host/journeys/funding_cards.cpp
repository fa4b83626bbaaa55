// Journey 5, funding cards: the list, a card's details, deleting it, adding one through the card
// page.
#include "journeys/journeys.hpp"
#include "journeys/journey_steps.hpp"

namespace demo {

// The card list's count follows the journey: 4 cards at first, 3 once the card shown as "* 5454"
// is deleted, and 4 again after the card page saves a new one. The last list test also requires
// senderCardScreen to be gone, so the list only counts once the card page has left.
Journey fundingCards() {
  // joined puts intoTheModule's three steps (host home, loading, module home, where
  // paymentMethodsButton is tapped) before this journey's own steps, keeping their order.
  return {
      .number = 5,
      .title = "funding cards: list, details, delete, add",
      .steps = joined({
          intoTheModule(tapOn("paymentMethodsButton")),
          {
              {.screen = "funding-cards",
               .waitingFor = "the funding cards",
               .shown = [](DemoApp& app) { return cardListShows(app, 4); },
               .act = {tapOnText("* 5454")}},
              {.screen = "card-details",
               .waitingFor = "the card's details",
               .shown = [](DemoApp& app) { return shows(app, "SenderCardDetailsDeleteButton"); },
               .act = {tapOn("SenderCardDetailsDeleteButton")}},
              {.screen = "delete-card-confirmation",
               .waitingFor = "the confirmation of the card's deletion",
               .shown = [](DemoApp& app) { return showsText(app, "Yes"); },
               .act = {tapOnText("Yes")}},
              {.screen = "cards-without-card",
               .waitingFor = "the funding cards without the deleted card",
               .shown = [](DemoApp& app) { return cardListShows(app, 3); },
               .act = {tapOn("addNewCard")}},
              cardPage(),
              {.screen = "cards-with-new-card",
               .waitingFor = "the funding cards with the new card",
               .shown = [](DemoApp& app) { return !shows(app, "senderCardScreen") && cardListShows(app, 4); },
               .act = {goingBack()}},
              closingFromHome("the funding cards"),
          },
      }),
  };
}

}  // namespace demo
