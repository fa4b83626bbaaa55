// A transfer's receipt against the seeded fake platform over loopback: launched for one transfer
// id, the details fetch it, their receipt link opens the receipt and done returns to them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "core/localization.hpp"
#include "features/home/details_of_transfer_view.hpp"
#include "features/home/receipt_view.hpp"
#include "platform/ui/renderer.hpp"
#include "sandbox/world.hpp"
#include "support/loopback_launch.hpp"
#include "ui/main_screen.hpp"
#include "ui/module_view_environment.hpp"

namespace tivaro {
namespace {

using platform::byId;
using platform::byText;

// This id is not in the default seed; SetUp adds it together with a corridor to the United States.
constexpr const char* kDomesticTransfer = "trf-usa-1";

class ReceiptTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The seed has no corridor to the United States: one, and a transfer over it.
    module.world->access([](sandbox::SeedData& data) {
      // This is a bank-account corridor to the USA in USD, with rate 1.0 and fee 199, so the
      // domestic transfer below has a corridor to refer to.
      data.corridors.push_back({"USA", "USD", "BANK_ACCOUNT", 1.0, 199, "SAME_BUSINESS_DAY"});
      // transferRecord returns an empty optional when it cannot build the record from the data. A
      // failed ASSERT inside the lambda leaves only the lambda, so nothing is pushed but the
      // failure is still recorded.
      auto record = sandbox::transferRecord(data, {.id = kDomesticTransfer,
                                                   .confirmationNumber = "TVR-1000001",
                                                   .status = "Complete",
                                                   .createdAt = "2026-05-12T10:00:00.000000+0000",
                                                   .dateAvailable = "05/12/2026",
                                                   .recipientId = "rcp-1001",
                                                   .accountId = std::nullopt,
                                                   .countryIso3Code = "USA",
                                                   .currencyIso3Code = "USD",
                                                   .method = "BANK_ACCOUNT",
                                                   .amount = 5000,
                                                   .fields = {},
                                                   .quoteHistoryId = std::nullopt});
      ASSERT_TRUE(record.has_value());
      data.transfers.push_back(*record);
    });
  }

  // Closes the module, so no screen of this test outlives the test's services.
  void TearDown() override {
    // The receipt sits above the details, so Done is tapped and awaited first, then Back closes
    // the details. A depth of 0 means no module screen is left on the host.
    auto& host = *module.host;
    if (host.exists(byId("receiptDoneButton"))) {
      host.tap(byId("receiptDoneButton"));
      module.runUntil([&] { return !host.exists(byId("receiptDoneButton")); });
    }
    if (host.exists(byId("detailsOfTransferViewBackButton"))) host.tap(byId("detailsOfTransferViewBackButton"));
    module.queue.runUntilIdle();
    EXPECT_EQ(host.hostStackDepth(), 0u);
  }

  // Launches the module for one transfer and opens its receipt from the details.
  void openReceipt(const std::string& transferId) {
    auto& host = *module.host;
    // The module is launched straight into one transfer's details, which fetch that transfer from
    // the platform.
    ASSERT_TRUE(module.startTransferDetails(transferId));
    ASSERT_TRUE(module.runUntil([&] { return host.exists(byId("detailsOfTransferViewReceiptButton")); }))
        << host.dump();
    ASSERT_TRUE(host.tap(byId("detailsOfTransferViewReceiptButton")));
    ASSERT_TRUE(module.runUntil([&] { return host.exists(byId("receiptDoneButton")); })) << host.dump();
    // The receipt button really opened the receipt, not some other screen that also has a Done
    // button.
    ASSERT_NE(host.topScreen().viewAs<ReceiptView>(), nullptr);
  }

  // The value is the text that follows the label inside receiptView. The i + 1 bound keeps that
  // index in range, and "<no row>" makes a missing label show plainly in the failed expectation.
  std::string rowValue(const std::string& label) {
    // A row's label and value sit side by side; the value is the row's second text.
    auto& host = *module.host;
    const auto texts = host.find(byId("receiptView")).findAll(platform::byKind(platform::NodeKind::text));
    for (std::size_t i = 0; i + 1 < texts.size(); ++i) {
      if (texts[i].text() == label) return texts[i + 1].text();
    }
    return "<no row>";
  }

  testing::LoopbackLaunch module;
};

TEST_F(ReceiptTest, ASeededTransfersReceiptShowsItsRowsAndDoneReturnsToTheDetails) {
  openReceipt("trf-5004");
  auto& host = *module.host;
  EXPECT_EQ(rowValue(localizedString("tvk_destination_country")), "Mexico");
  EXPECT_EQ(rowValue(localizedString("tvk_reference_number")), "TVR-58190112");
  EXPECT_EQ(rowValue(localizedString("tvk_method")), localizedString("tvk_bank_account_label"));
  // The seeded Mexican transfer crosses currencies, so its receipt has an exchange rate row; the
  // domestic one below has none.
  EXPECT_TRUE(host.exists(byText(localizedString("tvk_exchange_rate"))));

  ASSERT_TRUE(host.tap(byId("receiptDoneButton")));
  ASSERT_TRUE(module.runUntil([&] { return !host.exists(byId("receiptDoneButton")); }));
  EXPECT_NE(host.topScreen().viewAs<DetailsOfTransferView>(), nullptr);
  EXPECT_TRUE(host.exists(byId("detailsOfTransferViewReceiptButton")));
}

TEST_F(ReceiptTest, ADomesticTransfersReceiptNamesTheUnitedStatesWithoutARate) {
  openReceipt(kDomesticTransfer);
  auto& host = *module.host;
  EXPECT_EQ(rowValue(localizedString("tvk_destination_country")), "United States");
  EXPECT_EQ(rowValue(localizedString("tvk_reference_number")), "TVR-1000001");
  EXPECT_FALSE(host.exists(byText(localizedString("tvk_exchange_rate"))));
}

}  // namespace
}  // namespace tivaro

namespace tivaro {
namespace {

TEST_F(ReceiptTest, TheSavedReceiptIsAPngAsWideAsTheScreenInTheHostsPhotoFolder) {
  // The folder name joins the run's random seed and the fixture's address, so separate runs and
  // tests do not share a folder.
  const auto folder = std::filesystem::temp_directory_path() /
                      ("tivaro-receipt-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                       std::to_string(reinterpret_cast<std::uintptr_t>(this)));
  // The folder is emptied first, so photo-1.png can only come from this test's save.
  std::filesystem::remove_all(folder);
  // The host's photo album is a folder of its own.
  platform::ViewHost::Options options;
  options.services.photoAlbum = std::make_shared<platform::FolderPhotoAlbumSaver>(folder);
  // The host is replaced before openReceipt launches the module, so the module renders into a host
  // whose photo album is this folder; the view environment has to be installed on the new host.
  module.host = std::make_shared<platform::ViewHost>(platform::mainScheduler(), std::move(options));
  installModuleViewEnvironment(*module.host);
  // At a 390 by 844 screen the image is expected to be 390 wide and taller than 844, that is,
  // longer than one screen.
  ScopedMainScreenSize screen(platform::Size{390, 844});

  openReceipt("trf-5004");
  auto& host = *module.host;
  ASSERT_TRUE(host.tap(byId("receiptDownloadButton")));
  ASSERT_TRUE(module.runUntil([&] { return host.exists(byText(localizedString("tvk_saved_to_photos"))); }))
      << host.dump();

  // The first photo saved to an empty folder album is expected to be named photo-1.png.
  const auto path = folder / "photo-1.png";
  ASSERT_TRUE(std::filesystem::exists(path));
  std::ifstream in(path, std::ios::binary);
  const std::vector<std::uint8_t> png((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const auto image = platform::RasterImage::decodePng(png);
  ASSERT_TRUE(image.has_value());
  EXPECT_EQ(image->width, 390);
  EXPECT_GT(image->height, 844);
  // The receipt is back on screen before the folder goes, so TearDown finds the Done button and
  // can close the module.
  ASSERT_TRUE(module.runUntil([&] { return host.exists(byId("receiptDoneButton")); }));
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace tivaro
