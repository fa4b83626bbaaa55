#pragma once
// The steps the transfer journeys share: from the host's home screen to the start-transfer
// screen's Continue with a destination, amount and delivery method chosen; a saved recipient and
// a saved card chosen; and from the additional information through the review and the submission
// to the new transfer's details.
#include <string>
#include <vector>

#include "journeys/journey_steps.hpp"

namespace demo {

// Mexico as the Spanish country list names it.
inline constexpr const char* kMexicoSpanish = "M\u00E9xico";

// The start-transfer screen, its quote loaded and nothing over it.
bool startTransferReady(DemoApp& app);

// The destination country (its English and Spanish names), the amount to send, the quotes per
// delivery method and the one chosen (its row's key: the method, or a wallet provider's code),
// then the start-transfer screen's Continue.
std::vector<Step> choosingDestination(std::string country, std::string spanishCountry, std::string amount,
                                      std::string method);
// From the host's home screen into the module, whose home starts a transfer, up to the
// start-transfer screen's Continue with the destination, amount and delivery method chosen.
std::vector<Step> startingATransfer(std::string country, std::string spanishCountry, std::string amount,
                                    std::string method);

// The saved recipients, where the sender picks one.
Step savedRecipientChosen(const std::string& recipientId);
// The chosen recipient's profile, without an account for the transfer: the sender adds one.
Step deliveryMethodAdded();
// The funding cards, where the sender pays with a saved card.
Step savedCardChosen();

// The platform asks two things about every transfer, both chosen from a list. A card added just
// now leads straight to the review, so a journey that adds one passes them by.
std::vector<Step> additionalInformation();
// The review, the submission through the host, the success screen and the new transfer's details;
// Done then leads home, whose back button closes the module.
std::vector<Step> reviewAndSubmission();

}  // namespace demo
