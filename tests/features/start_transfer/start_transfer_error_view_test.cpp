/*
 * Checks the start-transfer error card, which shows an APIFailure's message verbatim with one
 * trailing space, next to a danger-coloured exclamation icon. A "Try again" button appears only
 * when the error code is exactly "NoDeliveryMethodRetrieved". With no failure the card draws no
 * text and no image. The retry action may be absent, and the card keeps the full screen width
 * while a long message wraps. Each test shows the view in a ModuleTestHost under a
 * ConfigurationScope with module fonts registered. The last test saves light and dark pictures of
 * two cards.
 */
#include "features/start_transfer/start_transfer_error_view.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "platform/ui/node_data.hpp"
#include "snapshots.hpp"
#include "support/configuration_scope.hpp"
#include "support/module_fonts.hpp"
#include "support/module_test_host.hpp"
#include "ui/color_role.hpp"

namespace tivaro {
namespace {

using namespace platform;

APIFailure failure(std::string message, std::optional<std::string> code) {
  // Only the message and the code are set, and the two middle fields stay empty.
  return APIFailure::failure(APIError{std::move(message), std::nullopt, std::nullopt, std::move(code)});
}

class StartTransferErrorViewTest : public ::testing::Test {
 protected:
  StartTransferErrorViewTest() { testing::registerModuleFonts(); }

  // The second view argument is always true. With `withAction` false the action stays empty.
  void show(std::optional<APIFailure> shown, bool withAction = true) {
    std::function<void()> action;
    if (withAction) action = [this] { ++retries; };
    // A constant binding holds the failure, so nothing the view does can clear it.
    host.show(std::make_shared<StartTransferErrorView>(Binding<std::optional<APIFailure>>::constant(std::move(shown)),
                                                       true, action));
  }

  testing::ConfigurationScope configuration;
  testing::ModuleTestHost host;
  int retries = 0;
};

TEST_F(StartTransferErrorViewTest, OffersTryAgainOnlyWhenNoDeliveryMethodCouldBeQuoted) {
  struct Case {
    std::optional<std::string> code;
    bool retry;
  };
  // The code match is exact and case-sensitive, so the lower-case code and a missing code get no
  // button.
  for (const auto& c : {Case{"NoDeliveryMethodRetrieved", true}, Case{"QuoteAmountChanged", false},
                        Case{"nodeliverymethodretrieved", false}, Case{std::nullopt, false}}) {
    const std::string name = c.code.value_or("no code");
    retries = 0;
    show(failure("No **delivery** method", c.code));
    // The asterisks come through as plain text, and a single blank is appended.
    EXPECT_TRUE(host.exists(byText("No **delivery** method "))) << name;  // verbatim, one blank added
    EXPECT_EQ(host.find(byKind(NodeKind::image)).imageName(), "exclamationmark.circle") << name;
    EXPECT_EQ(host.find(byKind(NodeKind::image)).foreground(), ViewColor(ColorRole::danger)) << name;
    EXPECT_EQ(host.exists(byText("Try again")), c.retry) << name;
    EXPECT_EQ(host.exists(byKind(NodeKind::button)), c.retry) << name;
    if (c.retry) {
      // Two taps run the action twice, and the card stays on screen.
      EXPECT_TRUE(host.tap(byText("Try again")));
      EXPECT_TRUE(host.tap(byText("Try again")));
      EXPECT_EQ(retries, 2) << name;
      EXPECT_TRUE(host.exists(byText("No **delivery** method "))) << name;  // never hides itself
    }
  }
}

TEST_F(StartTransferErrorViewTest, WithoutAFailureOrActionNothingHappens) {
  show(std::nullopt);
  EXPECT_EQ(host.count(byKind(NodeKind::text)), 0u);
  EXPECT_FALSE(host.exists(byKind(NodeKind::image)));

  show(failure("Nothing to quote", "NoDeliveryMethodRetrieved"), /*withAction=*/false);
  // With no action, the button still exists and can be tapped, and the message stays.
  EXPECT_TRUE(host.tap(byText("Try again")));
  EXPECT_TRUE(host.exists(byText("Nothing to quote ")));
}

TEST_F(StartTransferErrorViewTest, ALongMessageWrapsWhileTheCardKeepsTheFullWidth) {
  // The 240-point width forces the long message to wrap.
  host.recording().screen->setScreenSize({240, 600});
  show(failure("Short", std::nullopt));
  const Rect shortCard = host.find(byKind(NodeKind::hstack)).frame();
  EXPECT_EQ(host.find(byText("Short ")).lineCount(), 1);

  const std::string longMessage =
      "We couldn't find a delivery method for this destination. Please pick another country or try again later.";
  show(failure(longMessage, "NoDeliveryMethodRetrieved"));
  const Rect longCard = host.find(byKind(NodeKind::hstack)).frame();
  EXPECT_GT(host.find(byText(longMessage + " ")).lineCount(), 3);
  EXPECT_EQ(longCard.size().width, 240);
  EXPECT_EQ(shortCard.size().width, 240);
  // Wrapping onto more than three lines makes the card more than 40 points taller, while its width
  // stays 240.
  EXPECT_GT(longCard.size().height, shortCard.size().height + 40);
}

TEST(StartTransferErrorViewPicture, SavedInLightAndDark) {
  const auto card = [](std::optional<std::string> code) {
    return std::make_shared<StartTransferErrorView>(
        Binding<std::optional<APIFailure>>::constant(failure(
            "We couldn't find a delivery method for this destination. Please try again in a moment.", std::move(code))),
        true, [] {});
  };
  testing::saveLightAndDark("error-card", [&] {
    // Stacks a card whose code offers a retry above one without a code, in the same picture.
    return VStack({.spacing = 24}, {Node(card("NoDeliveryMethodRetrieved")), Node(card(std::nullopt))}).padding(16);
  }, {390, 420});
}

}  // namespace
}  // namespace tivaro
