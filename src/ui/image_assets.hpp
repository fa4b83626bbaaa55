#pragma once
// The module's named images. An asset is a name among the module's own resources; a view shows
// it with `images::spinner.image()` (the view layer's Image node, drawn by the renderer). An image
// that would not read on the module's dark grounds names a variant for the dark appearance.
#include <array>
#include <string_view>

#include "platform/ui/node.hpp"

namespace tivaro {

struct ImageAsset {
  std::string_view name;
  std::string_view darkName = {};  // empty: the same image in both appearances

  // The image as a view: the dark variant while the module draws in the dark appearance, which
  // it takes as its colours do (the device's interface style), so the image and the ground those
  // colours paint under it always belong to the same appearance.
  platform::Node image() const;
};

namespace images {
inline constexpr ImageAsset mobileWallet{"MOBILE_WALLET"};
inline constexpr ImageAsset pushToCard{"PUSH_TO_CARD"};
inline constexpr ImageAsset bankAccount{"bank-account"};
inline constexpr ImageAsset cancel{"cancel"};
inline constexpr ImageAsset danger{"danger"};
inline constexpr ImageAsset maestroLogo{"maestro_logo"};
inline constexpr ImageAsset master{"master"};
inline constexpr ImageAsset pending{"pending"};
inline constexpr ImageAsset reference{"reference"};
inline constexpr ImageAsset refund{"refund"};
inline constexpr ImageAsset spinner{"spinner"};
inline constexpr ImageAsset visaLogo{"visa_logo", "visa_logo_dark"};  // dark blue ink: white in dark

// The twelve constants in declaration order.
inline constexpr std::array<ImageAsset, 12> all{mobileWallet, pushToCard, bankAccount, cancel, danger, maestroLogo,
                                                master,       pending,    reference,   refund, spinner, visaLogo};
}  // namespace images

}  // namespace tivaro
