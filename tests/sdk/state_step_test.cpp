/*
 * Checks StateStep, a tagged step type. Its case names follow the declaration order of its Kind
 * values. Its equality and hashing look only at the case, never at a payload such as the flag
 * passed to recipientList.
 */
#include "sdk/state_step.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <unordered_set>

namespace tivaro {
namespace {

TEST(StateStep, CaseNamesFollowDeclarationOrder) {
  const char* expected[] = {
      "home",         "recipientList",  "transferHistory", "pendintTransferList", "startTransfer", "senderAccountList",
      "senderAccount", "recipientProfile", "recipient",     "missing",             "cash",          "bank",
      "card",         "mobileWallet",   "visaBranding",    "pany",                "additionalInfo", "review",
      "transfer",     "transferDetails", "receipt",        "finish",              "undefined",
  };
  // Fails whenever a case is added or removed without this table changing. Names are compared
  // exactly as written, odd spellings included.
  ASSERT_EQ(std::size(expected), StateStep::kindCount);
  for (std::size_t i = 0; i < StateStep::kindCount; ++i) {
    EXPECT_EQ(StateStep::caseName(static_cast<StateStep::Kind>(i)), expected[i]);
  }
  // A default-constructed step is the undefined case.
  EXPECT_EQ(StateStep().caseName(), "undefined");
  EXPECT_EQ(StateStep::recipientList(true).caseName(), "recipientList");
}

TEST(StateStep, EqualityAndHashingIgnoreThePayload) {
  const std::hash<StateStep> hash;
  EXPECT_EQ(StateStep::recipientList(true), StateStep::recipientList(false));
  EXPECT_EQ(hash(StateStep::recipientList(true)), hash(StateStep::recipientList(false)));
  // The hash is the plain string hash of the case name. So two payloads of one case always
  // collide, and the set below keeps only one of them.
  EXPECT_EQ(hash(StateStep::senderAccountList(true)), std::hash<std::string_view>{}("senderAccountList"));
  EXPECT_NE(StateStep::recipientList(true), StateStep::senderAccountList(true));
  EXPECT_NE(StateStep::home(), StateStep::undefined());

  std::unordered_set<StateStep> set{StateStep::recipientList(true), StateStep::recipientList(false), StateStep::review()};
  EXPECT_EQ(set.size(), 2u);
}

}  // namespace
}  // namespace tivaro
