/*
 * Turns an optional country code into a flag image name and draws it. FlagImage settles the name
 * once, when it is built: the code must be on the fixed list and, if a registry is passed, present
 * in that registry; otherwise the name stays the fallback. FlagView checks the name a second time
 * when the view is built, against the image registry it reads from the environment. So a FlagImage
 * made without a registry is still checked against the module's images where it is drawn.
 */
#include "ui/flag_view.hpp"

#include <algorithm>
#include <utility>

#include "platform/ui/platform_services.hpp"
#include "platform/ui/view.hpp"

namespace tivaro {

// A function-local static, so the array is built on the first call and every caller gets a
// reference to that same array. The lookup below is a linear search, so it does not rely on the
// sorted order.
const std::array<std::string_view, 252>& flagCodes() {
  static const std::array<std::string_view, 252> codes{
      "ABW", "AFG", "AGO", "AIA", "ALA", "ALB", "AND", "ARE", "ARG", "ARM", "ASM", "ATA", "ATF", "ATG",
      "AUS", "AUT", "AZE", "BDI", "BEL", "BEN", "BES", "BFA", "BGD", "BGR", "BHR", "BHS", "BIH", "BLM",
      "BLR", "BLZ", "BMU", "BOL", "BRA", "BRB", "BRN", "BTN", "BVT", "BWA", "CAF", "CAN", "CCK", "CHE",
      "CHL", "CHN", "CIV", "CMR", "COD", "COG", "COK", "COL", "COM", "CPV", "CRI", "CUB", "CUW", "CXR",
      "CYM", "CYP", "CZE", "DEU", "DJI", "DMA", "DNK", "DOM", "DZA", "ECU", "EGY", "ERI", "ESH", "ESP",
      "EST", "ETH", "EUR", "FIN", "FJI", "FLK", "FRA", "FRO", "FSM", "GAB", "GBR", "GEO", "GGY", "GHA",
      "GIB", "GIN", "GLP", "GMB", "GNB", "GNQ", "GRC", "GRD", "GRL", "GTM", "GUF", "GUM", "GUY", "HKG",
      "HMD", "HND", "HRV", "HTI", "HUN", "IDN", "IMN", "IND", "IOT", "IRL", "IRN", "IRQ", "ISL", "ISR",
      "ITA", "JAM", "JEY", "JOR", "JPN", "KAZ", "KEN", "KGZ", "KHM", "KIR", "KNA", "KOR", "KWT", "LAO",
      "LBN", "LBR", "LBY", "LCA", "LIE", "LKA", "LSO", "LTU", "LUX", "LVA", "MAC", "MAF", "MAR", "MCO",
      "MDA", "MDG", "MDV", "MEX", "MHL", "MKD", "MLI", "MLT", "MMR", "MNE", "MNG", "MNP", "MOZ", "MRT",
      "MSR", "MTQ", "MUS", "MWI", "MYS", "MYT", "NAM", "NCL", "NER", "NFK", "NGA", "NIC", "NIU", "NLD",
      "NOR", "NPL", "NRU", "NZL", "OMN", "PAK", "PAN", "PCN", "PER", "PHL", "PLW", "PNG", "POL", "PRI",
      "PRK", "PRT", "PRY", "PSE", "PYF", "QAT", "REU", "ROU", "RUS", "RWA", "SAU", "SDN", "SEN", "SGP",
      "SGS", "SHN", "SJM", "SLB", "SLE", "SLV", "SMR", "SOM", "SPM", "SRB", "SSD", "STP", "SUR", "SVK",
      "SVN", "SWE", "SWZ", "SXM", "SYC", "SYR", "TCA", "TCD", "TGO", "THA", "TJK", "TKL", "TKM", "TLS",
      "TON", "TTO", "TUN", "TUR", "TUV", "TWN", "TZA", "UAE", "UGA", "UKR", "UMI", "URY", "USA", "UZB",
      "VAT", "VCT", "VEN", "VGB", "VIR", "VNM", "VUT", "WLF", "WSM", "XKX", "YEM", "ZAF", "ZMB", "ZWE",  };
  return codes;
}

// `image` starts as the fallback, so every early return leaves a drawable name. For example, "mex"
// fails the exact comparison and stays "fallback", while "MEX" with a null registry becomes "MEX".
FlagImage::FlagImage(const std::optional<std::string>& countryCode, const platform::ImageRegistry* images)
    : image(fallbackFlagImageName) {
  if (!countryCode) return;
  // A short fixed list: searched linearly each time a flag is built.
  const auto& codes = flagCodes();
  if (std::find(codes.begin(), codes.end(), *countryCode) == codes.end()) return;
  // A null registry skips this check, so list membership alone is enough.
  if (images && !images->hasImage(*countryCode)) return;
  image = *countryCode;
}

std::string FlagImage::resolved(const platform::ImageRegistry* images) const {
  // With a null registry the stored name is returned unchanged.
  if (images && !images->hasImage(image)) return std::string(fallbackFlagImageName);
  return image;
}

platform::Node FlagView(FlagImage flagImage, double height, double width) {
  using namespace platform;
  // The reader runs each time the view is built against an environment; an environment without
  // services gives a null registry, and then the name is not checked again.
  return EnvironmentReader([flagImage = std::move(flagImage), height, width](const Environment& environment) {
    const ImageRegistry* images = environment.services ? environment.services->images.get() : nullptr;
    return Image(flagImage.resolved(images))
        .resizable()
        .scaledToFill()
        .frame({.width = width, .height = height, .alignment = Alignment::leading})
        .clip(ShapeSpec::roundedRectangle(2, true))
        .clip(ShapeSpec::rectangle());
  });
}

}  // namespace tivaro
