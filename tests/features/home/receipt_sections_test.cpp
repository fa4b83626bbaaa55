// The receipt's sender, recipient and delivery sections, its disclosures, and saving the page as
// an image, in a container session on virtual time.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/deployment_settings.hpp"
#include "core/localization.hpp"
#include "features/home/receipt_view.hpp"
#include "flow/tivaro_router.hpp"
#include "platform/ui/renderer.hpp"
#include "support/container_session.hpp"
#include "support/snapshots.hpp"
#include "ui/main_screen.hpp"

namespace tivaro {
namespace {

using platform::byId;
using platform::byText;
using platform::byTextContaining;
using platform::Duration;
using Texts = std::vector<std::string>;

// Arguments fill the localized string's placeholders.
std::string sectionL(const char* key, std::vector<std::string> arguments = {}) {
  return localizedString(key, std::move(arguments));
}

// The name is optional because the delivery section labels each row by the field's own name and
// leaves the label empty without one.
AdditionalField sectionText(std::string id, std::string value, std::optional<std::string> name = std::nullopt) {
  AdditionalField field;
  field.type = "TEXT";
  field.id = std::move(id);
  field.name = std::move(name);
  field.value = DynamicFieldValue::string(std::move(value));
  return field;
}

// A transfer whose delivery rows are given.
class TransferWithDeliveryRows final : public Transfer {
 public:
  // The transferDetailFields override returns these rows as they are, so the delivery section
  // shows exactly what the test sets.
  std::vector<AdditionalField> deliveryRows;
  std::vector<AdditionalField> transferDetailFields() const override { return deliveryRows; }
};

// The quote holds only the method and the delivery time id, defaulting to "INSTANT". There is no
// sender, recipient or customer, so those sections fall back to empty values.
std::shared_ptr<Transfer> transferBy(std::string method, std::string sla = "INSTANT") {
  auto transfer = std::make_shared<Transfer>();
  transfer->transferId = "T-1";
  Quote quote;
  quote.transferMethod = std::move(method);
  quote.deliverySLA.id = std::move(sla);
  transfer->quote = quote;
  return transfer;
}

class ReceiptSectionsTest : public ::testing::Test {
 protected:
  // The screen the receipt is shown on is the main screen.
  ReceiptSectionsTest() { session.host.recording().screen->setScreenSize({375, 812}); }

  platform::TestHost& host() { return session.host; }
  // The top screen seen as a receipt. It is null when the top screen is something else, which show
  // asserts against.
  ReceiptView* receipt() { return host().topScreen().viewAs<ReceiptView>(); }

  // The first call shows the container and answers its first load. Later calls pop the previous
  // receipt and settle before pushing, so every case starts with a single receipt over the same
  // stack. advance(Duration::zero()) runs the pending updates without moving time.
  void show(std::shared_ptr<Transfer> transfer) {
    if (!root) {
      root = session.showContainer();
      session.answerFirstLoad();
    } else {
      root->router()->pop();
      host().advance(Duration::zero());
    }
    root->router()->push(StateStep::receipt(std::move(transfer)));
    host().advance(Duration::zero());
    // Inside a void helper, a failed ASSERT returns only from show, and the calling test carries
    // on.
    ASSERT_NE(receipt(), nullptr);
  }

  // Gathers every text node under the node with `id` in tree order, so labels and values are
  // compared together.
  Texts textsIn(const std::string& id) {
    Texts texts;
    for (const auto& node : host().find(byId(id)).findAll(platform::byKind(platform::NodeKind::text))) {
      texts.push_back(node.text());
    }
    return texts;
  }

  // Analytics event names in the order they were tracked.
  Texts tracked() const {
    Texts names;
    for (const auto& call : session.services.analyticsClient->tracked()) names.push_back(call.text);
    return names;
  }
  // Drops the first `first` events. A count taken before an action isolates the events that action
  // caused.
  Texts trackedSince(std::size_t first) const {
    const auto names = tracked();
    return Texts(names.begin() + static_cast<long>(first), names.end());
  }

  // This 375 by 812 size matches the one set in the constructor. The saved image's width of 375
  // and the check that its height exceeds 812 rely on it.
  ScopedMainScreenSize screen{platform::Size{375, 812}};
  testing::ContainerSession session;
  // Null until the first show, which is how show tells a first call from a later one.
  std::shared_ptr<ContainerView> root;
};

// The title always shows. The legal name row shows whenever there are details, as first and last
// name joined by a space, so no names give " ". The address row needs ADDRESS_LINE_1, and the
// phone row needs PHONE_NUMBER. With no details at all, only the title remains.
TEST_F(ReceiptSectionsTest, SenderRowsFollowTheSendersDetails) {
  const auto sender = [](std::optional<std::string> first, bool addressLine, bool phone) {
    SenderDetails details;
    details.firstName = first;
    if (first) details.lastName = "Ruiz";
    if (addressLine) details.fields.push_back(sectionText("ADDRESS_LINE_1", "1 Main St"));
    details.fields.push_back(sectionText("ADDRESS_CITY", "Austin"));
    details.fields.push_back(sectionText("ADDRESS_STATE", "TX"));
    details.fields.push_back(sectionText("ADDRESS_ZIP", "78701"));
    if (phone) details.fields.push_back(sectionText("PHONE_NUMBER", "+1 5125550100"));
    return details;
  };
  const std::string title = sectionL("tvk_sender_details_title");
  // The address joins the line, "city, state" and the zip code with newlines.
  const std::string address = "1 Main St\nAustin, TX\n78701";
  struct Case {
    const char* name;
    std::optional<SenderDetails> details;
    Texts expected;
  };
  const std::vector<Case> cases = {
      {"all rows",
       sender("Ana", true, true),
       {title, sectionL("tvk_legal_name"), "Ana Ruiz", sectionL("tvk_address"), address, sectionL("tvk_phone_number"), "+1 5125550100"}},
      {"no address line", sender("Ana", false, true),
       {title, sectionL("tvk_legal_name"), "Ana Ruiz", sectionL("tvk_phone_number"), "+1 5125550100"}},
      {"no phone", sender("Ana", true, false), {title, sectionL("tvk_legal_name"), "Ana Ruiz", sectionL("tvk_address"), address}},
      {"no names", sender(std::nullopt, false, false), {title, sectionL("tvk_legal_name"), " "}},
      {"no sender details", std::nullopt, {title}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto transfer = transferBy("BANK_ACCOUNT");
    transfer->senderDetails = c.details;
    show(transfer);
    EXPECT_EQ(textsIn("receiptSenderSection"), c.expected);
  }
}

TEST_F(ReceiptSectionsTest, RecipientAndDeliveryRows) {
  // With no transfer the recipient section still shows its header and the legal-name row, whose
  // value is two spaces from three empty name parts.
  show(nullptr);
  EXPECT_EQ(textsIn("receiptRecipientSection"), (Texts{sectionL("tvk_recipient_details_header"), sectionL("tvk_legal_name"), "  "}));

  auto transfer = std::make_shared<TransferWithDeliveryRows>();
  transfer->transferId = "T-2";
  transfer->quote = Quote{};
  transfer->quote->transferMethod = "CASH_PICKUP";
  transfer->recipientDetails = RecipientDetails{};
  // There is no second last name, so the joined name ends in a space: "Ana Ruiz ".
  transfer->recipientDetails->fields = {sectionText("FIRST_NAME", "Ana"), sectionText("LAST_NAME", "Ruiz")};
  transfer->deliveryRows = {sectionText("METHOD", "Cash pickup", "Method"), sectionText("PAYER", "Banco Industrial")};
  show(transfer);
  EXPECT_EQ(textsIn("receiptRecipientSection"),
            (Texts{sectionL("tvk_recipient_details_header"), sectionL("tvk_legal_name"), "Ana Ruiz "}));
  // Labelled by the field's own name, empty without one.
  EXPECT_EQ(textsIn("receiptDeliverySection"),
            (Texts{sectionL("tvk_delivery_details"), "Method", "Cash pickup", "", "Banco Industrial"}));
}

// The texts are the footnote marker followed by the disclosure lines. With no transfer that is
// eight texts. Dropping the refund line leaves seven.
TEST_F(ReceiptSectionsTest, DisclosuresHoldSevenElementsWithTheRefundTextByMethodAndDeliveryTime) {
  const std::string email = deploymentSettings()->supportEmailAddress;
  // The expected refund text is its five parts joined by single spaces, with the customer's phone
  // and the deployment's support address in between.
  const auto refund = [&](const std::string& phone) {
    return sectionL("tvk_dodd_frank_refund_disclaimer") + " " + phone + " " + sectionL("tvk_or_emailing") + " " + email + " " +
           sectionL("tvk_issue_keeps_happening_support");
  };

  // Without a transfer every part of a text is empty, and every element is there.
  show(nullptr);
  EXPECT_EQ(textsIn("receiptDisclosures"),
            (Texts{"\u00B9", sectionL("tvk_date_available_long_description", {""}), sectionL("tvk_disclosures_line_one_ios"),
                   sectionL("tvk_disclosures_line_two_iOS", {"", ""}), refund(""), sectionL("tvk_disclosures_line_four"),
                   sectionL("tvk_disclosures_line_five_iOS"), sectionL("tvk_disclosures_line_six_ios")}));

  struct Case {
    const char* method;
    const char* sla;
    bool refundShown;
  };
  // Only an instant push-to-card drops the refund line. An instant cash pickup keeps it, so the
  // rule depends on both method and delivery time.
  const std::vector<Case> cases = {
      {"PUSH_TO_CARD", "TWO_BUSINESS_DAYS", true},
      {"PUSH_TO_CARD", "INSTANT", false},
      {"CASH_PICKUP", "INSTANT", true},
      {"BANK_ACCOUNT", "THIRTY_MINUTES", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.method) + " " + c.sla);
    auto transfer = transferBy(c.method, c.sla);
    transfer->customer = Customer{};
    // The customer's phone number is what the refund text names.
    transfer->customer->phoneNumber = "1-800-555-0100";
    show(transfer);
    const auto texts = textsIn("receiptDisclosures");
    EXPECT_EQ(texts.size(), c.refundShown ? 8u : 7u);
    EXPECT_EQ(host().exists(byText(refund("1-800-555-0100"))), c.refundShown);
    // The second text is the long date description, filled with the quote's delivery time text.
    EXPECT_EQ(texts.at(1), sectionL("tvk_date_available_long_description", {transfer->quote->deliveryTimeText()}));
  }
}

TEST_F(ReceiptSectionsTest, TheCustomersPhoneNumberAndWebsiteAreTappable) {
  auto transfer = transferBy("BANK_ACCOUNT");
  transfer->customer = Customer{};
  transfer->customer->phoneNumber = "+1 800 555 0100";
  transfer->customer->website = "https://help.remit.example";
  show(transfer);
  testing::saveSnapshotsIfAsked(host(), "receipt-disclosures");

  auto lineTwo = host().find(byText(sectionL("tvk_disclosures_line_two_iOS", {"+1 800 555 0100", "https://help.remit.example"})));
  ASSERT_TRUE(lineTwo.exists()) << host().dump();
  ASSERT_TRUE(lineTwo.tapLink(0));
  ASSERT_TRUE(lineTwo.tapLink(1));
  EXPECT_EQ(host().recording().urlOpener->opened(),
            (Texts{"tel://+18005550100", "https://help.remit.example"}));

  // The support address in the refund text writes an e-mail.
  auto refundLine = host().find(byTextContaining(deploymentSettings()->supportEmailAddress));
  ASSERT_TRUE(refundLine.exists());
  // Link index 1 of the refund line is the support address, which opens as a mailto URL.
  ASSERT_TRUE(refundLine.tapLink(1));
  EXPECT_EQ(host().recording().urlOpener->opened().back(), "mailto:" + deploymentSettings()->supportEmailAddress);
}

// Tapping tracks both events right away, before any time passes.
TEST_F(ReceiptSectionsTest, DownloadSavesTheWholePageWithoutButtonsAndConfirmsIt) {
  auto transfer = transferBy("CASH_PICKUP");
  transfer->confirmationNumber = "TVR-9";
  show(transfer);
  const auto before = tracked().size();
  ASSERT_TRUE(host().tap(byId("receiptDownloadButton")));
  EXPECT_EQ(trackedSince(before),
            (Texts{"Receipt - Download Receipt Tapped", "Receipt - Receipt Downloaded Succeeded"}));

  // The page as it is now, without its buttons, is what was saved.
  host().advance(Duration::zero());
  // After zero time the capture has happened: both buttons are gone, the image is saved and the
  // confirmation shows.
  EXPECT_FALSE(host().exists(byId("receiptDownloadButton")));
  EXPECT_FALSE(host().exists(byId("receiptDoneButton")));
  const auto page = host().find(byId("receiptPage")).frame();
  const auto& saved = host().recording().photoAlbum->saved();
  ASSERT_EQ(saved.size(), 1u);
  const auto image = platform::RasterImage::decodePng(saved[0]);
  ASSERT_TRUE(image.has_value());
  // When TIVARO_SNAPSHOT_DIR is set and non-empty, the decoded image is also written there. This
  // does not affect any check.
  if (const char* dir = std::getenv("TIVARO_SNAPSHOT_DIR"); dir && *dir) {
    image->writePng(std::filesystem::path(dir) / "receipt-saved.png");
  }
  EXPECT_EQ(image->width, 375);
  // The page height is fractional and image rows are whole pixels, so the height is rounded up.
  EXPECT_EQ(image->height, static_cast<int>(std::ceil(page.height)));
  EXPECT_GT(image->height, 812);  // the whole page, not the screen
  EXPECT_TRUE(host().exists(byText(sectionL("tvk_saved_to_photos"))));

  // The buttons come back only after 0.1 seconds in total. The confirmation and the view model's
  // successSaved clear once a further 1.6 seconds pass.
  host().advance(Duration(0.05));
  EXPECT_FALSE(host().exists(byId("receiptDoneButton")));
  host().advance(Duration(0.05));
  EXPECT_TRUE(host().exists(byId("receiptDownloadButton")));
  EXPECT_TRUE(host().exists(byId("receiptDoneButton")));
  host().advance(Duration(1.6));
  EXPECT_FALSE(host().exists(byText(sectionL("tvk_saved_to_photos"))));
  EXPECT_FALSE(receipt()->viewModel()->successSaved.get().has_value());
}

TEST_F(ReceiptSectionsTest, ASaveThatFailsOrHasNoPresenterShowsNoConfirmation) {
  show(transferBy("BANK_ACCOUNT"));
  auto* view = receipt();
  // The test reaches the view's interactor to call downloadReceipt directly and to swap its
  // presenter.
  auto interactor = std::dynamic_pointer_cast<ReceiptInteractor>(view->interactor);
  ASSERT_NE(interactor, nullptr);

  // A page of no size gives no image: nothing is saved or tracked.
  auto services = host().recording().services();
  // The environment carries the recording services, so a save would reach the fake album and
  // analytics.
  platform::Environment where;
  where.services = &services;
  const auto before = tracked().size();
  // An EmptyView has no size, so no image is made and neither event is sent.
  interactor->downloadReceipt(platform::EmptyView(), where);
  EXPECT_TRUE(trackedSince(before).empty());
  EXPECT_TRUE(host().recording().photoAlbum->saved().empty());

  // Without a presenter the image is saved and both events go, but nothing confirms it.
  interactor->presenter = nullptr;
  ASSERT_TRUE(host().tap(byId("receiptDownloadButton")));
  host().advance(Duration::zero());
  EXPECT_EQ(host().recording().photoAlbum->saved().size(), 1u);
  // `before` was taken ahead of the empty-view attempt, so this also confirms that the attempt
  // tracked nothing.
  EXPECT_EQ(trackedSince(before),
            (Texts{"Receipt - Download Receipt Tapped", "Receipt - Receipt Downloaded Succeeded"}));
  EXPECT_FALSE(view->viewModel()->successSaved.get().has_value());
  EXPECT_FALSE(host().exists(byText(sectionL("tvk_saved_to_photos"))));

  // A save the album refuses is not reported as a success.
  host().advance(Duration(0.1));
  // A new presenter bound to the view's view model restores the confirmation path. Only the
  // album's refusal can then explain the missing confirmation.
  interactor->presenter = std::make_shared<ReceiptPresenter>();
  std::dynamic_pointer_cast<ReceiptPresenter>(interactor->presenter)->viewModel = view->viewModel();
  host().recording().photoAlbum->succeed = false;
  const auto failedFrom = tracked().size();
  ASSERT_TRUE(host().tap(byId("receiptDownloadButton")));
  host().advance(Duration::zero());
  // A refused save tracks the tap but not the success event.
  EXPECT_EQ(trackedSince(failedFrom), (Texts{"Receipt - Download Receipt Tapped"}));
  EXPECT_FALSE(host().exists(byText(sectionL("tvk_saved_to_photos"))));
  host().advance(Duration(0.1));
  // The buttons still come back 0.1 seconds after a failed save.
  EXPECT_TRUE(host().exists(byId("receiptDoneButton")));
}

}  // namespace
}  // namespace tivaro
