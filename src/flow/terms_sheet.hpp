#pragma once
// Which legal document a terms sheet shows; `none` shows no document.
namespace tivaro {

enum class TermsSheet { privacy, terms, bankPolicy, none };

}  // namespace tivaro
