#pragma once
// The destination picker of the start-transfer page: a selector row ("recipientCountryDropdown")
// with the chosen country's name and flag, or the prompt "tvk_where_should_the_money_go", and a
// magnifying glass when there is something to search. A tap slides up a bottom sheet with a
// search bar ("countryDropdownSearchView") over the countries; tapping one reports it, clears the
// search and closes the sheet. With a single country the sheet only names it. The caller owns the
// list and the selection and passes the new selection back in.
//
//   Embed<CountryDropdown>(state.countries.get(), state.selectedCountry.get(), onSelectCountry)
//
// The search ignores case and accents on both sides and matches anywhere in the name ("xic"
// finds Mexico); a search that matches nothing shows every country. A non-empty search applies
// one turn of the view environment's scheduler after the edit, and only while it is still the
// search text; an emptied one applies at once.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/country.hpp"
#include "platform/async/scheduler.hpp"
#include "platform/ui/view.hpp"

namespace tivaro {

class CountryDropdown final : public platform::View {
 public:
  CountryDropdown(std::vector<Country> data, std::optional<Country> selectedCountry,
                  std::function<void(const Country&)> onSelectCountry);

  platform::Node body() override;

  // The countries whose folded name contains the folded text, in their order.
  static std::vector<Country> filterCountries(const std::vector<Country>& countries, std::string_view text);

  // Recomputes `filtered` for the search text `text`: all of `data` at once for an empty text,
  // otherwise the matches on the next turn of `scheduler`, unless `filter` has moved on by then.
  static void filterChanged(const std::string& text, const std::vector<Country>& data,
                            platform::Binding<std::string> filter, platform::Binding<std::vector<Country>> filtered,
                            platform::Scheduler& scheduler);

 private:
  platform::Node selectorRow() const;

  std::vector<Country> data_;
  std::optional<Country> selectedCountry_;
  std::function<void(const Country&)> onSelectCountry_;
  platform::State<std::string> filter_{this};
  platform::State<std::vector<Country>> filtered_{this};
};

}  // namespace tivaro
