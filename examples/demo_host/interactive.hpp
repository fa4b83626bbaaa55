#pragma once
// The interactive terminal mode: shows the current screen as text with numbered buttons and
// fields, and lets a person tap, type, go back, and save pictures, one command per line.
#include <filesystem>
#include <istream>
#include <ostream>

#include "demo_app.hpp"

namespace demo {

// Runs until "quit" or the end of `in`. Pictures ("shot") go to `pictureDirectory`.
void runInteractive(DemoApp& app, std::istream& in, std::ostream& out, const std::filesystem::path& pictureDirectory);

}  // namespace demo
