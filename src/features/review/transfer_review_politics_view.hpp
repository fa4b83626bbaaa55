#pragma once
// The consent sentence under the review's send button: "By sending this transfer, you agree to
// our Terms of Use and Privacy Policy", the two document names as links. A link reports its
// document to the owner (who opens the legal sheet); nothing is ever opened by the platform.
//
//   Embed<TransferReviewPoliticsView>([this](TermsSheet sheet) { openLegal(sheet); })
//
// The text, its colours and the owner's callback are fixed when the view is first shown: a later
// change of language or colours shows on a new screen only. Identifier: "politicsText".
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "flow/terms_sheet.hpp"
#include "platform/text/text.hpp"
#include "platform/ui/node.hpp"
#include "platform/ui/view.hpp"

namespace tivaro {

// One link of the sentence: its UTF-16 range and its value ("terms" or "privacy").
struct PoliticsLink {
  platform::Utf16Range range;
  std::string value;
  friend bool operator==(const PoliticsLink&, const PoliticsLink&) = default;
};

// The link runs of `sentence`, in text order: the first case-sensitive occurrence of `terms`
// becomes "terms", then the first of `privacy` becomes "privacy" (taking over any part of the
// terms link it overlaps). A link text that is empty or not in the sentence gives no link.
std::vector<PoliticsLink> politicsLinks(std::string_view sentence, std::string_view terms, std::string_view privacy);

// The platform text view behind the sentence, as the review builds it once.
struct PoliticsViewRepresatable {
  std::function<void(TermsSheet)> onClick;
  std::string terms;    // the terms-of-use link text
  std::string privacy;  // the privacy-policy link text
  std::string fn;       // the sentence's font name

  // "tvk_privacy_you_agree", the terms title, "tvk_and" and "tvk_privacy_policy", joined by blanks.
  static std::string fullText();

  static constexpr double fontSize = 14;
  static constexpr double lineHeight = 20;
  static constexpr double linkKerning = 0.14;

  // The sentence's font (`fn`, else the system font) and the links' font: `fn` without any blank
  // and with "-Bold" appended ("SFProText-Bold"), else the bold system font.
  platform::Font font() const;
  platform::Font linkFont() const;

  // Answers the text view's question before it acts on a link (below).
  class Coordinator;

  // The sentence's runs in text order without overlaps: plain runs in `font()` and `textColor`,
  // link runs in `linkFont()`, `linkColor`, underlined, with the link kerning; a link's tap and
  // long press go to `coordinator`.
  std::vector<platform::TextSpan> attributedText(std::string_view sentence, const platform::ViewColor& textColor,
                                                 const platform::ViewColor& linkColor,
                                                 const std::shared_ptr<Coordinator>& coordinator) const;

  // The text view: the sentence with fixed 20-point lines, at most the main screen's width less
  // 32 points wide, at its ideal height. Colours are the scheme's `textSecondary` and `primary`
  // as `environment` resolves them now.
  platform::Node makeTextView(const platform::Environment& environment,
                              const std::shared_ptr<Coordinator>& coordinator) const;
};

// Answers the text view's question before it acts on a link (tap or long press): reports "terms"
// or "privacy" to the parent's `onClick` and always refuses, so the platform never opens the
// link itself. Keeps the parent it was made with.
class PoliticsViewRepresatable::Coordinator {
 public:
  explicit Coordinator(PoliticsViewRepresatable parent);
  bool shouldInteractWith(std::string_view url) const;
  const PoliticsViewRepresatable& parent() const { return parent_; }

 private:
  PoliticsViewRepresatable parent_;
};

class TransferReviewPoliticsView final : public platform::View {
 public:
  explicit TransferReviewPoliticsView(std::function<void(TermsSheet)> onClickSheet);

  platform::Node body() override;

 private:
  struct Made {
    std::shared_ptr<PoliticsViewRepresatable::Coordinator> coordinator;
    std::optional<platform::Node> textView;
  };
  platform::StateObject<Made> made_{this, [] { return std::make_shared<Made>(); }};
  std::function<void(TermsSheet)> onClickSheet_;
};

}  // namespace tivaro
