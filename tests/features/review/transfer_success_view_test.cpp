/*
 * Tests build the transfer status screen through the container's view factory and inspect the
 * host's rendered node tree. open() sets the flow's list flag, pushes the transfer step, checks
 * that the screen is on top and answers its first refresh GET. Each test then finds nodes by id,
 * kind or text, taps them and advances the host. It checks the router's step stack, tracked
 * analytics names, the presented sheet and the URLs opened. Table-driven cases call popAll before
 * the next open. A standalone test checks supportTelephoneUrl directly, and the last test saves
 * layout snapshots when asked.
 */
#include "features/review/transfer_success_view.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "features/home/share_transfer_details_bottom_modal_view.hpp"
#include "platform/ui/node_data.hpp"
#include "support/container_session.hpp"
#include "support/snapshots.hpp"
#include "support/screen_probes.hpp"
#include "ui/color_role.hpp"
#include "ui/loading_views.hpp"

namespace tivaro {
namespace {

using nlohmann::json;
using namespace platform;

// The refresh target for transfer "T-1", the only transfer these screens show.
constexpr const char* kSuccessTransferPath = "/v1/transfers/T-1";

// canCancel is false by default, so no cancel button or policy appears unless a test sets it.
json successTransferJson(const std::string& status) {
  return json{{"transferId", "T-1"}, {"status", status}, {"confirmationNumber", "TVR-1"}, {"canCancel", false}};
}

// A decode failure is recorded as a non-fatal test failure, and an empty transfer is returned so
// the test can still report what the screen does.
std::shared_ptr<Transfer> decode(const json& value) {
  auto decoded = platform::decodeJsonText<Transfer>(value.dump());
  if (!decoded.hasValue()) {
    ADD_FAILURE() << decoded.error().message();
    return std::make_shared<Transfer>();
  }
  return std::make_shared<Transfer>(std::move(decoded).value());
}

// Amounts are in minor units. For example, receiveAmount 172050 with 2 decimal places renders as
// "$1720.50 MXN" in the header test.
json quoteFor(const std::string& method) {
  const json currency{{"name", "Peso"}, {"iso3Code", "MXN"}, {"symbol", "$"}, {"decimalPlaces", 2}};
  const json usd{{"name", "Dollar"}, {"iso3Code", "USD"}, {"symbol", "$"}, {"decimalPlaces", 2}};
  return json{{"sourceCurrencyIso3Code", "USD"},
              {"destinationCountryISO3Code", "MEX"},
              {"destinationCurrencyISO3Code", "MXN"},
              {"sendAmount", {{"value", 10000}, {"currency", usd}}},
              {"receiveAmount", {{"value", 172050}, {"currency", currency}}},
              {"totalCost", {{"value", 10299}, {"currency", usd}}},
              {"rate", 17.205},
              {"adjustments", json::array()},
              {"disclosures", json::array()},
              {"deliverySLA", {{"id", "INSTANT"}, {"name", "Instant"}}},
              {"transferMethod", method}};
}

json successTextField(const std::string& id, const json& value) {
  return json{{"type", "TEXT"}, {"id", id}, {"value", value}};
}

// The status screen built by the container's view factory over scripted platform answers.
class TransferSuccessViewTest : public ::testing::Test, public testing::ContainerScreens {
 protected:
  // Shows the container from a first load with two recipients, the same setup reloaded after Done
  // restarts the flow.
  TransferSuccessViewTest() { show({.recipients = 2}); }

  // Pushes the transfer step (from a list when asked) and answers the first refresh with `answer`.
  void open(const json& shown, bool fromList = false, std::optional<json> answer = std::nullopt) {
    // Set before the push, so the screen is built knowing whether it came from a list, which
    // decides Done, Back and Try again.
    flow().isOpenFromTransferList = fromList;
    push(StateStep::transfer(decode(shown)));
    // On failure this prints the host's tree. As a gtest ASSERT in a void helper, it only returns
    // from open(), so the caller goes on.
    ASSERT_NE(view(), nullptr) << host().dump();
    // Without `answer`, the first refresh returns the same transfer that was pushed.
    refresh(answer.value_or(shown));
  }
  void refresh(const json& answer) {
    // Fails if the screen has not sent its refresh GET, so every open() checks that a refresh
    // starts on appearing.
    ASSERT_TRUE(requests().isPending(HTTPMethod::GET, kSuccessTransferPath));
    requests().answer(HTTPMethod::GET, kSuccessTransferPath, answer.dump());
    host().advance(Duration::zero());
  }

  TransferSuccessView* view() { return top<TransferSuccessView>(); }
  std::size_t transferGets() const {
    return session.services.requests->sentCount(HTTPMethod::GET, kSuccessTransferPath);
  }
  bool trackedOnce(const std::string& event) const { return trackedCount(event) == 1; }
  std::string methodText() {
    auto value = host().find(byId("transferMethodValue"));
    if (value.kind() == NodeKind::text) return value.text();
    auto texts = value.findAll(byKind(NodeKind::text));
    return texts.empty() ? "<none>" : texts.back().text();
  }
  bool showsVisaLogo() {
    for (const auto& image : host().find(byId("transferMethodValue")).findAll(byKind(NodeKind::image))) {
      if (image.imageName() == "visa_logo") return true;
    }
    return false;
  }
};

TEST_F(TransferSuccessViewTest, StatusIconAndBadgeFollowTheExactStatusText) {
  struct Case {
    std::string status;
    std::string badge;
    ColorRole badgeText;
    ColorRole badgeBackground;
    std::string image;
    ColorRole imageColor;
    std::optional<ColorRole> fill;
    std::optional<platform::StrokeStyle> ring;
  };
  const platform::StrokeStyle broken{.width = 3, .dash = {8, 8}};
  const platform::StrokeStyle solid{.width = 2};
  // Ten spaces, the badge text for any status outside the exact known spellings.
  const std::string blanks = "          ";
  const std::vector<Case> cases = {
      {"Pending", "Pending", ColorRole::text, ColorRole::background, "pending", ColorRole::icon, std::nullopt, broken},
      {"Complete", "Completed", ColorRole::buttonText, ColorRole::success, "checkmark", ColorRole::foreground,
       ColorRole::success, std::nullopt},
      {"Failed", "Failed", ColorRole::danger, ColorRole::dangerLight, "danger", ColorRole::danger,
       ColorRole::dangerLight, std::nullopt},
      {"Canceled", "Canceled", ColorRole::danger, ColorRole::dangerLight, "cancel", ColorRole::foreground,
       ColorRole::danger, std::nullopt},
      {"Refunded", "Refunded", ColorRole::text, ColorRole::background, "refund", ColorRole::icon, std::nullopt, solid},
      {"Initiated", "Initiated", ColorRole::text, ColorRole::background, "checkmark", ColorRole::icon, std::nullopt,
       broken},
      {"complete", blanks, ColorRole::text, ColorRole::background, "checkmark", ColorRole::icon, std::nullopt, broken},
      {"Completed", blanks, ColorRole::text, ColorRole::background, "checkmark", ColorRole::icon, std::nullopt, broken},
      {"", blanks, ColorRole::text, ColorRole::background, "checkmark", ColorRole::icon, std::nullopt, broken},
  };
  // "complete", "Completed" and "" all fall to the default look, so matching is exact and
  // case-sensitive.
  for (const auto& c : cases) {
    SCOPED_TRACE("status \"" + c.status + "\"");
    open(successTransferJson(c.status));
    auto badge = host().find(byId("transferStatusBadge"));
    EXPECT_EQ(badge.background(), ViewColor(c.badgeBackground));
    EXPECT_EQ(badge.find(byKind(NodeKind::text)).text(), c.badge);
    EXPECT_EQ(badge.find(byKind(NodeKind::text)).foreground(), ViewColor(c.badgeText));

    auto icon = host().find(byId("transferStatusIcon"));
    auto image = icon.find(byKind(NodeKind::image));
    EXPECT_EQ(image.imageName(), c.image);
    // Only the checkmark is a system image; the other icons are named assets.
    EXPECT_EQ(image.isSystemImage(), c.image == "checkmark");
    EXPECT_EQ(image.foreground(), ViewColor(c.imageColor));
    EXPECT_EQ(icon.background(), c.fill ? std::optional<ViewColor>(ViewColor(*c.fill)) : std::nullopt);
    // The ring is an overlay whose content is a shape. It is dashed at width 3 (8 on, 8 off) for
    // Pending, Initiated and unknown statuses, solid at width 2 for Refunded, and absent where the
    // icon has a fill.
    const auto* overlay = icon.data().first<platform::detail::OverlayMod>();
    ASSERT_EQ(overlay != nullptr, c.ring.has_value());
    if (overlay) {
      const auto& ring = std::get<platform::detail::ShapeProps>(overlay->content->data().props);
      EXPECT_EQ(ring.stroke, *c.ring);
      EXPECT_EQ(ring.strokeColor, ViewColor(ColorRole::icon));
    }
    popAll();
  }
}

TEST_F(TransferSuccessViewTest, HeaderAndMethodValueFromTheTransfer) {
  // Nothing to show: the blanks stay.
  open(json{{"transferId", "T-1"}});
  // With no quote and no recipient, the amount is a single space and the recipient line keeps its
  // blanks.
  EXPECT_EQ(host().find(byId("transferStatusAmount")).text(), " ");
  EXPECT_EQ(host().find(byId("transferStatusRecipient")).text(), "Transfer to   ");
  EXPECT_EQ(methodText(), "");
  popAll();

  json full = successTransferJson("Pending");
  full["quote"] = quoteFor("BANK_ACCOUNT");
  full["recipientDetails"] = {{"senderId", "S-1"},
                              {"recipientId", "R-1"},
                              {"recipientType", "PERSON"},
                              {"firstName", "Ana"},
                              {"lastName", "Ruiz"},
                              {"fields", json::array({successTextField("SECOND_LAST_NAME", 7)})}};
  open(full);
  EXPECT_EQ(host().find(byId("transferStatusAmount")).text(), "$1720.50 MXN");
  // The numeric SECOND_LAST_NAME value is ignored but still leaves the trailing space after the
  // last name.
  EXPECT_EQ(host().find(byId("transferStatusRecipient")).text(), "Transfer to Ana Ruiz ");  // a number is ignored
  EXPECT_EQ(methodText(), "Bank account");
  popAll();

  struct Case {
    std::string name;
    std::string method;
    std::optional<json> accountFields;
    std::string text;
    bool visaLogo;
  };
  // The visa logo shows only when the first CARD_BRAND text is "visa" or "VISA" with no
  // surrounding blanks. A leading space, a number, a first brand other than visa, or no fields all
  // hide it, while the method text stays the same.
  const std::vector<Case> cases = {
      {"visa", "PUSH_TO_CARD", json::array({successTextField("CARD_BRAND", "visa")}), "Debit card deposit", true},
      {"VISA", "PUSH_TO_CARD", json::array({successTextField("CARD_BRAND", "VISA")}), "Debit card deposit", true},
      {"blank around", "PUSH_TO_CARD", json::array({successTextField("CARD_BRAND", " visa")}), "Debit card deposit", false},
      {"number", "PUSH_TO_CARD", json::array({successTextField("CARD_BRAND", 4)}), "Debit card deposit", false},
      {"second brand", "PUSH_TO_CARD",
       json::array({successTextField("CARD_BRAND", "MASTERCARD"), successTextField("CARD_BRAND", "visa")}), "Debit card deposit",
       false},
      {"no brand", "PUSH_TO_CARD", json::array(), "Debit card deposit", false},
      {"no account", "PUSH_TO_CARD", std::nullopt, "Debit card deposit", false},
      {"wallet", "MOBILE_WALLET", json::array({successTextField("MOBILE_WALLET_PROVIDER", "GCASH")}), "GCash mobile wallet",
       false},
      {"wallet without account", "MOBILE_WALLET", std::nullopt, "", false},
      {"cash", "CASH_PICKUP", std::nullopt, "Cash pickup", false},
      {"other", "CRYPTO", std::nullopt, "", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    json transfer = successTransferJson("Pending");
    transfer["quote"] = quoteFor(c.method);
    if (c.accountFields) transfer["recipientAccountDetails"] = {{"fields", *c.accountFields}};
    open(transfer);
    EXPECT_EQ(methodText(), c.text);
    EXPECT_EQ(showsVisaLogo(), c.visaLogo);
    popAll();
  }
}

TEST_F(TransferSuccessViewTest, TheReferenceOpensTheSharingSheetUnlessTheTransferIsCanceled) {
  // A canceled transfer shows the reference as plain text, with no button to share it.
  open(successTransferJson("Canceled"));
  EXPECT_EQ(host().find(byId("referenceNumberText")).text(), "TVR-1");
  EXPECT_FALSE(host().exists(byId("referenceNumberButton")));
  popAll();

  // The form follows the transfer's own status, not the presented one.
  json shown = successTransferJson("Pending");
  open(shown);
  EXPECT_FALSE(host().exists(byId("referenceNumberText")));
  // Cleared so that tracked() holds only what the tap itself records.
  session.services.analyticsClient->calls.clear();
  ASSERT_TRUE(host().tap(byId("referenceNumberButton")));
  ASSERT_TRUE(host().topPresentation().has_value());
  EXPECT_EQ(host().topPresentation()->kind, platform::PresentationKind::sheet);
  auto* sheet = dynamic_cast<ShareTransferDetailsBottomModalView*>(host().topPresentation()->view.get());
  ASSERT_NE(sheet, nullptr);
  EXPECT_EQ(sheet->referenceNumberButtonTitle(), "Copy reference number");
  EXPECT_EQ(sheet->messageButtonTitle(), "Copy entire message");
  EXPECT_EQ(sheet->referenceNumber(), "TVR-1");
  EXPECT_EQ(tracked(), std::vector<std::string>{"TransferStatus - Reference Number Tapped"});
}

TEST_F(TransferSuccessViewTest, FailureNoticeTryAgainAndCallSupport) {
  // From a list: please and call support, no try again.
  json failed = successTransferJson("Failed");
  failed["customer"] = {{"phoneNumber", "+1 (800) 555-0100"}};
  // Opening from a list shows "Please " and the call-support link but no Try again button or "
  // !or! " joiner.
  open(failed, /*fromList=*/true);
  EXPECT_TRUE(host().exists(byText("Please ")));
  EXPECT_FALSE(host().exists(byId("tryAgainButton")));
  EXPECT_FALSE(host().exists(byText(" !or! ")));
  EXPECT_EQ(host().find(byId("callSupportButton")).text(), "call +1 (800) 555-0100");
  ASSERT_TRUE(host().tap(byId("callSupportButton")));
  // The dialled URL keeps the leading plus and the digits and drops spaces, parentheses and
  // dashes.
  EXPECT_EQ(host().recording().urlOpener->opened(), std::vector<std::string>{"tel://+18005550100"});
  popAll();

  // After a submission: try again pops once and reports nothing.
  root->router()->push(StateStep::review());
  open(successTransferJson("Failed"));
  EXPECT_TRUE(host().exists(byText(" !or! ")));
  session.services.analyticsClient->calls.clear();
  ASSERT_TRUE(host().tap(byId("tryAgainButton")));
  host().advance(Duration::zero());
  // Only the review step is left, and no analytics event was tracked for the tap.
  EXPECT_EQ(root->router()->stepsStack(), std::vector<StateStep>{StateStep::review()});
  EXPECT_TRUE(tracked().empty());
  popAll();

  // The failure notice shows only for the exact status.
  open(successTransferJson("failed"));
  EXPECT_FALSE(host().exists(byId("callSupportButton")));
  popAll();
}

TEST(SupportTelephoneUrl, KeepsDigitsAndOneLeadingPlusAndRefusesAnythingElse) {
  struct Case {
    const char* number;
    std::optional<std::string> url;
  };
  for (const Case& c : {Case{"+1 (800) 555-0100", "tel://+18005550100"}, Case{"800.555.0100", "tel://8005550100"},
                        Case{"", "tel://"}, Case{"555@0100", std::nullopt}, Case{"555?call=1", std::nullopt},
                        Case{"1+800", std::nullopt}, Case{" - ", std::nullopt}}) {
    SCOPED_TRACE(c.number);
    EXPECT_EQ(supportTelephoneUrl(c.number), c.url);
  }
}

TEST_F(TransferSuccessViewTest, CallSupportOpensOnlyAUsableNumber) {
  // Each tap succeeds, but only the empty number leads to an opened URL.
  for (const char* number : {"", "555@0100", "555?call=1"}) {
    SCOPED_TRACE(number);
    json failed = successTransferJson("Failed");
    failed["customer"] = {{"phoneNumber", number}};
    open(failed);
    ASSERT_TRUE(host().tap(byId("callSupportButton")));
    popAll();
  }
  // Only the empty number tries the bare scheme; the others open nothing.
  EXPECT_EQ(host().recording().urlOpener->opened(), std::vector<std::string>{"tel://"});
}

TEST_F(TransferSuccessViewTest, CancelIsConfirmedThenSentAndThePolicyGoesWithTheRefresh) {
  json cancellable = successTransferJson("Pending");
  cancellable["canCancel"] = true;
  open(cancellable);
  ASSERT_TRUE(host().exists(byText(
      "You can cancel this transfer for a full refund within 30 minutes of paying, unless the money has already "
      "been picked up or deposited.")));

  // Declining sends nothing.
  ASSERT_TRUE(host().tap(byId("cancelTransferButton")));
  // After "No", half a second passes with no POST pending, so declining sends nothing.
  ASSERT_TRUE(host().tap(byId("confirmationNoButton")));
  host().advance(Duration(0.5));
  EXPECT_FALSE(requests().isPending(HTTPMethod::POST, "/v1/transfers/T-1/cancel"));

  ASSERT_TRUE(host().tap(byId("cancelTransferButton")));
  ASSERT_TRUE(host().tap(byId("confirmationYesButton")));
  host().advance(Duration(0.5));
  ASSERT_TRUE(requests().isPending(HTTPMethod::POST, "/v1/transfers/T-1/cancel"));
  // The screen's state shows loading while the cancel POST is out.
  EXPECT_TRUE(view()->viewModel()->isLoading.get());
  requests().answer(HTTPMethod::POST, "/v1/transfers/T-1/cancel", successTransferJson("Canceled").dump());
  host().advance(Duration::zero());
  // refresh() asserts that a GET is pending, so the cancel answer triggered a refresh. That
  // refresh's canCancel false removes the cancel button.
  refresh(successTransferJson("Canceled"));
  EXPECT_FALSE(host().exists(byId("cancelTransferButton")));
  EXPECT_EQ(host().find(byId("transferStatusBadge")).find(byKind(NodeKind::text)).text(), "Canceled");
}

TEST_F(TransferSuccessViewTest, LoadingOverlayUntilTheFirstRefreshAnswers) {
  auto spinnerShown = [this] { return testing::spinnerShown(host()); };
  // Pushed without open(), so the first refresh stays unanswered and the spinner is visible.
  root->router()->push(StateStep::transfer(decode(successTransferJson("Pending"))));
  host().advance(Duration::zero());
  EXPECT_TRUE(spinnerShown());
  refresh(successTransferJson("Pending"));
  EXPECT_FALSE(spinnerShown());
}

TEST_F(TransferSuccessViewTest, DetailsDoneAndBackNavigate) {
  // Details: the event, then the details step with the transfer, pushed once.
  open(successTransferJson("Complete"));
  session.services.analyticsClient->calls.clear();
  ASSERT_TRUE(host().tap(byId("confirmationTransferDetailsButton")));
  host().advance(Duration::zero());
  EXPECT_EQ(tracked().front(), "TransferStatus - Show Details Tapped");
  // The details step sits directly above the status screen.
  ASSERT_EQ(root->router()->stepsStack().size(), 2u);
  EXPECT_EQ(root->router()->stepsStack().back().kind(), StateStep::Kind::transferDetails);
  EXPECT_EQ(root->router()->stepsStack().back().payloadTransfer()->transferId, "T-1");
  root->router()->pop();
  host().advance(Duration::zero());
  ASSERT_NE(view(), nullptr);
  // Coming back resets nextStep to undefined, so the details step is not pushed again.
  EXPECT_EQ(view()->viewModel()->nextStep.get(), StateStep::undefined());

  // Done after a submission restarts the flow; no back button is offered.
  EXPECT_FALSE(host().exists(byId("transferStatusBackButton")));
  // After a submission, the screen hides both its own back button and the host's.
  EXPECT_TRUE(host().topScreen().backButtonHidden);
  const auto flow = root->router()->flowIdentifier.get();
  ASSERT_TRUE(host().tap(byId("confirmationTransferDoneButton")));
  host().advance(Duration::zero());
  EXPECT_TRUE(trackedOnce("TransferStatus - Done Tapped"));
  // Done after a submission gives the flow a new identifier and empties the stack. The first load
  // is then answered again so that later opens work.
  EXPECT_NE(root->router()->flowIdentifier.get(), flow);
  EXPECT_TRUE(root->router()->stepsStack().empty());
  session.answerFirstLoad({.recipients = 2});

  // From a list, Done pops once and the stack below stays.
  root->router()->push(StateStep::pendintTransferList({}));
  open(successTransferJson("Complete"), /*fromList=*/true);
  ASSERT_TRUE(host().tap(byId("confirmationTransferDoneButton")));
  host().advance(Duration::zero());
  EXPECT_EQ(root->router()->stepsStack(), std::vector<StateStep>{StateStep::pendintTransferList({})});
  // Done from a list leaves the list flag set; only Back clears it.
  EXPECT_TRUE(root->flowState()->isOpenFromTransferList);

  // Back (from a list only): the event, the flag cleared, one pop.
  open(successTransferJson("Complete"), /*fromList=*/true);
  session.services.analyticsClient->calls.clear();
  ASSERT_TRUE(host().tap(byId("transferStatusBackButton")));
  host().advance(Duration::zero());
  ASSERT_FALSE(tracked().empty());
  // Back's own event comes first, ahead of anything the list tracks when it reappears.
  EXPECT_EQ(tracked().front(), "TransferStatus - Back Tapped");  // then the list's own
  EXPECT_FALSE(root->flowState()->isOpenFromTransferList);
  EXPECT_EQ(root->router()->stepsStack(), std::vector<StateStep>{StateStep::pendintTransferList({})});
}

TEST_F(TransferSuccessViewTest, LeavingTheScreenStopsTheRefreshForGood) {
  open(successTransferJson("Pending"));
  EXPECT_TRUE(trackedOnce("TransferStatus - Viewed"));
  // At 5 s the second GET goes out, and the answer keeps the screen at "Pending".
  host().advance(Duration(5));
  refresh(successTransferJson("Pending"));
  EXPECT_EQ(transferGets(), 2u);

  root->router()->push(StateStep::transferDetails(decode(successTransferJson("Pending")), std::nullopt));
  // While the details step covers the screen, 20 s pass with no GET. After the pop, another 20 s
  // still bring none, so the return does not restart the refresh.
  host().advance(Duration(20));
  EXPECT_EQ(transferGets(), 2u);
  root->router()->pop();
  host().advance(Duration(20));
  EXPECT_EQ(transferGets(), 2u);
  // Viewed again on the return.
  const auto names = tracked();
  // Two "Viewed" events: one for the first appearance and one on the return.
  EXPECT_EQ(std::count(names.begin(), names.end(), "TransferStatus - Viewed"), 2);
}

}  // namespace
}  // namespace tivaro

namespace tivaro {
namespace {

// A full transfer in the statuses that change the layout most, as pictures on request.
TEST_F(TransferSuccessViewTest, Pictures) {
  for (const char* status : {"Pending", "Failed", "Canceled"}) {
    json transfer = successTransferJson(status);
    // Only Pending can be canceled, so only its picture includes the cancel button and policy.
    transfer["canCancel"] = std::string(status) == "Pending";
    transfer["quote"] = quoteFor("PUSH_TO_CARD");
    transfer["recipientAccountDetails"] = {{"fields", json::array({successTextField("CARD_BRAND", "VISA")})}};
    transfer["recipientDetails"] = {{"senderId", "S-1"},
                                    {"recipientId", "R-1"},
                                    {"recipientType", "PERSON"},
                                    {"firstName", "Ana"},
                                    {"lastName", "Ruiz"},
                                    {"fields", json::array()}};
    transfer["customer"] = {{"phoneNumber", "+1 415 555 0100"}};
    open(transfer);
    EXPECT_TRUE(host().exists(byId("confirmationTransferDoneButton")));
    // Saves pictures of the screen named by status only when the run asks for them; otherwise it
    // does nothing visible to the test.
    testing::saveSnapshotsIfAsked(host(), std::string("transfer-status-") + status);
    popAll();
  }
}

}  // namespace
}  // namespace tivaro
