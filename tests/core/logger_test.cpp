/*
 * Tests the event log's names and outcomes: each EventOperation has a distinct, non-empty wire
 * name at a fixed table position, and each EventOutcome factory yields the expected details and
 * success flag.
 */
#include <gtest/gtest.h>

#include <set>

#include "core/logger.hpp"

namespace tivaro {
namespace {

TEST(EventOperation, WireNamesAreDistinctAndKeepTheirTableOrder) {
  std::set<std::string_view> names;
  // Casts each index from 0 to kEventOperationCount - 1, so every entry of the operation table is
  // visited.
  for (int i = 0; i < kEventOperationCount; ++i) {
    auto name = wireName(static_cast<EventOperation>(i));
    EXPECT_FALSE(name.empty()) << i;
    names.insert(name);
  }
  // The set drops duplicates, so an equal size proves that all names differ.
  EXPECT_EQ(names.size(), static_cast<size_t>(kEventOperationCount));
  // Fixed indexes pin the table order; inserting or moving an entry changes the names found here.
  EXPECT_EQ(wireName(static_cast<EventOperation>(0)), "GET /transfers");
  EXPECT_EQ(wireName(static_cast<EventOperation>(14)), "GET /quote");
  EXPECT_EQ(wireName(static_cast<EventOperation>(22)), "DELETE /sender/account");
  EXPECT_EQ(wireName(static_cast<EventOperation>(26)), "GET /senders/verification/link");
  EXPECT_EQ(wireName(EventOperation::startSDK), "Start SDK");
  EXPECT_EQ(wireName(EventOperation::sdkCloseInternal), "SDK Close - Internal");
  EXPECT_EQ(wireName(EventOperation::sdkCloseExternal), "SDK Close - External");
  EXPECT_EQ(wireName(EventOperation::sdkCloseInactivity), "SDK Close - Inactivity");
  EXPECT_EQ(wireName(EventOperation::startAuth), "Start Auth");
  EXPECT_EQ(wireName(EventOperation::systemError), "System Error");
}

TEST(EventOutcome, DetailsAndSuccessFlag) {
  struct Case {
    EventOutcome outcome;
    std::string details;
    bool success;
  };
  // Only the two success factories report success. Info, failure and the no-details variants all
  // report false, with empty details when none are given.
  const Case cases[] = {
      {EventOutcome::failure("boom"), "boom", false},
      {EventOutcome::success(), "", true},
      {EventOutcome::success("transferMethod=MOBILE_WALLET"), "transferMethod=MOBILE_WALLET", true},
      {EventOutcome::info("120.0 seconds"), "120.0 seconds", false},
      {EventOutcome::info(), "", false},
      {EventOutcome::failureNoDetails(), "", false},
      {EventOutcome::noDetails(), "", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.outcome.details(), c.details);
    EXPECT_EQ(c.outcome.isSuccess(), c.success);
  }
}

}  // namespace
}  // namespace tivaro
