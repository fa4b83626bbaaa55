#pragma once
// The terms-acceptance sheet the root container lays over its stack while the sender's terms are
// pending: a disclaimer, a checkbox in front of a sentence whose three document names are links,
// and a continue button that works only while the checkbox is ticked. It makes no request: the
// container posts the acceptance and stops showing the sheet once the platform confirms it.
//
//   Embed<TermsAndConditionsBottomSheet>([vm] { vm->acceptTerms(); })
//
// Identifiers: "termsAndConditions" (the sheet), "termsCheckbox", "termsAcceptButton".
#include <functional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "flow/inject.hpp"
#include "flow/terms_sheet.hpp"
#include "platform/ui/geometry.hpp"
#include "platform/ui/node.hpp"
#include "platform/ui/view.hpp"
#include "services/analytics.hpp"

namespace tivaro {

// The words of a piece of the sentence: split at spaces (runs count as one), each word followed by
// one space, and a single-space entry in front when the text starts with a space.
std::vector<std::string> splitTermsWords(std::string_view text);

// Plain words of the sentence.
struct ContentText {
  std::vector<std::string> splitText;
  int count = 0;
  explicit ContentText(std::string_view text);
};

// Words that together act as one link: a tap on any of them runs `onClick`.
struct TappableText {
  std::vector<std::string> splitText;
  int count = 0;
  std::function<void()> onClick;
  TappableText(std::string_view text, std::function<void()> onClick);
};

using TermsAndConditionContent = std::variant<ContentText, TappableText>;

// Where each word goes when words of the given sizes flow left to right in `width` points: a word
// stays on its line while it fits exactly; one that does not fit starts a line as high as itself,
// even when the current line is still empty (a word wider than the whole width leaves that line
// empty). Offsets are from the top-left corner.
struct WordOffset {
  double x = 0;
  double y = 0;
  friend bool operator==(const WordOffset&, const WordOffset&) = default;
};
std::vector<WordOffset> flowWordOffsets(const std::vector<platform::Size>& words, double width);

// The sentence as flowing words, as high as the words need once they have been laid out (the first
// frame is 0 high: the height comes back through the main queue after a layout).
class ContentView final : public platform::View {
 public:
  explicit ContentView(std::vector<TermsAndConditionContent> content);
  platform::Node body() override;

 private:
  platform::Node words(double width) const;

  std::vector<TermsAndConditionContent> content_;
  platform::State<double> height_{this, 0};
};

class TermsAndConditionsBottomSheet final : public platform::View {
 public:
  explicit TermsAndConditionsBottomSheet(std::function<void()> onClickAccept);

  platform::Node body() override;

  // The five pieces of the sentence; the links choose the document to show.
  std::vector<TermsAndConditionContent> termsContent();

 private:
  platform::Node termsRow();
  void toggleCheckbox();
  void accept();

  platform::State<bool> isChecked_{this, false};
  platform::State<TermsSheet> showTermsSheet_{this, TermsSheet::none};
  Inject<Analytics> analytics_;
  std::function<void()> onClickAccept_;
};

}  // namespace tivaro
