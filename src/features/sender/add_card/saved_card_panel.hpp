#pragma once
// The card saved in a card step, as both card steps show it once the account exists: the card
// (Visa logo for a "Visa" brand, edit control "editButton", holder and number rows), the continue
// button "continueButton" (always drawn enabled; a tap counts only while `isButtonEnabled`) and
// the disclaimers.
#include <functional>
#include <vector>

#include "model/additional_field.hpp"
#include "platform/ui/node.hpp"

namespace tivaro {

struct SavedCardPanel {
  std::vector<AdditionalField> fields;  // the saved account's fields
  bool isButtonEnabled = false;
  bool showCVVDisclaimer = false;
  std::function<void()> onContinue;
  std::function<void()> onEdit;

  platform::Node body() const;
  operator platform::Node() const { return body(); }  // NOLINT: placed like any node
};

// The Visa logo row is shown for exactly this brand text (letter case included).
bool showsVisaLogo(const std::vector<AdditionalField>& fields);

}  // namespace tivaro
