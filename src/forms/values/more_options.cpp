/*
 * Gives a named option its search test, passed to the shared name matcher, and its list row: the
 * name as body text in the text colour.
 */
#include "forms/values/more_options.hpp"

#include "model/filterable.hpp"
#include "ui/color_role.hpp"
#include "ui/text_styles.hpp"

namespace tivaro {

using namespace platform;

bool MoreOptions::matches(std::string_view query) const { return nameMatchesQuery(name, query); }

Node rowView(const MoreOptions& option) {
  return HStack({.alignment = VAlign::center}, {BodyText(option.name).foreground(ColorRole::text)})
      .padding(Edge::vertical, 2);
}

}  // namespace tivaro
