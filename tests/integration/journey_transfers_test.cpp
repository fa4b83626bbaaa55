// The sender's transfers: the history, a completed transfer's status, details and receipt (saved
// to the photo album), the pending list, sharing a pending transfer and cancelling it, and the
// host opening its latest transfer straight in the module.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "journey_road.hpp"

namespace tivaro {
namespace {

using platform::byId;

class JourneyTransfers : public testing::JourneyRoad {
 protected:
  std::string status(const std::string& transferId) const {
    return fake.world->access([&](const sandbox::SeedData& data) {
      const auto* transfer = sandbox::findRecord(data.transfers, "transferId", transferId);
      return transfer == nullptr ? std::string() : transfer->value("status", "");
    });
  }
  std::size_t savedPhotos() const {
    std::size_t count = 0;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(photos, error)) {
      if (entry.path().extension() == ".png" && entry.file_size() > 0) ++count;
    }
    return count;
  }
};

TEST_F(JourneyTransfers, AReceiptIsSavedAndAPendingTransferIsCancelledOnThePlatform) {
  begin(6);
  // The completed transfer's receipt, saved as an image to the album.
  ASSERT_TRUE(walkTo("receipt"));
  EXPECT_NE(textsIn("receiptPage").find("TVR-"), std::string::npos) << screen();
  ASSERT_TRUE(demo::tap(app(), "receiptDownloadButton")) << screen();
  ASSERT_TRUE(waitFor([&] { return demo::showsText(app(), "Receipt saved to Photos"); })) << screen();
  EXPECT_EQ(savedPhotos(), 1u);

  // Sharing the pending transfer shows its reference.
  const auto reference = fake.world->access([](const sandbox::SeedData& data) {
    return sandbox::findRecord(data.transfers, "transferId", "trf-5006")->value("confirmationNumber", "");
  });
  ASSERT_TRUE(walkTo("share-sheet"));
  EXPECT_NE(textsIn("shareTransferDetailsContent").find(reference), std::string::npos) << screen();

  // Cancelling it reaches the platform once, with a reason, and the status shows it cancelled.
  EXPECT_NE(status("trf-5006"), "Canceled");
  ASSERT_TRUE(walkTo("cancelled-status"));
  const auto cancellations = received("POST", "/v1/transfers/trf-5006/cancel");
  ASSERT_EQ(cancellations.size(), 1u);
  EXPECT_FALSE(cancellations[0].value("cancellationReason", "").empty()) << cancellations[0].dump();
  EXPECT_EQ(status("trf-5006"), "Canceled");
  EXPECT_FALSE(demo::shows(app(), "cancelTransferButton")) << screen();
  EXPECT_NE(textsIn("referenceNumberText").find(reference), std::string::npos) << screen();

  // The host opens its latest transfer, the cancelled one, in the module.
  ASSERT_TRUE(walkTo("host-transfer-details"));
  EXPECT_FALSE(received("GET", "/v1/transfers/trf-5006").empty());
  ASSERT_TRUE(walkToEnd());
  EXPECT_EQ(received("POST", [](const std::string& path) { return path.ends_with("/cancel"); }).size(), 1u);
  EXPECT_TRUE(submissions().empty());
}

}  // namespace
}  // namespace tivaro
