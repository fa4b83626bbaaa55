/*
 * Builds the walk's HTML page from the gathered screens. writeWalkPage walks `screens` in order
 * and calls writeJourney once for each run of neighbouring screens that share a journey number;
 * each call returns where the next run starts, so the loop advances without a separate index. The
 * sections collect in a string stream and are written after the head, the style and a summary with
 * the counts. The page's name is recorded with recordWalkFile before the file is opened, and the
 * empty string means the page was written.
 */
#include "walk_page.hpp"

#include <cstddef>
#include <fstream>
#include <sstream>

#include "platform/text/text.hpp"
#include "walk_steps.hpp"

namespace demo {
namespace {

using tivaro::platform::markupEscaped;

constexpr const char* kPageStyle = R"(
  :root { color-scheme: light; }
  body { margin: 0; padding: 24px 32px; background: #f4f6fa; color: #182138;
         font: 15px/1.45 system-ui, -apple-system, "Segoe UI", sans-serif; }
  h1 { font-size: 24px; margin: 0 0 4px; }
  .summary { margin: 0 0 28px; color: #4a5568; }
  section { margin: 0 0 36px; }
  h2 { font-size: 18px; margin: 0 0 6px; }
  .look { margin: 0 0 12px; padding: 0; list-style: none; display: flex; gap: 8px; font-size: 13px; }
  .look li { padding: 2px 10px; border-radius: 12px; background: #e2e8f0; }
  .look li.dark { background: #1f2533; color: #e8ecf4; }
  .screens { display: flex; gap: 14px; overflow-x: auto; padding: 0 0 10px; margin: 0; }
  figure { flex: none; width: 140px; margin: 0; }
  figure img { display: block; width: 140px; height: auto; border-radius: 12px; border: 1px solid #cbd2dc;
               background: #ffffff; }
  figure a:hover img, figure a:focus img { outline: 3px solid #155e75; outline-offset: 2px; }
  figcaption { margin-top: 6px; font-size: 12px; text-align: center; overflow-wrap: anywhere; }
  figcaption .number { display: block; color: #718096; }
)";

// Matches on prefix only, so "es-MX" gives "Spanish (es-MX)" and any other code is shown as it is.
std::string languageName(const std::string& code) {
  if (code.starts_with("en")) return "English (" + code + ")";
  if (code.starts_with("es")) return "Spanish (" + code + ")";
  return code;
}

// A journey's section: its title, its look and its screens from `screens[first]` on while they are
// the same journey's; returns where the next journey's screens start.
std::size_t writeJourney(std::ostream& page, const std::vector<Journey>& all, const std::vector<VisitedScreen>& screens,
                         std::size_t first) {
  // The section's journey is the one of its first screen, and the section ends where that number
  // changes.
  const int number = screens[first].journey;
  const Journey* journey = findJourney(all, number);
  // A number that matches no journey still gets its section, with the default look and no title.
  const DemoLook look = journey != nullptr ? journey->look : DemoLook{};
  page << "<section id=\"journey-" << number << "\">\n<h2>Journey " << number;
  if (journey != nullptr) page << ": " << markupEscaped(journey->title);
  page << "</h2>\n<ul class=\"look\"><li" << (look.dark ? " class=\"dark\">Dark" : ">Light") << " appearance</li><li>"
       << markupEscaped(languageName(look.language)) << "</li><li>Dates " << markupEscaped(look.dateFormat)
       << "</li></ul>\n"
       << "<div class=\"screens\">\n";
  std::size_t i = first;
  // Stops at the first screen of another journey or at the end: for journeys 1, 1, 2 the first
  // call returns 2 and the second returns 3.
  for (; i < screens.size() && screens[i].journey == number; ++i) {
    // Only the file name goes into the links, so the pictures must sit in the same directory as
    // the page.
    const auto file = markupEscaped(screens[i].png.filename().string());
    const auto name = markupEscaped(screens[i].name);
    // The number shown is `i + 1`, the screen's position in the whole walk, not its position
    // within the journey.
    page << "<figure><a href=\"" << file << "\"><img src=\"" << file << "\" alt=\"" << name
         << "\" loading=\"lazy\"></a><figcaption><span class=\"number\">" << i + 1 << "</span>" << name
         << "</figcaption></figure>\n";
  }
  page << "</div>\n</section>\n";
  return i;
}

}  // namespace

std::string writeWalkPage(const std::filesystem::path& directory, const std::vector<VisitedScreen>& screens) {
  const auto all = journeys();
  std::size_t journeyCount = 0;
  std::ostringstream sections;
  // Each call consumes at least the screen at `i`, so the loop always ends; one count per call,
  // and empty `screens` give "0 journeys".
  for (std::size_t i = 0; i < screens.size(); ++journeyCount) i = writeJourney(sections, all, screens, i);

  const auto path = directory / kWalkPageName;
  // If the name cannot be recorded, nothing is written.
  if (!recordWalkFile(directory, kWalkPageName)) return "cannot record " + path.string() + " in " + kWalkRecordName;
  std::ofstream page(path, std::ios::trunc);
  page << "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
       << "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
       << "<title>TivaroSDK demo walk</title>\n<style>" << kPageStyle << "</style>\n</head>\n<body>\n"
       << "<h1>TivaroSDK demo walk</h1>\n<p class=\"summary\">" << screens.size() << " screens in " << journeyCount
       << (journeyCount == 1 ? " journey" : " journeys")
       << ", in walk order, each journey from the host's home screen. Select a screen to open its full picture; "
          "its text dump is the .txt file of the same name.</p>\n"
       << sections.str() << "</body>\n</html>\n";
  page.close();
  // Closing flushes the stream first, so a failed open, write or flush all show up in this one
  // check.
  if (!page) return "cannot write " + path.string();
  return {};
}

}  // namespace demo
