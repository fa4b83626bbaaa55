#pragma once
// The walk as a page to look at: "index.html" beside the screens, every journey a row of its
// screens in walk order (each picture opening the full PNG, its screen's name under it) under the
// journey's title and look (appearance, language, date format). Plain HTML and CSS with relative
// links only, so it opens from the file system without a script or the network.
#include <filesystem>
#include <string>
#include <vector>

#include "walk.hpp"

namespace demo {

inline constexpr const char* kWalkPageName = "index.html";

// Writes the page of `screens` (their pictures in `directory`) to `directory`/index.html; the
// empty text when written, else why not.
std::string writeWalkPage(const std::filesystem::path& directory, const std::vector<VisitedScreen>& screens);

}  // namespace demo
