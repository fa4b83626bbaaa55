/*
 * Builds the destination-country picker as a selector row plus a bottom sheet that lists, searches
 * and reports countries. The view's two states hold the search text (`filter_`) and the last
 * search result (`filtered_`). The sheet body and the `onChange` handler capture bindings to these
 * states rather than the states themselves. Each edit of the text goes through `filterChanged`,
 * which either resets `filtered_` at once or queues a filtering job on a scheduler. The sheet then
 * reads `filtered_` on its next render.
 */
#include "forms/fields/country_dropdown.hpp"

#include <utility>

#include "core/localization.hpp"
#include "model/filterable.hpp"
#include "platform/async/main_queue.hpp"
#include "ui/bottom_sheet.hpp"
#include "ui/color_role.hpp"
#include "ui/font_registration.hpp"
#include "ui/keyboard_aware_padding.hpp"
#include "ui/placeholder_text_field.hpp"
#include "ui/record_rows.hpp"
#include "ui/search_bar_view.hpp"
#include "ui/text_styles.hpp"

namespace tivaro {

using namespace platform;

namespace {

Binding<std::string> constantText(std::string text) { return Binding<std::string>::constant(std::move(text)); }

// The sheet of a single country: its name in a fixed search bar and a line saying it is the only one.
Node singleCountrySheet(const Country& country) {
  return VStack({.alignment = HAlign::leading},
                {
                    Node(SearchBarView(constantText(country.name), constantText(""), constantText(country.iso3Code),
                                       true))
                        .padding(Edge::vertical, 16)
                        .accessibilityIdentifier("countryDropdownSearchView"),
                    DisclousureText(localizedString("tvk_country_drop_down_options", {country.name})),
                });
}

Node countryRow(const Country& country, std::function<void()> tap) {
  return HStack({.alignment = VAlign::center, .spacing = 16}, {rowView(country)})
      .contentShape(ShapeSpec::rectangle())
      .onTapGesture(std::move(tap))
      .padding(Edge::vertical, 8)
      .font(moduleFont("SFProText-Regular", 16))
      .foreground(ColorRole::text);
}

}  // namespace

CountryDropdown::CountryDropdown(std::vector<Country> data, std::optional<Country> selectedCountry,
                                 std::function<void(const Country&)> onSelectCountry)
    : data_(std::move(data)), selectedCountry_(std::move(selectedCountry)), onSelectCountry_(std::move(onSelectCountry)) {}

std::vector<Country> CountryDropdown::filterCountries(const std::vector<Country>& countries, std::string_view text) {
  // The query and every name are folded by the same `searchFolded`, so both sides are compared in
  // one form, and the order of `countries` is kept.
  const std::string query = searchFolded(text);
  std::vector<Country> matching;
  for (const auto& country : countries) {
    if (containsCharacters(searchFolded(country.name), query)) matching.push_back(country);
  }
  return matching;
}

void CountryDropdown::filterChanged(const std::string& text, const std::vector<Country>& data,
                                    Binding<std::string> filter, Binding<std::vector<Country>> filtered,
                                    Scheduler& scheduler) {
  if (text.empty()) {
    // An emptied search needs no filtering, so it restores the full list synchronously and queues
    // nothing.
    filtered.set(data);
    return;
  }
  // Only the search still shown applies: a search cleared meanwhile keeps the full list.
  scheduler.schedule([text, data, filter = std::move(filter), filtered = std::move(filtered)] {
    // The text is captured by value and compared when the job runs. For example, after typing "me"
    // then "mex", the job for "me" finds the filter at "mex" and does nothing; only the "mex" job
    // writes `filtered`.
    if (filter.get() == text) filtered.set(filterCountries(data, text));
  });
}

Node CountryDropdown::selectorRow() const {
  // Without a selection, the name and the code are empty strings and the prompt falls back to the
  // localized question.
  const std::string name = selectedCountry_ ? selectedCountry_->name : std::string();
  const std::string code = selectedCountry_ ? selectedCountry_->iso3Code : std::string();
  // While a search is on the row shows its text.
  const Binding<std::string> text = filter_.get().empty() ? constantText(name) : filter_.binding();
  const std::string prompt = selectedCountry_ ? name : localizedString("tvk_where_should_the_money_go");
  Node row = HStack({.alignment = VAlign::center},
                    {
                        If(data_.size() >= 2, SystemImage("magnifyingglass").foreground(ColorRole::icon)),
                        PlaceholderTextField(text, prompt, constantText(code), Binding<bool>::constant(true)),
                    })
                 .padding(Edge::horizontal, 12)
                 .padding(Edge::vertical, 7)
                 .frame({.height = 48, .maxWidth = infinity, .alignment = Alignment::leading})
                 .background(ColorRole::foreground)
                 .clip(ShapeSpec::roundedRectangle(10, true))
                 .overlay(RoundedRectangle(10, true).stroke(ColorRole::inputLine, {.width = 2}));
  return VStack({HStack({std::move(row)})}).accessibilityIdentifier("recipientCountryDropdown");
}

Node CountryDropdown::body() {
  auto sheetBody = [data = data_, filter = filter_.binding(), filtered = filtered_.binding(),
                    onSelect = onSelectCountry_](Binding<bool> showSheet) -> Node {
    Node content;
    // A single country gets the fixed sheet with no live search and no rows. An empty `data` takes
    // the other branch and shows no rows.
    if (data.size() == 1) {
      content = singleCountrySheet(data.front());
    } else {
      // An empty `filtered` means either no search has run yet or a search matched nothing; both
      // cases fall back to all of `data`.
      const std::vector<Country> shown = filtered.get().empty() ? data : filtered.get();
      std::vector<Node> rows;
      for (std::size_t i = 0; i < shown.size(); ++i) {
        // Each row captures its own country by value. After reporting it (when `onSelect` is set),
        // the row clears the search so the next opening starts unfiltered, then toggles the sheet
        // shut.
        auto select = [onSelect, filter, showSheet, country = shown[i]] {
          if (onSelect) onSelect(country);
          filter.set("");
          showSheet.set(!showSheet.get());
        };
        // Rows are identified by their position in `shown`, not by country, so a new filter reuses
        // identities by index.
        rows.push_back(countryRow(shown[i], std::move(select)).identity(i));
      }
      content = VStack({.alignment = HAlign::leading},
                       {
                           Node(SearchBarView(filter, constantText(""), constantText(""), false))
                               .padding(Edge::vertical, 16)
                               .accessibilityIdentifier("countryDropdownSearchView"),
                           ScrollView(keyboardAwarePadding(LazyVStack({.alignment = HAlign::center}, std::move(rows))),
                                      Axis::vertical, true),
                       });
    }
    return std::move(content).padding(Edge::horizontal, 16).padding(Edge::bottom, 32);
  };

  // Uses the environment's scheduler when one is set, else the main scheduler. A test environment
  // can supply its own scheduler to run the queued search.
  Scheduler& scheduler = environment().scheduler ? *environment().scheduler : mainScheduler();
  return Embed<BottomSheetModalView>(selectorRow(), nullptr, std::nullopt, std::move(sheetBody), false, std::nullopt,
                                     nullptr, RoundedRadius::normal)
      .onChange(filter_.get(), [data = data_, filter = filter_.binding(), filtered = filtered_.binding(),
                                scheduler = &scheduler](const std::string& text) {
        filterChanged(text, data, filter, filtered, *scheduler);
      });
}

}  // namespace tivaro
