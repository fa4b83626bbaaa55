/*
 * Pins the analytics event names of the UserAction enumerations: each enumeration's allCases and
 * their names in order, a few named constants, exact per-enumeration parsing with fromRawValue,
 * and equality and hashing. Two pairs of enumerations share case names but differ in prefix, so
 * the tests also check that names never cross from one enumeration of a pair to the other.
 */
#include "services/user_action_events.hpp"

#include <gtest/gtest.h>

#include <string>
#include <unordered_set>
#include <vector>

namespace tivaro {
namespace {

using namespace UserAction;

// E must provide a static allCases() and an eventName() on each case. Names come out in allCases
// order, so the comparison pins both the text and the order.
template <class E>
std::vector<std::string> namesOf() {
  std::vector<std::string> names;
  for (const auto& action : E::allCases()) names.push_back(action.eventName());
  return names;
}

// RecipientList and ChooseRecipient list the same six actions under different prefixes, and
// Accounts and howWouldYouLikeToPay list the same seven, with Accounts using the "PaymentMethods"
// prefix.
TEST(UserActionEvents, EveryEnumerationHasItsExactNamesInDeclarationOrder) {
  EXPECT_EQ(namesOf<Recipient::RecipientList>(),
            (std::vector<std::string>{"RecipientList - Viewed", "RecipientList - Profile Tapped",
                                      "RecipientList - Add New Recipient Tapped",
                                      "RecipientList - Header Add New Recipient Tapped",
                                      "RecipientList - Error Action Tapped", "RecipientList - Back Tapped"}));
  EXPECT_EQ(namesOf<Recipient::ChooseRecipient>(),
            (std::vector<std::string>{"Who are you sending to? - Viewed", "Who are you sending to? - Profile Tapped",
                                      "Who are you sending to? - Add a New Recipient Tapped",
                                      "Who are you sending to? - Header Add a New Recipient Tapped",
                                      "Who are you sending to? - Error Action Tapped",
                                      "Who are you sending to? - Back Tapped"}));
  EXPECT_EQ(namesOf<TransferList::TransferHistory>(),
            (std::vector<std::string>{"TransferHistory - Viewed", "TransferHistory - Back Tapped",
                                      "TransferHistory - Transfer Tapped"}));
  EXPECT_EQ(namesOf<TransferList::PendingTransfer>(),
            (std::vector<std::string>{"PendingTransfer - Viewed", "PendingTransfer - Back Tapped",
                                      "PendingTransfer - Transfer Tapped"}));
  EXPECT_EQ(namesOf<Sender::Accounts>(),
            (std::vector<std::string>{"PaymentMethods - Viewed", "PaymentMethods - Back Tapped",
                                      "PaymentMethods - Source Account Selected",
                                      "PaymentMethods - New Source Account Tapped", "PaymentMethods - Delete Tapped",
                                      "PaymentMethods - Source Account Details Opened",
                                      "PaymentMethods - Source Account Details Closed"}));
  // The lower-case type name howWouldYouLikeToPay is used as declared.
  EXPECT_EQ(namesOf<Sender::howWouldYouLikeToPay>(),
            (std::vector<std::string>{"HowWouldYouLikeToPay - Viewed", "HowWouldYouLikeToPay - Back Tapped",
                                      "HowWouldYouLikeToPay - Source Account Selected",
                                      "HowWouldYouLikeToPay - New Source Account Tapped",
                                      "HowWouldYouLikeToPay - Delete Tapped",
                                      "HowWouldYouLikeToPay - Source Account Details Opened",
                                      "HowWouldYouLikeToPay - Source Account Details Closed"}));
}

TEST(UserActionEvents, NamedCasesMatchTheirPlaceInTheTable) {
  EXPECT_EQ(Recipient::ChooseRecipient::addNewRecipientHeaderTapped.eventName(),
            "Who are you sending to? - Header Add a New Recipient Tapped");
  // The length check pins every character. For example, "Who are you sending to? - Header Add a
  // New Recipient Tapped" is 59 including the spaces and the question mark.
  EXPECT_EQ(Recipient::ChooseRecipient::addNewRecipientHeaderTapped.eventName().size(), 59u);
  EXPECT_EQ(Recipient::RecipientList::backTapped.eventName(), "RecipientList - Back Tapped");
  EXPECT_EQ(TransferList::TransferHistory::transferTapped.eventName(), "TransferHistory - Transfer Tapped");
  // The case name cardetailsHided maps to "Source Account Details Closed"; the name and the event
  // text do not share words.
  EXPECT_EQ(Sender::Accounts::cardetailsHided.eventName(), "PaymentMethods - Source Account Details Closed");
  EXPECT_EQ(Sender::howWouldYouLikeToPay::cardetailsHided.eventName(),
            "HowWouldYouLikeToPay - Source Account Details Closed");
  // addCardTapped maps to "New Source Account Tapped", not to text about cards.
  EXPECT_EQ(Sender::howWouldYouLikeToPay::addCardTapped.eventName(),
            "HowWouldYouLikeToPay - New Source Account Tapped");
}

// Matching is case-sensitive, does not trim trailing spaces, rejects the empty string and rejects
// another enumeration's names even when the action is the same.
TEST(UserActionEvents, FromRawValueIsExactAndPerEnumeration) {
  EXPECT_EQ(TransferList::PendingTransfer::fromRawValue("PendingTransfer - Viewed"),
            TransferList::PendingTransfer::viewed);
  EXPECT_FALSE(TransferList::PendingTransfer::fromRawValue("TransferHistory - Viewed"));
  EXPECT_FALSE(TransferList::PendingTransfer::fromRawValue("pendingtransfer - viewed"));
  EXPECT_FALSE(TransferList::PendingTransfer::fromRawValue("PendingTransfer - Viewed "));
  EXPECT_FALSE(Recipient::RecipientList::fromRawValue(""));
  // Every Accounts case parses back to itself, and none of its raw values parses as
  // howWouldYouLikeToPay, despite the shared case names.
  for (const auto& action : Sender::Accounts::allCases()) {
    EXPECT_EQ(Sender::Accounts::fromRawValue(action.rawValue()), action);
    EXPECT_FALSE(Sender::howWouldYouLikeToPay::fromRawValue(action.rawValue()));
  }
}

TEST(UserActionEvents, EqualityAndHashFollowTheRawValue) {
  EXPECT_EQ(Recipient::RecipientList::viewed, *Recipient::RecipientList::fromRawValue("RecipientList - Viewed"));
  EXPECT_NE(Recipient::RecipientList::viewed, Recipient::RecipientList::backTapped);
  // Same case name in the two modes: different event names.
  EXPECT_NE(Recipient::RecipientList::viewed.eventName(), Recipient::ChooseRecipient::viewed.eventName());

  const auto all = Sender::Accounts::allCases();
  // Inserting viewed a second time keeps the size at 7. This shows that all seven cases hash and
  // compare as distinct and that a duplicate collapses.
  std::unordered_set<Sender::Accounts> seen(all.begin(), all.end());
  seen.insert(Sender::Accounts::viewed);
  EXPECT_EQ(seen.size(), 7u);

  // A screen reports through one code path whatever its mode.
  const bool isPreview = false;
  // The static_cast gives both branches the common type UserActionProtocol; with isPreview false,
  // the reference is bound to howWouldYouLikeToPay::viewed.
  const UserActionProtocol& viewed = isPreview ? static_cast<const UserActionProtocol&>(Sender::Accounts::viewed)
                                               : Sender::howWouldYouLikeToPay::viewed;
  EXPECT_EQ(viewed.eventName(), "HowWouldYouLikeToPay - Viewed");
}

}  // namespace
}  // namespace tivaro
