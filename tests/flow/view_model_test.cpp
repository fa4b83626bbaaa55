/*
 * Tests ViewModel's link between the connection observer and its published error. Built without an
 * environment, it uses the scheduler and fake connection installed by ViewModelScope; that one
 * scheduler serves as both its io and its main scheduler. An offline report becomes a localized
 * network error, and any online report clears whatever error is set. Each update lands only when
 * the main scheduler runs, never during construction. Passing an explicit environment overrides
 * those defaults, and a missing Analytics registration aborts construction.
 */
#include "flow/view_model.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "core/localization.hpp"
#include "support/configuration_scope.hpp"
#include "support/resolver_scope.hpp"
#include "support/view_model_scope.hpp"

namespace tivaro {
namespace {

// Both members are set up for each test, so every ViewModel built without an environment sees the
// same language setting, scheduler and fake connection.
class ViewModelTest : public ::testing::Test {
 protected:
  testing::ConfigurationScope config;
  testing::ViewModelScope scope;
};

// Unlike the network error, this failure carries a request id, so clearing it shows that online
// reports drop any error and not only their own.
APIFailure platformFailure() { return APIFailure::failure(APIError{"Quote expired", std::nullopt, std::nullopt, "Q1"}, "req-1"); }

TEST_F(ViewModelTest, OfflineAtCreationShowsTheNetworkErrorAfterTheFirstTurnInTheSelectedLanguage) {
  // Each pass ends by going online again at the bottom of the loop, so the second language starts
  // from the same connection state as the first.
  for (const char* language : {"en_US", "es_MX"}) {
    SCOPED_TRACE(language);
    config->languageSelected(language);
    scope.connection.goOffline();

    auto model = std::make_shared<ViewModel>();
    EXPECT_EQ(model->error.get(), std::nullopt);  // never inside the constructor
    EXPECT_EQ(&model->ioScheduler(), &scope.scheduler);
    EXPECT_EQ(&model->mainScheduler(), &scope.scheduler);
    EXPECT_NE(model->analytics(), nullptr);

    scope.scheduler.runUntilIdle();
    const std::string text = localizedString("tvk_network_error");
    ASSERT_TRUE(model->error.get().has_value());
    // The localized text fills both of the first two fields; the last two stay empty, and the
    // network error carries no request.
    EXPECT_EQ(model->error.get()->error, (APIError{text, text, std::nullopt, std::nullopt}));
    EXPECT_EQ(model->error.get()->request, std::nullopt);

    scope.connection.goOnline();
  }
  // The two languages gave two different texts.
  config->languageSelected("en_US");
  // The loop proves something only if the two languages give different texts, which is checked
  // here.
  const std::string english = localizedString("tvk_network_error");
  config->languageSelected("es_MX");
  EXPECT_NE(english, localizedString("tvk_network_error"));
}

TEST_F(ViewModelTest, FollowsTheConnectionAndEveryOnlineReportClearsTheError) {
  auto model = std::make_shared<ViewModel>();
  scope.scheduler.runUntilIdle();
  EXPECT_EQ(model->error.get(), std::nullopt);

  // goOffline only queues the report, so the error stays empty until the scheduler is run.
  scope.connection.goOffline();
  EXPECT_EQ(model->error.get(), std::nullopt);  // delivered on the main scheduler
  scope.scheduler.runUntilIdle();
  ASSERT_TRUE(model->error.get().has_value());
  EXPECT_EQ(model->error.get()->error.message, localizedString("tvk_network_error"));

  scope.connection.goOnline();
  scope.scheduler.runUntilIdle();
  EXPECT_EQ(model->error.get(), std::nullopt);

  // A platform error the screen shows goes at the next online report, also an unchanged one.
  model->error = platformFailure();
  scope.connection.goOnline();
  scope.scheduler.runUntilIdle();
  EXPECT_EQ(model->error.get(), std::nullopt);
}

TEST_F(ViewModelTest, ExplicitEnvironmentWinsOverTheInstalledDefaults) {
  platform::TestScheduler io;
  platform::TestScheduler main;
  testing::FakeConnection offline;
  offline.goOffline();
  auto model = std::make_shared<ViewModel>(ViewModelEnvironment{&io, &main, &offline.observer});
  EXPECT_EQ(&model->ioScheduler(), &io);
  EXPECT_EQ(&model->mainScheduler(), &main);

  // Running the installed default scheduler and then the explicit io scheduler leaves the error
  // empty. This shows the offline report reaches the model only through the main scheduler it was
  // given.
  scope.scheduler.runUntilIdle();
  io.runUntilIdle();
  EXPECT_EQ(model->error.get(), std::nullopt);  // only the main scheduler delivers
  main.runUntilIdle();
  EXPECT_TRUE(model->error.get().has_value());
}

TEST_F(ViewModelTest, AReleasedViewModelGetsNothingFromReportsAlreadyOnTheirWay) {
  auto model = std::make_shared<ViewModel>();
  scope.connection.goOffline();
  // Going offline must queue at least one delivery; otherwise the run below would test nothing.
  ASSERT_GT(scope.scheduler.pendingCount(), 0u);
  scope.scheduler.runUntilIdle();  // the queued values find nobody (ASan checks the rest)
  scope.connection.goOnline();
  scope.scheduler.runUntilIdle();
}

using ViewModelDeathTest = ViewModelTest;

TEST_F(ViewModelDeathTest, AnalyticsMustBeRegistered) {
  // The threadsafe style re-runs the test binary for the death statement, so it does not fork a
  // process that may already have threads.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  testing::ResolverScope keep;
  // An empty Container leaves Analytics unresolvable, and building a ViewModel is then expected to
  // abort with this message.
  InjectSettings::setResolver(std::make_shared<Container>());
  EXPECT_DEATH(ViewModel(), "Could not resolve non-optional Analytics");
}

}  // namespace
}  // namespace tivaro
