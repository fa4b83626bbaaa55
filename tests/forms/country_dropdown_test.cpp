/*
 * Tests CountryDropdown through a phone-sized screen host. The tests cover three things: search
 * that ignores case and accents and matches anywhere in a name, a picked row reported once by its
 * ISO3 code before the sheet closes, and the special layouts for exactly one country and for none.
 * The static filterChanged is also tested on its own. It applies a search on the next scheduler
 * turn, and only if the filter binding still holds that text when it runs. An empty search applies
 * at once.
 */
#include "forms/fields/country_dropdown.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/async/test_scheduler.hpp"
#include "support/phone_screen_host.hpp"
#include "ui/component_harness.hpp"
#include "ui/main_screen.hpp"

namespace tivaro {
namespace {

using namespace platform;
using Names = std::vector<std::string>;

// The first Country field is left empty; only the name and ISO3 code matter to these tests.
Country country(std::string name, std::string code) { return Country{std::nullopt, std::move(name), std::move(code)}; }

// Only Perú has an accent, so "peru" tests accent folding. Only Mexico and Colombia contain an
// "o", so "o" shows exactly those two.
const std::vector<Country> kCountries = {country("Mexico", "MEX"), country("Perú", "PER"), country("Guatemala", "GTM"),
                                         country("Colombia", "COL")};

Names names(const std::vector<Country>& countries) {
  Names out;
  for (const auto& c : countries) out.push_back(c.name);
  return out;
}

class CountryDropdownTest : public ::testing::Test, public testing::PhoneScreenHost {
 protected:
  // The harness rebuilds the dropdown from the lambda; each pick appends the country's ISO3 code
  // to picked.
  void show(std::vector<Country> data, std::optional<Country> selected = std::nullopt) {
    host.show(std::make_shared<testing::ComponentHarness>([this, data, selected] {
      return Embed<CountryDropdown>(data, selected, [this](const Country& c) { picked.push_back(c.iso3Code); });
    }));
  }
  void open() {
    ASSERT_TRUE(host.tap(byId("recipientCountryDropdown")));
    // A quarter second is the time these tests allow for the sheet to finish opening or closing.
    host.advance(Duration(0.25));
  }
  NodeHandle search() { return host.find(byId("countryDropdownSearchView")).find(byKind(NodeKind::textField)); }
  // Collects every text node in the scroll view, so each country row must contribute exactly one
  // text.
  Names rows() {
    Names out;
    for (const auto& text : host.find(byKind(NodeKind::scrollView)).findAll(byKind(NodeKind::text))) {
      out.push_back(text.text());
    }
    return out;
  }

  std::vector<std::string> picked;
};

TEST_F(CountryDropdownTest, SearchIgnoresCaseAndAccentsAndMatchesInsideNames) {
  show(kCountries);
  open();
  EXPECT_EQ(rows(), names(kCountries));
  struct Case {
    const char* typed;
    Names shown;
  };
  // "zz" matches nothing, and the expected result is the full list rather than an empty one.
  for (const auto& c : {Case{"mex", {"Mexico"}}, Case{"xic", {"Mexico"}}, Case{"peru", {"Perú"}},
                        Case{"PERU", {"Perú"}}, Case{"o", {"Mexico", "Colombia"}},
                        Case{"zz", names(kCountries)}}) {
    SCOPED_TRACE(c.typed);
    ASSERT_TRUE(search().type(c.typed));
    EXPECT_EQ(rows(), c.shown);
    // While a search is on, the selector row shows its text.
    EXPECT_EQ(host.find(byId("recipientCountryDropdown")).find(byKind(NodeKind::textField)).text(), c.typed);
    // Emptying the search shows every country again.
    ASSERT_TRUE(search().deleteBackward(std::string(c.typed).size()));
    EXPECT_EQ(rows(), names(kCountries));
  }
}

TEST_F(CountryDropdownTest, ATappedRowIsReportedOnceAndTheSheetClosesWithTheSearchCleared) {
  // Selecting Guatemala up front makes the selector row show its name, and with several countries
  // the row also shows an image.
  show(kCountries, kCountries[2]);
  const auto row = host.find(byId("recipientCountryDropdown"));
  EXPECT_TRUE(row.find(byKind(NodeKind::image)).exists());  // the magnifying glass
  EXPECT_EQ(row.find(byKind(NodeKind::textField)).text(), "Guatemala");
  open();
  ASSERT_TRUE(search().type("co"));
  ASSERT_TRUE(host.tap(byText("Colombia")));
  host.advance(Duration(0.25));
  // Only one pick is recorded, although the search text "co" also matched Colombia while typing.
  EXPECT_EQ(picked, std::vector<std::string>{"COL"});
  EXPECT_FALSE(coverShown());
  // The page has not passed a new selection in: the row still shows its own.
  EXPECT_EQ(host.find(byId("recipientCountryDropdown")).find(byKind(NodeKind::textField)).text(), "Guatemala");
  open();
  // Reopening starts with an empty search and the full list, even though the sheet closed after
  // the search "co".
  EXPECT_EQ(search().text(), "");
  EXPECT_EQ(rows(), names(kCountries));
}

TEST_F(CountryDropdownTest, ASingleCountryIsNamedWithoutAListAndNothingSelectedShowsThePrompt) {
  // With one country there is no list to choose from: the search field is prefilled with the name
  // and cannot be focused, a fixed sentence names the country, and nothing is reported.
  show({kCountries[0]});
  const auto row = host.find(byId("recipientCountryDropdown"));
  EXPECT_FALSE(row.find(byKind(NodeKind::image)).exists());  // no magnifying glass
  EXPECT_TRUE(row.find(byText("Where should the money go?")).exists());
  open();
  EXPECT_EQ(search().text(), "Mexico");
  EXPECT_FALSE(search().focus());
  EXPECT_TRUE(host.exists(byText("For now you can only send money to Mexico.")));
  EXPECT_FALSE(host.exists(byKind(NodeKind::scrollView)));
  EXPECT_TRUE(picked.empty());

  // No country: an editable search over an empty list.
  ASSERT_TRUE(host.tap(byId("bottomSheetBackdrop")));
  host.advance(Duration(0.25));
  show({});
  open();
  EXPECT_TRUE(search().type("m"));
  EXPECT_EQ(rows(), Names{});
}

// State cells like the dropdown's own.
class SearchState final : public View {
 public:
  Node body() override { return EmptyView(); }
  State<std::string> filter{this, "me"};
  State<std::vector<Country>> filtered{this};
};

// A search applies a turn later, and only while it is still the search text.
TEST(CountryDropdownFilter, AQueuedSearchAppliesOnlyWhileItIsStillTheSearchText) {
  TestScheduler scheduler;
  auto filter = Binding<std::string>::variable("xic");
  auto filtered = Binding<std::vector<Country>>::variable({});
  // The search is only queued here, so filtered stays empty until the scheduler runs.
  CountryDropdown::filterChanged("xic", kCountries, filter, filtered, scheduler);
  EXPECT_TRUE(filtered.get().empty());
  scheduler.runUntilIdle();
  EXPECT_EQ(names(filtered.get()), Names{"Mexico"});

  filter.set("per");
  CountryDropdown::filterChanged("per", kCountries, filter, filtered, scheduler);
  // The empty search applies immediately. When "per" runs later, the filter no longer reads "per",
  // so it leaves the full list as it is.
  filter.set("");
  CountryDropdown::filterChanged("", kCountries, filter, filtered, scheduler);
  EXPECT_EQ(names(filtered.get()), names(kCountries));  // at once
  scheduler.runUntilIdle();
  EXPECT_EQ(names(filtered.get()), names(kCountries));  // the stale search did not refill it

  // A search still queued when the dropdown's state is gone touches nothing that is gone.
  auto owner = std::make_shared<SearchState>();
  CountryDropdown::filterChanged("me", kCountries, owner->filter.binding(), owner->filtered.binding(), scheduler);
  // Releasing the owner while its search is still queued; the following run must not touch the
  // freed state.
  owner.reset();
  scheduler.runUntilIdle();
}

}  // namespace
}  // namespace tivaro
