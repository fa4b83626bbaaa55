/*
 * Looks up the localized label of a name field by exact id; each call reads the text anew through
 * localizedString.
 */
#include "model/field.hpp"

#include "core/localization.hpp"

namespace tivaro {

std::optional<std::string> nameFieldLabel(std::string_view id) {
  if (id == "FIRST_NAME") return localizedString("tvk_personal_information_legal_first_name");
  if (id == "LAST_NAME") return localizedString("tvk_personal_information_legal_last_name");
  if (id == "SECOND_LAST_NAME") return localizedString("tvk_personal_information_legal_legal_second_last_name");
  if (id == "MIDDLE_NAME") return localizedString("tvk_personal_information_legal_middle_name");
  return std::nullopt;
}

}  // namespace tivaro
