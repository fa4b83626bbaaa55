// The home screen's holiday-delay notice over loopback on the real main queue: the corridors of
// the fake platform, the flag on, and the clock and holiday list given by the test.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "features/home/home_view.hpp"
#include "platform/ui/view_host.hpp"
#include "support/loopback_launch.hpp"

namespace tivaro {
namespace {

using platform::byId;
using platform::byText;

// Parses a month-day-year date at midnight UTC; the POSIX locale keeps the parse independent of
// the machine's settings, and the result is dereferenced, so callers pass only well-formed dates.
platform::Instant utcDay(const std::string& date) {
  return *platform::parseDate(date, "MM-dd-yyyy", {.locale = "en_US_POSIX", .timeZone = "UTC"});
}

TEST(HomeHolidayNotice, ShowsTheHolidaysOfTheCashPickupCountriesAndIsDismissed) {
  testing::LoopbackLaunch module;
  // Set before launch so the home view sees the holiday flag on from its first load.
  module.services.flags->values[std::string(kHolidayBannerFlag)] = true;
  ASSERT_TRUE(module.launch());
  const auto root = module.root();
  ASSERT_NE(root, nullptr);

  // The clock is fixed at 09:00 UTC on Dec 20, 2024, with time zone and locale given too, so the
  // notice's dates format the same on every machine.
  const HolidayNoticeSources sources{
      .now = [] { return utcDay("12-20-2024") + std::chrono::hours(9); },
      .timeZone = [] { return std::string("UTC"); },
      .locale = [] { return std::string("en_US"); },
      .holidays =
          [] {
            // Expected result: the two Dec 25 entries merge into one line with the countries in
            // alphabetical order, Colombia's earlier date comes first, and India's entry is not
            // shown.
            return std::vector<Holidays>{{"Mexico", "Christmas Day", utcDay("12-25-2024")},
                                         {"Guatemala", "Christmas Day", utcDay("12-25-2024")},
                                         {"India", "Bank Holiday", utcDay("12-21-2024")},
                                         {"Colombia", "Christmas Eve", utcDay("12-24-2024")}};
          },
  };
  auto home = HomeViewConfigurator::configure(
      std::make_shared<HomeView>(root->router(), std::make_shared<HomeViewModel>(), root->analytics()), sources);
  // The host runs on the main scheduler that the module's queue drives, so taps and view updates
  // happen only while that queue runs.
  platform::ViewHost host(platform::mainScheduler());
  installModuleViewEnvironment(host);
  host.show(platform::Node(home));

  // Bounded wait, since the notice appears only after the queue has processed the loads; the dump
  // shows the view tree if it never appears.
  ASSERT_TRUE(module.runUntil([&] { return host.exists(byId("holidayNotice")); })) << host.dump();
  EXPECT_TRUE(host.exists(byText("Christmas Eve, Dec 24, 2024: Colombia")));
  EXPECT_TRUE(host.exists(byText("Christmas Day, Dec 25, 2024: Guatemala, Mexico")));
  EXPECT_FALSE(host.exists(byText("Bank Holiday, Dec 21, 2024: India")));

  ASSERT_TRUE(host.tap(byId("holidayDismissButton")));
  // Drains the queue so the dismissal reaches both the view tree and the model before the two
  // checks below.
  module.queue.runUntilIdle();
  EXPECT_FALSE(host.exists(byId("holidayNotice")));
  EXPECT_FALSE(home->viewModel()->showHolidayAlert.get());
  // Let the transfer load finish before the launch goes away.
  ASSERT_TRUE(module.runUntil([&] { return home->viewModel()->historicalTransfers.get().has_value(); }));
}

}  // namespace
}  // namespace tivaro
