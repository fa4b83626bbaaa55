/*
 * Each enumeration is a final class that stores only an index into its own constexpr table of
 * event names. Its named cases are static constants defined after the classes, and fromRawValue
 * and allCases make further values from the same table. The macro gives each class a private index
 * constructor that only the base template may call. Equality and the std::hash specializations at
 * the end both go by raw value, so values work as keys in standard unordered containers.
 */
#pragma once
// Analytics event names of what the user did on the three screens that appear in two modes. Each
// screen keeps one enumeration per mode; its view model picks the enumeration from its mode and
// reports every action through the same code, as a `const UserActionProtocol&`.
//
//   analytics.track(UserAction::TransferList::PendingTransfer::viewed);
//   const UserActionProtocol& viewed = isPreview
//       ? static_cast<const UserActionProtocol&>(UserAction::Sender::Accounts::viewed)
//       : UserAction::Sender::howWouldYouLikeToPay::viewed;
#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace tivaro {

// A value that names an analytics event.
class UserActionProtocol {
 public:
  UserActionProtocol() = default;
  virtual ~UserActionProtocol() = default;
  // The name given to analytics. Every enumeration returns its raw value as a new string.
  virtual std::string eventName() const = 0;

 protected:
  // Protected, so one UserActionProtocol reference cannot be assigned from another, which would
  // copy only the base part. Derived enumerations still copy and assign.
  UserActionProtocol(const UserActionProtocol&) = default;
  UserActionProtocol& operator=(const UserActionProtocol&) = default;
};

// One of the enumerations below: a case is an index into the enumeration's name table (its raw
// values, in declaration order). Values compare and hash by raw value.
template <class Derived, std::size_t N>
class UserActionEnumeration : public UserActionProtocol {
 public:
  // Equal to the size of the class's kRawValues table.
  static constexpr std::size_t caseCount = N;

  // Every way of making a value passes an index below N: the defined cases, fromRawValue's loop
  // and allCases' pack. So this lookup stays inside the table.
  constexpr std::string_view rawValue() const { return Derived::kRawValues[index_]; }
  // Final, so an enumeration's analytics name is always its raw value.
  std::string eventName() const final { return std::string(rawValue()); }
  constexpr std::size_t caseIndex() const { return index_; }

  // The case whose raw value is exactly `rawValue` (case-sensitive), or none.
  static std::optional<Derived> fromRawValue(std::string_view rawValue) {
    // Linear scan in table order, returning the first exact match. "TransferHistory - Back Tapped"
    // gives backTapped (index 1); the same text in lower case gives none.
    for (std::size_t i = 0; i < N; ++i) {
      if (Derived::kRawValues[i] == rawValue) return Derived(i);
    }
    return std::nullopt;
  }
  // Table order: for TransferHistory the result is viewed, backTapped, transferTapped, built from
  // indices 0, 1, 2.
  static std::array<Derived, N> allCases() {
    return allCasesImpl(std::make_index_sequence<N>{});
  }

  // A hidden friend found through argument-dependent lookup, taking two values of one enumeration
  // only. Within each table the raw values all differ, so equal raw values mean equal indices.
  friend bool operator==(const Derived& a, const Derived& b) { return a.rawValue() == b.rawValue(); }

 protected:
  // Reached only through each derived class's private constructor from the macro.
  explicit UserActionEnumeration(std::size_t index) : index_(index) {}

 private:
  // Expands the index pack into one constructor call per case, e.g. Derived(0), Derived(1),
  // Derived(2) when N is 3.
  template <std::size_t... I>
  static std::array<Derived, N> allCasesImpl(std::index_sequence<I...>) {
    return {Derived(I)...};
  }
  // The only state: the position in Derived::kRawValues.
  std::size_t index_;
};

// Befriends the base template so fromRawValue and allCases can use the private index constructor.
// It then reopens the public section for the case declarations that follow the macro in each
// class.
#define TIVARO_USER_ACTION_ENUMERATION_BODY(Name, N)                                   \
 private:                                                                             \
  friend class UserActionEnumeration<Name, N>;                                        \
  explicit Name(std::size_t index) : UserActionEnumeration(index) {}        \
                                                                                      \
 public:

namespace UserAction {
namespace Recipient {

// Its six cases match ChooseRecipient's by name and position, so the same view-model code can
// report through either.
class RecipientList final : public UserActionEnumeration<RecipientList, 6> {
  TIVARO_USER_ACTION_ENUMERATION_BODY(RecipientList, 6)
  static const RecipientList viewed, profileTapped, addNewRecipientTapped, addNewRecipientHeaderTapped,
      errorActionTapped, backTapped;
  // The index given to each case where it is defined below must equal its position here, or the
  // case would report another event's name.
  static constexpr std::array<std::string_view, 6> kRawValues{
      "RecipientList - Viewed",
      "RecipientList - Profile Tapped",
      "RecipientList - Add New Recipient Tapped",
      "RecipientList - Header Add New Recipient Tapped",
      "RecipientList - Error Action Tapped",
      "RecipientList - Back Tapped",
  };
};

// The screen label is the screen's title question.
class ChooseRecipient final : public UserActionEnumeration<ChooseRecipient, 6> {
  TIVARO_USER_ACTION_ENUMERATION_BODY(ChooseRecipient, 6)
  static const ChooseRecipient viewed, profileTapped, addNewRecipientTapped, addNewRecipientHeaderTapped,
      errorActionTapped, backTapped;
  // Same positions as RecipientList's table; only the label and wording of the names differ.
  static constexpr std::array<std::string_view, 6> kRawValues{
      "Who are you sending to? - Viewed",
      "Who are you sending to? - Profile Tapped",
      "Who are you sending to? - Add a New Recipient Tapped",
      "Who are you sending to? - Header Add a New Recipient Tapped",
      "Who are you sending to? - Error Action Tapped",
      "Who are you sending to? - Back Tapped",
  };
};

}  // namespace Recipient

namespace TransferList {

// TransferHistory and PendingTransfer share case names and order and differ only in the event
// prefix.
class TransferHistory final : public UserActionEnumeration<TransferHistory, 3> {
  TIVARO_USER_ACTION_ENUMERATION_BODY(TransferHistory, 3)
  static const TransferHistory viewed, backTapped, transferTapped;
  static constexpr std::array<std::string_view, 3> kRawValues{
      "TransferHistory - Viewed",
      "TransferHistory - Back Tapped",
      "TransferHistory - Transfer Tapped",
  };
};

class PendingTransfer final : public UserActionEnumeration<PendingTransfer, 3> {
  TIVARO_USER_ACTION_ENUMERATION_BODY(PendingTransfer, 3)
  static const PendingTransfer viewed, backTapped, transferTapped;
  static constexpr std::array<std::string_view, 3> kRawValues{
      "PendingTransfer - Viewed",
      "PendingTransfer - Back Tapped",
      "PendingTransfer - Transfer Tapped",
  };
};

}  // namespace TransferList

namespace Sender {

// The case names speak of cards, the event names of source accounts.
class Accounts final : public UserActionEnumeration<Accounts, 7> {
  TIVARO_USER_ACTION_ENUMERATION_BODY(Accounts, 7)
  static const Accounts viewed, backTapped, cardSelected, addCardTapped, cardDeleted, cardDetailsViewed,
      cardetailsHided;
  // Positions match howWouldYouLikeToPay's table, so cardSelected is index 2 and cardetailsHided
  // index 6 in both.
  static constexpr std::array<std::string_view, 7> kRawValues{
      "PaymentMethods - Viewed",
      "PaymentMethods - Back Tapped",
      "PaymentMethods - Source Account Selected",
      "PaymentMethods - New Source Account Tapped",
      "PaymentMethods - Delete Tapped",
      "PaymentMethods - Source Account Details Opened",
      "PaymentMethods - Source Account Details Closed",
  };
};

class howWouldYouLikeToPay final : public UserActionEnumeration<howWouldYouLikeToPay, 7> {
  TIVARO_USER_ACTION_ENUMERATION_BODY(howWouldYouLikeToPay, 7)
  static const howWouldYouLikeToPay viewed, backTapped, cardSelected, addCardTapped, cardDeleted,
      cardDetailsViewed, cardetailsHided;
  static constexpr std::array<std::string_view, 7> kRawValues{
      "HowWouldYouLikeToPay - Viewed",
      "HowWouldYouLikeToPay - Back Tapped",
      "HowWouldYouLikeToPay - Source Account Selected",
      "HowWouldYouLikeToPay - New Source Account Tapped",
      "HowWouldYouLikeToPay - Delete Tapped",
      "HowWouldYouLikeToPay - Source Account Details Opened",
      "HowWouldYouLikeToPay - Source Account Details Closed",
  };
};

}  // namespace Sender
}  // namespace UserAction

#undef TIVARO_USER_ACTION_ENUMERATION_BODY

// The cases, in declaration order (the index is the position in the raw-value table).
namespace UserAction {
namespace Recipient {
// inline const definitions, so each case is one object across every file that includes this
// header. The braced number is the case's table index.
inline const RecipientList RecipientList::viewed{0}, RecipientList::profileTapped{1},
    RecipientList::addNewRecipientTapped{2}, RecipientList::addNewRecipientHeaderTapped{3},
    RecipientList::errorActionTapped{4}, RecipientList::backTapped{5};
inline const ChooseRecipient ChooseRecipient::viewed{0}, ChooseRecipient::profileTapped{1},
    ChooseRecipient::addNewRecipientTapped{2}, ChooseRecipient::addNewRecipientHeaderTapped{3},
    ChooseRecipient::errorActionTapped{4}, ChooseRecipient::backTapped{5};
}  // namespace Recipient
namespace TransferList {
// Indices follow the three-entry tables: 0 viewed, 1 backTapped, 2 transferTapped.
inline const TransferHistory TransferHistory::viewed{0}, TransferHistory::backTapped{1},
    TransferHistory::transferTapped{2};
inline const PendingTransfer PendingTransfer::viewed{0}, PendingTransfer::backTapped{1},
    PendingTransfer::transferTapped{2};
}  // namespace TransferList
namespace Sender {
// Seven cases for a seven-entry table, 0 through 6 in declaration order.
inline const Accounts Accounts::viewed{0}, Accounts::backTapped{1}, Accounts::cardSelected{2},
    Accounts::addCardTapped{3}, Accounts::cardDeleted{4}, Accounts::cardDetailsViewed{5},
    Accounts::cardetailsHided{6};
inline const howWouldYouLikeToPay howWouldYouLikeToPay::viewed{0}, howWouldYouLikeToPay::backTapped{1},
    howWouldYouLikeToPay::cardSelected{2}, howWouldYouLikeToPay::addCardTapped{3},
    howWouldYouLikeToPay::cardDeleted{4}, howWouldYouLikeToPay::cardDetailsViewed{5},
    howWouldYouLikeToPay::cardetailsHided{6};
}  // namespace Sender
}  // namespace UserAction

}  // namespace tivaro

// Hash by raw value, like the comparison.
#define TIVARO_USER_ACTION_HASH(T)                                                   \
  template <>                                                                        \
  struct std::hash<T> {                                                              \
    std::size_t operator()(const T& action) const noexcept {                        \
      return std::hash<std::string_view>{}(action.rawValue());                      \
    }                                                                                \
  };
// One specialization per enumeration, hashing the raw value so that values equal under == also
// hash alike.
TIVARO_USER_ACTION_HASH(tivaro::UserAction::Recipient::RecipientList)
TIVARO_USER_ACTION_HASH(tivaro::UserAction::Recipient::ChooseRecipient)
TIVARO_USER_ACTION_HASH(tivaro::UserAction::TransferList::TransferHistory)
TIVARO_USER_ACTION_HASH(tivaro::UserAction::TransferList::PendingTransfer)
TIVARO_USER_ACTION_HASH(tivaro::UserAction::Sender::Accounts)
TIVARO_USER_ACTION_HASH(tivaro::UserAction::Sender::howWouldYouLikeToPay)
#undef TIVARO_USER_ACTION_HASH
