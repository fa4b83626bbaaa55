/*
 * Checks the dependency container and the Inject wrappers. Object scopes decide whether a
 * registered factory's instance is shared across resolutions, within one resolution or not at all.
 * Registrations can be named and replaced, and an optional type resolves through its wrapped type
 * to null when that type is unregistered. An Inject wrapper resolves when it is constructed, from
 * the resolver installed at that moment, unless given its own resolver and name. Death tests check
 * the exact messages printed when no resolver is installed or a non-optional service is
 * unregistered.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "flow/dependency_container.hpp"
#include "flow/inject.hpp"
#include "support/resolver_scope.hpp"

namespace tivaro {
namespace {

struct Clock {
  int id;
};
// These overloads give the names used by injectionTypeName and in the death messages, for example
// "Unregistered" below.
constexpr std::string_view injectionName(const Clock*) { return "Clock"; }

struct Unregistered {};
constexpr std::string_view injectionName(const Unregistered*) { return "Unregistered"; }

// Resolves two clocks while it is made: both come from the same resolution.
struct Pair {
  std::shared_ptr<Clock> first;
  std::shared_ptr<Clock> second;
};
constexpr std::string_view injectionName(const Pair*) { return "Pair"; }

// Takes its clock at construction from whatever resolver is installed then.
struct UsesClock {
  Inject<Clock> clock;
};

// The shared counter numbers every Clock made, so ids show which factory call produced an
// instance. Pair resolves Clock twice inside a single resolution, which separates per-graph
// sharing from per-container sharing.
std::shared_ptr<Container> containerWithClocks(ObjectScope clockScope, int& made) {
  auto container = std::make_shared<Container>();
  container->registerService<Clock>([&made](Resolver&) { return std::make_shared<Clock>(Clock{++made}); })
      .inObjectScope(clockScope);
  container->registerService<Pair>([](Resolver& r) {
    return std::make_shared<Pair>(Pair{r.resolve<Clock>(), r.resolve<Clock>()});
  });
  return container;
}

TEST(Container, ScopesDecideHowLongAnInstanceIsShared) {
  struct Case {
    ObjectScope scope;
    bool sameAcrossResolutions;
    bool sameWithinOneResolution;
  };
  // Container scope shares one instance everywhere; transient makes a new one each time.
  // Object-graph scope shares within one resolution (Pair's two clocks) but not across top-level
  // resolutions.
  for (const auto& c : {Case{ObjectScope::container, true, true}, Case{ObjectScope::transient, false, false},
                        Case{ObjectScope::objectGraph, false, true}}) {
    int made = 0;
    auto container = containerWithClocks(c.scope, made);
    EXPECT_EQ(made, 0) << "factories run at resolution, not at registration";
    auto a = container->resolve<Clock>();
    auto b = container->resolve<Clock>();
    // The scope is printed as an int so a failure names the case.
    EXPECT_EQ(a == b, c.sameAcrossResolutions) << static_cast<int>(c.scope);
    auto pair = container->resolve<Pair>();
    EXPECT_EQ(pair->first == pair->second, c.sameWithinOneResolution) << static_cast<int>(c.scope);
  }
}

TEST(Container, DefaultScopeIsObjectGraphAndRegistrationsAreNamedAndReplaceable) {
  Container container;
  EXPECT_EQ(container.defaultScope(), ObjectScope::objectGraph);
  auto& registration = container.registerService<Clock>([](Resolver&) { return std::make_shared<Clock>(Clock{1}); });
  EXPECT_EQ(registration.objectScope(), ObjectScope::objectGraph);
  // A named registration lives beside the unnamed one; an unknown name resolves to null rather
  // than stopping.
  container.registerService<Clock>([](Resolver&) { return std::make_shared<Clock>(Clock{2}); }, "backup");
  EXPECT_EQ(container.resolve<Clock>()->id, 1);
  EXPECT_EQ(container.resolve<Clock>("backup")->id, 2);
  EXPECT_EQ(container.resolve<Clock>("other"), nullptr);
  // Registering the unnamed service again replaces the first factory.
  container.registerService<Clock>([](Resolver&) { return std::make_shared<Clock>(Clock{3}); });
  EXPECT_EQ(container.resolve<Clock>()->id, 3);
}

TEST(Container, OptionalResolvesThroughTheWrappedType) {
  int made = 0;
  auto container = containerWithClocks(ObjectScope::transient, made);
  // The optional resolves to a pointer: non-null when the wrapped type is registered, null
  // otherwise.
  EXPECT_NE(container->resolve<std::optional<Clock>>(), nullptr);
  EXPECT_EQ(container->resolve<std::optional<Unregistered>>(), nullptr);
  EXPECT_EQ(injectionTypeName<Clock>(), "Clock");
  EXPECT_EQ(injectionTypeName<std::optional<Clock>>(), "Optional<Clock>");
}

TEST(Inject, KeepsTheServicesOfTheResolverInstalledAtConstruction) {
  testing::ResolverScope scope;
  int made = 0;
  InjectSettings::setResolver(containerWithClocks(ObjectScope::container, made));
  // Both wrappers resolve on construction from the container installed then; the shared counter
  // gives ids 1 and 2 across the two containers.
  UsesClock before;
  Inject<std::optional<Unregistered>> absent;
  EXPECT_EQ(absent.wrappedValue(), nullptr);

  InjectSettings::setResolver(containerWithClocks(ObjectScope::container, made));  // a relaunch
  UsesClock after;
  EXPECT_EQ(before.clock->id, 1);
  EXPECT_EQ(after.clock->id, 2);
  // The second container uses container scope, so a fresh wrapper gets the very instance held by
  // after.
  EXPECT_EQ(UsesClock().clock.wrappedValue(), after.clock.wrappedValue());

  // An explicit resolver and name win over the installed one.
  auto other = std::make_shared<Container>();
  other->registerService<Clock>([](Resolver&) { return std::make_shared<Clock>(Clock{9}); }, "n");
  EXPECT_EQ(Inject<Clock>("n", other)->id, 9);
  EXPECT_EQ(InjectStateObject<Clock>("n", other).service()->id, 9);
}

TEST(InjectDeathTest, WithoutResolverStops) {
  testing::ResolverScope scope;
  InjectSettings::setResolver(nullptr);
  // The patterns are anchored and end in a newline, so the message must match exactly.
  EXPECT_DEATH(UsesClock(), "^Make sure InjectSettings\\.resolver is set!\n");
  EXPECT_DEATH(Inject<std::optional<Clock>>(), "^Make sure InjectSettings\\.resolver is set!\n");
  EXPECT_DEATH(InjectStateObject<Clock>(), "^Make sure InjectSettings\\.resolver is set!\n");
}

TEST(InjectDeathTest, UnregisteredNonOptionalStopsWithItsName) {
  testing::ResolverScope scope;
  InjectSettings::setResolver(std::make_shared<Container>());
  EXPECT_DEATH(Inject<Unregistered>(), "^Could not resolve non-optional Unregistered\n");
  // A container with no registrations stops InjectStateObject the same way, naming Clock.
  EXPECT_DEATH(InjectStateObject<Clock>(), "^Could not resolve non-optional Clock\n");
}

}  // namespace
}  // namespace tivaro
