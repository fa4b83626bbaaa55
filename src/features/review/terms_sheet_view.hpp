#pragma once
// The legal document sheet: a header with the document's title and a close button, a divider,
// and the document as a hosted web page. The presenting screen owns the selection and decides
// when the sheet shows; the sheet only reads the selection and reports the close button.
//
//   .sheet(showLegal, [this] { return Embed<TermsSheetView>(bind(vm_->termsSheet), [this] { closeLegal(); }); })
//
// Identifiers: the close button "termsSheetCloseButton", the document "termsSheetDocument".
#include <functional>
#include <optional>
#include <string_view>

#include "flow/terms_sheet.hpp"
#include "platform/ui/binding.hpp"
#include "platform/ui/node.hpp"
#include "platform/ui/view.hpp"

namespace tivaro {

// The title key of a document ("tvk_pdf_terms_of_use_title"); none for the partner bank's policy
// and for `none`.
std::optional<std::string_view> termsSheetTitleKey(TermsSheet sheet);
// The key whose localised text is the document's web address; none for `none`.
std::optional<std::string_view> termsSheetAddressKey(TermsSheet sheet);

class TermsSheetView final : public platform::View {
 public:
  // `type` is read on every draw, so a new selection swaps the title and the page; it is never
  // written. `onDismiss` runs on the close button and does nothing else.
  TermsSheetView(platform::Binding<TermsSheet> type, std::function<void()> onDismiss);

  platform::Node body() override;

 private:
  platform::Binding<TermsSheet> type_;
  std::function<void()> onDismiss_;
};

}  // namespace tivaro
