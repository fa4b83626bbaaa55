#pragma once
// How the module looks: the colour scheme the host chose. Creating an appearance also registers
// the module's own fonts (a repeated registration only prints a notice).
#include <memory>
#include <nlohmann/json_fwd.hpp>

#include "tivaro/tivaro_color_scheme.hpp"
#include "tivaro/export.hpp"

namespace tivaro {

class TIVARO_API TivaroAppearance {
 public:
  // The default scheme.
  TivaroAppearance();
  // Shares the given scheme (it is not copied).
  explicit TivaroAppearance(std::shared_ptr<TivaroColorScheme> colors);
  TivaroAppearance(const TivaroAppearance&) = delete;
  TivaroAppearance& operator=(const TivaroAppearance&) = delete;

  // A scheme from a styles dictionary:
  //   {"colors": {"<role>": {"lightHex": "#RRGGBB", "darkHex": "#RRGGBB"}, ...}}
  // A role without both texts keeps its default pair; `buttonColor` then takes the default pair
  // of `primary`. Other keys are ignored; anything malformed falls back to defaults.
  static std::shared_ptr<TivaroAppearance> fromStyles(const nlohmann::json& styles);

  // Set at creation and never replaced; its roles stay settable.
  const std::shared_ptr<TivaroColorScheme>& colors() const { return colors_; }

 private:
  std::shared_ptr<TivaroColorScheme> colors_;
};

}  // namespace tivaro
