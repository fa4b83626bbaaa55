/*
 * Tests the sheet that shares a transfer's reference. transferReferenceMessage picks a localized
 * key by transfer method and fills it with the recipient's name, the formatted creation date, the
 * receive amount, account digits or pickup location, the delivery time text and the confirmation
 * number. An unknown method, a missing quote or no transfer gives an empty message. The sheet's
 * copy buttons write to the pasteboard, track an event and show a copied title that resets after
 * 0.8 seconds. The sheet is tested standalone without an interactor, and opened from the transfer
 * status screen, where it loads for one second and sizes its detent to its content.
 */
#include "features/home/share_transfer_details_bottom_modal_view.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/localization.hpp"
#include "core/tivaro_date_formatter.hpp"
#include "model/transfer_method_display_text.hpp"
#include "support/container_session.hpp"
#include "support/snapshots.hpp"
#include "ui/loading_views.hpp"

namespace tivaro {
namespace {

using namespace platform;

// Messages carry this timestamp as formatted by TivaroDateFormatter, never the raw string.
constexpr const char* kCreatedAt = "2026-05-14T16:42:09.318204+0000";
constexpr const char* kCopyNumberButton = "referenceMessageCopyReferenceNumberButton";
constexpr const char* kCopyMessageButton = "referenceMessageCopyEntireMessageButton";

AdditionalField field(std::string id, DynamicFieldValue value) {
  AdditionalField f;
  f.id = std::move(id);
  f.value = std::move(value);
  return f;
}

// These fields sit on the transfer itself. Payer, payer city and remittance purpose are read from
// them for cash pickups.
Transfer::TransferAdditionalField transferField(std::string id, std::string value) {
  Transfer::TransferAdditionalField f;
  f.id = std::move(id);
  f.value = DynamicFieldValue::string(std::move(value));
  return f;
}

// Ana Ruiz receives 1720.50 pesos by `method`, sent on kCreatedAt, reference TVR-1.
std::shared_ptr<Transfer> transferBy(std::string method) {
  // A receive value of 172050 with two decimals is "1720.50". Most messages take the symbol, the
  // number and the code "MXN" as separate arguments.
  auto t = std::make_shared<Transfer>();
  t->transferId = "T-1";
  t->confirmationNumber = "TVR-1";
  t->createdAt = kCreatedAt;
  t->recipientDetails = RecipientDetails{};
  t->recipientDetails->firstName = "Ana";
  t->recipientDetails->lastName = "Ruiz";
  Quote quote;
  quote.transferMethod = std::move(method);
  quote.receiveAmount.value = 172050;
  quote.receiveAmount.currency.iso3Code = "MXN";
  quote.receiveAmount.currency.symbol = "$";
  quote.receiveAmount.currency.decimalPlaces = 2;
  // This delivery time id is expected as the text of tvk_sla_same_business_day.
  quote.deliverySLA.id = "SAME_BUSINESS_DAY";
  t->quote = quote;
  return t;
}

RecipientAccount accountWith(std::vector<AdditionalField> fields, std::optional<std::string> number = std::nullopt) {
  RecipientAccount account;
  account.fields = std::move(fields);
  account.accountNumber = std::move(number);
  return account;
}

class ShareTransferDetailsTest : public ::testing::Test, public testing::ContainerScreens {
 protected:
  std::string date() const {
    return TivaroDateFormatter::format(kCreatedAt, TivaroDateFormatter::defaultInputPattern);
  }
  // Returns an empty string when nothing has been tracked, so the comparison never reads past an
  // empty list.
  std::string lastTracked() const {
    const auto names = tracked();
    return names.empty() ? "" : names.back();
  }
};

TEST_F(ShareTransferDetailsTest, MessageKeyAndArgumentsPerMethod) {
  const std::string sla = localizedString("tvk_sla_same_business_day");
  // This guards that formatting changed the text, so a message holding the raw timestamp could not
  // pass.
  ASSERT_NE(date(), kCreatedAt);
  const auto card = transferBy("PUSH_TO_CARD");
  // For a card, the last four digits of the card number field ("1234") are used, not the account
  // number.
  card->recipientAccountDetails = accountWith({field("PAYMENT_ACCOUNT_NUMBER", DynamicFieldValue::string("4111111111111234"))}, "999988887777");
  const auto bank = transferBy("BANK_ACCOUNT");
  // For a bank account, the last four of the account number are used: "0001234567" gives "4567".
  bank->recipientAccountDetails = accountWith({}, "0001234567");
  const auto cash = transferBy("CASH_PICKUP");
  // A cash pickup with only a purpose field gets the localized partner text as its location. PAYER
  // and PAYER_CITY together give "Banco Industrial, Guatemala City".
  cash->fields = std::vector{transferField("REMITTANCE_PURPOSE", "Gift")};
  const auto payer = transferBy("CASH_PICKUP");
  payer->fields = std::vector{transferField("PAYER", "Banco Industrial"), transferField("PAYER_CITY", "Guatemala City"),
                              transferField("REMITTANCE_PURPOSE", "Gift")};
  const auto anywhere = transferBy("CASH_PICKUP");
  const auto anywhereEmpty = transferBy("CASH_PICKUP");
  // An empty field list and an unset one both give the "anywhere" key, which takes one argument
  // fewer.
  anywhereEmpty->fields = std::vector<Transfer::TransferAdditionalField>{};
  const auto wallet = transferBy("MOBILE_WALLET");
  // A wallet message takes the full name as one argument and the amount run together as
  // "$1720.50MXN", plus the provider's display text.
  wallet->recipientAccountDetails = accountWith({field("MOBILE_WALLET_PROVIDER", DynamicFieldValue::string("MPESA"))});
  const auto walletNoRecipient = transferBy("MOBILE_WALLET");
  walletNoRecipient->recipientAccountDetails = wallet->recipientAccountDetails;
  walletNoRecipient->recipientDetails.reset();
  // With no recipient the name becomes " " and with no creation date the date becomes empty, but
  // the message is still built.
  walletNoRecipient->createdAt.reset();
  const auto unknown = transferBy("SOMETHING");
  const auto noQuote = transferBy("");
  noQuote->quote.reset();

  struct Case {
    const char* name;
    std::shared_ptr<Transfer> transfer;
    TransferReferenceMessage expected;
  };
  const std::vector<Case> cases = {
      {"card: digits of the card number field",
       card,
       {"tvk_debit_card_reference_message_iOS", {"Ana", "Ruiz", date(), "$", "1720.50", "MXN", "1234", sla, "TVR-1"}}},
      {"bank: digits of the account number",
       bank,
       {"tvk_bank_transfer_reference_message_ios", {"Ana", "Ruiz", date(), "$", "1720.50", "MXN", "4567", sla, "TVR-1"}}},
      {"cash pickup with fields: the location row",
       cash,
       {"tvk_cash_pickup_reference_message_ios",
        {"Ana", "Ruiz", date(), "$", "1720.50", "MXN", localizedString("tvk_any_zevevadar_partner"), sla, "TVR-1"}}},
      {"cash pickup at a payer: the location's lines joined within the sentence",
       payer,
       {"tvk_cash_pickup_reference_message_ios",
        {"Ana", "Ruiz", date(), "$", "1720.50", "MXN", "Banco Industrial, Guatemala City", sla, "TVR-1"}}},
      {"cash pickup without fields: anywhere",
       anywhere,
       {"tvk_cash_pickup_PANY_reference_message_ios", {"Ana", "Ruiz", date(), "$", "1720.50", "MXN", sla, "TVR-1"}}},
      {"cash pickup with an empty field list: anywhere",
       anywhereEmpty,
       {"tvk_cash_pickup_PANY_reference_message_ios", {"Ana", "Ruiz", date(), "$", "1720.50", "MXN", sla, "TVR-1"}}},
      {"wallet: amount without separators, the provider's display text",
       wallet,
       {"tvk_mobile_wallet_reference_message_iOS",
        {"Ana Ruiz", date(), "$1720.50MXN", transferMethodDisplayText("MPESA"), sla, "TVR-1"}}},
      {"wallet without recipient or date",
       walletNoRecipient,
       {"tvk_mobile_wallet_reference_message_iOS",
        {" ", "", "$1720.50MXN", transferMethodDisplayText("MPESA"), sla, "TVR-1"}}},
      {"unknown method", unknown, {}},
      {"no quote", noQuote, {}},
      {"no transfer", nullptr, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto message = transferReferenceMessage(c.transfer.get());
    EXPECT_EQ(message, c.expected);
    // The text is empty exactly when the key is.
    EXPECT_EQ(message.text().empty(), c.expected.key.empty());
  }
  // The reference number comes from the confirmation number even without a quote, and is empty
  // only for no transfer.
  EXPECT_EQ(transferReferenceNumber(noQuote.get()), "TVR-1");
  EXPECT_EQ(transferReferenceNumber(nullptr), "");
}

TEST_F(ShareTransferDetailsTest, DigitsAndWalletProviderRules) {
  auto t = transferBy("BANK_ACCOUNT");
  // With no account details there are no digits.
  EXPECT_EQ(transferAccountLastDigits(t.get(), "BANK_ACCOUNT"), "");
  t->recipientAccountDetails = accountWith({field("CARD_BRAND", DynamicFieldValue::string("VISA"))}, "123");
  // An account number shorter than four digits is given whole.
  EXPECT_EQ(transferAccountLastDigits(t.get(), "BANK_ACCOUNT"), "123");
  // A card's digits come only from its card number field.
  EXPECT_EQ(transferAccountLastDigits(t.get(), "PUSH_TO_CARD"), "");

  // The first provider entry counts: an integer there gives no message even with a text one later.
  auto wallet = transferBy("MOBILE_WALLET");
  // Only the first MOBILE_WALLET_PROVIDER entry is read. Here it is an integer, so there is no
  // message even though a text entry follows. No provider entry at all also gives none.
  wallet->recipientAccountDetails = accountWith({field("MOBILE_WALLET_PROVIDER", DynamicFieldValue::integer(7)),
                                                 field("MOBILE_WALLET_PROVIDER", DynamicFieldValue::string("MPESA"))});
  EXPECT_EQ(transferReferenceMessage(wallet.get()), TransferReferenceMessage{});
  wallet->recipientAccountDetails->fields.clear();
  EXPECT_EQ(transferReferenceMessage(wallet.get()), TransferReferenceMessage{});
}

// Names containing format specifiers appear literally in the text, next to each other, so
// arguments are substituted and never read as format strings.
TEST_F(ShareTransferDetailsTest, NamesFillPlaceholdersWithoutFormingThem) {
  auto t = transferBy("BANK_ACCOUNT");
  t->recipientDetails->firstName = "%1$@ 100%";
  t->recipientDetails->lastName = "%@%d";
  const std::string text = transferReferenceMessage(t.get()).text();
  EXPECT_NE(text.find("%1$@ 100% %@%d"), std::string::npos) << text;
  EXPECT_NE(text.find("TVR-1"), std::string::npos) << text;
}

TEST_F(ShareTransferDetailsTest, WithoutAnInteractorTheTitlesStillConfirmAndReset) {
  session.showContainer();
  // With a null interactor the sheet is built standalone with a 580-point height.
  auto sheet = std::make_shared<ShareTransferDetailsBottomModalView>(
      nullptr, transferBy("BANK_ACCOUNT"), localizedString("tvk_copy_reference_number"),
      localizedString("tvk_copy_entire_message"), 580, true);
  // The title changes and the event is tracked, but nothing reaches the pasteboard. The title
  // resets after 0.8 seconds.
  sheet->copyEntireMessage();
  EXPECT_EQ(sheet->messageButtonTitle(), localizedString("tvk_copied_reference_message"));
  EXPECT_EQ(lastTracked(), "TransferReferenceSheet - Copy Message");
  host().advance(Duration(0.8));
  EXPECT_EQ(sheet->messageButtonTitle(), localizedString("tvk_copy_entire_message"));
  EXPECT_TRUE(host().recording().pasteboard->writes().empty());
}

// The sheet as the transfer status screen presents it, over scripted platform answers.
class SharedFromTheStatusScreenTest : public ShareTransferDetailsTest {
 protected:
  // Opens the status screen of `transfer` and taps its reference row; true when the sheet shows.
  bool open(std::shared_ptr<Transfer> transfer) {
    // The status screen is pushed over the home root. Its reference row opens the sheet as a
    // presentation.
    show();
    push(StateStep::transfer(std::move(transfer)));
    // EXPECT rather than ASSERT, so a failed tap still returns false to the caller.
    EXPECT_TRUE(host().tap(byId("referenceNumberButton"))) << host().dump();
    return sheet() != nullptr;
  }
  // The sheet shown now (read afresh: a render may make a new one that keeps the state).
  ShareTransferDetailsBottomModalView* sheet() {
    // The view is taken from the current top presentation each time, so a sheet rebuilt by a
    // render is still found.
    auto presented = host().topPresentation();
    return presented ? dynamic_cast<ShareTransferDetailsBottomModalView*>(presented->view.get()) : nullptr;
  }
  // In the sheet (the status screen below has loading states of its own).
  bool loadingShown() {
    // The search is limited to the sheet's content node, so the status screen's own spinners do
    // not count.
    auto content = host().find(byId("shareTransferDetailsContent"));
    for (const auto& node : content.findAll(platform::byKind(platform::NodeKind::view))) {
      if (node.viewAs<LoadingSpinnerView>()) return true;
    }
    return false;
  }
  std::vector<platform::Detent> detents() { return host().topPresentation()->detents; }
  const std::vector<std::string>& copied() { return host().recording().pasteboard->writes(); }
};

// The sheet starts at the 580-point detent and stays loading through 0.9 seconds, finishing at
// exactly 1.0 second. Once its content reports a height of 432 and the host settles, the detent
// becomes 432.
TEST_F(SharedFromTheStatusScreenTest, LoadsForOneSecondAndFollowsTheContentsHeight) {
  ASSERT_TRUE(open(transferBy("BANK_ACCOUNT")));
  EXPECT_TRUE(host().exists(byText(localizedString("tvk_share_transfer_details"))));
  EXPECT_EQ(detents(), std::vector{platform::Detent::height(580)});
  EXPECT_TRUE(sheet()->isLoading());
  EXPECT_TRUE(loadingShown());
  host().advance(Duration(0.9));
  EXPECT_TRUE(sheet()->isLoading());
  host().advance(Duration(0.1));
  EXPECT_FALSE(sheet()->isLoading());
  EXPECT_FALSE(loadingShown());
  EXPECT_TRUE(host().exists(byText(sheet()->referenceMessage())));

  host().find(byId("shareTransferDetailsContent")).reportSize({390, 432});
  host().settle();
  EXPECT_EQ(detents(), std::vector{platform::Detent::height(432)});
  testing::saveSnapshotsIfAsked(host(), "share-transfer-details");
}

// After the one-second load, copying the number writes "TVR-1" and shows the copied title. A
// second press at 0.5 seconds does not postpone the reset: the title is back by 0.8 seconds and
// still back at 1.3 seconds. Copying the message writes the sheet's non-empty reference message,
// and its title also resets after 0.8 seconds.
TEST_F(SharedFromTheStatusScreenTest, CopiesThroughTheStatusScreenAndResetsTheTitles) {
  ASSERT_TRUE(open(transferBy("BANK_ACCOUNT")));
  host().advance(Duration(1.0));
  const std::string copiedTitle = localizedString("tvk_copied_reference_message");
  const std::string copyNumber = localizedString("tvk_copy_reference_number");

  ASSERT_TRUE(host().tap(byId(kCopyNumberButton)));
  EXPECT_EQ(copied(), std::vector<std::string>{"TVR-1"});
  EXPECT_EQ(lastTracked(), "TransferReferenceSheet - Copy Reference Number");
  EXPECT_TRUE(host().find(byId(kCopyNumberButton)).exists());
  EXPECT_TRUE(host().exists(byText(copiedTitle)));
  // A second press does not postpone the first press's reset.
  host().advance(Duration(0.5));
  ASSERT_TRUE(host().tap(byId(kCopyNumberButton)));
  host().advance(Duration(0.3));
  EXPECT_EQ(sheet()->referenceNumberButtonTitle(), copyNumber);
  EXPECT_TRUE(host().exists(byText(copyNumber)));
  host().advance(Duration(0.5));
  EXPECT_EQ(sheet()->referenceNumberButtonTitle(), copyNumber);

  ASSERT_TRUE(host().tap(byId(kCopyMessageButton)));
  EXPECT_EQ(copied().back(), sheet()->referenceMessage());
  EXPECT_FALSE(copied().back().empty());
  EXPECT_EQ(lastTracked(), "TransferReferenceSheet - Copy Message");
  EXPECT_EQ(sheet()->messageButtonTitle(), copiedTitle);
  host().advance(Duration(0.8));
  EXPECT_EQ(sheet()->messageButtonTitle(), localizedString("tvk_copy_entire_message"));
}

// An unknown method has an empty message, and copying it writes one empty string rather than
// nothing.
TEST_F(SharedFromTheStatusScreenTest, AnEmptyMessageCopiesAsEmptyText) {
  ASSERT_TRUE(open(transferBy("SOMETHING")));
  host().advance(Duration(1.0));
  ASSERT_TRUE(host().tap(byId(kCopyMessageButton)));
  EXPECT_EQ(copied(), std::vector<std::string>{""});
}

}  // namespace
}  // namespace tivaro
