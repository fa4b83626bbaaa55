#pragma once
// Inline markdown for texts of the module's own tables that mark words in bold: "**58**" draws 58
// in bold without the asterisks. Strong (** or __) and emphasis (* or _) follow the usual flanking
// rules (no emphasis inside a word with "_"); a backslash keeps the next punctuation character
// literal. Anything else, unmatched delimiters included, stays as written. Texts from the platform
// are never passed through this: they are shown verbatim.
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/node.hpp"

namespace tivaro {

struct InlineMarkdown {
  std::string text;                          // without the markup
  std::vector<platform::TextSpan> spans;     // bold and italic ranges, UTF-16 units
};

InlineMarkdown parseInlineMarkdown(std::string_view markdown);

// A text node with the markup applied.
platform::Node MarkdownText(std::string_view markdown);

}  // namespace tivaro
