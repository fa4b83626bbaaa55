/*
 * Runs a text loop over the demo app. Each round prints the current screen as describeScreen sees
 * it, reads one command, acts on the view host, and lets app time pass before printing again.
 * describeScreen returns the numbered buttons, fields and alert buttons it printed, and the loop
 * keeps that Screen so a number typed next refers to the list just shown. pick turns a typed
 * number into a 1-based index, or 0.
 */
#include "interactive.hpp"

#include <set>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

namespace demo {
namespace {

using namespace tivaro::platform;

constexpr const char* kHelp =
    "commands:\n"
    "  N              tap button N\n"
    "  type N TEXT    type TEXT at the end of field N\n"
    "  clear N        empty field N\n"
    "  back           the navigation bar's back item\n"
    "  wait [S]       let S seconds pass (default 1) and show the screen again\n"
    "  dump           the whole screen as the view host sees it\n"
    "  shot [NAME]    save the screen as NAME.png\n"
    "  open / close   launch the module / ask it to close\n"
    "  help, quit\n"
    "  (an empty line shows the screen again)\n";

// What a person can act on now, in screen order.
struct Screen {
  std::vector<NodeHandle> buttons;
  std::vector<NodeHandle> fields;
  // These are the titles of the alert's buttons. The list is non-empty only when an alert is on
  // top, and then buttons and fields stay empty.
  std::vector<std::string> alertButtons;
};

Screen describeScreen(ViewHost& host, std::ostream& out) {
  Screen screen;
  out << "\n---------------------------------------------\n";
  const auto alert = host.topPresentation();
  // An alert on top hides the screen below it. Only its buttons are listed, so numbers then pick
  // alert buttons.
  if (alert && alert->kind == PresentationKind::alert) {
    out << "[alert] " << alert->title << "\n";
    if (alert->message) out << "  " << *alert->message << "\n";
    screen.alertButtons = alert->buttons;
    for (std::size_t i = 0; i < alert->buttons.size(); ++i) out << "  [" << i + 1 << "] " << alert->buttons[i] << "\n";
    return screen;
  }
  const auto title = host.topScreen().title;
  if (!title.empty()) out << "# " << title << "\n";
  for (auto& button : host.findAll(byKind(NodeKind::button))) {
    if (button.hittable()) screen.buttons.push_back(button);
  }
  // Texts are compared by value, so a free text that happens to equal any button's label is left
  // out as well.
  std::set<std::string> labels;  // a button's own texts are listed with the button
  for (auto& button : screen.buttons) {
    for (auto& text : button.findAll(byKind(NodeKind::text))) labels.insert(text.text());
  }
  for (auto& text : host.findAll(byKind(NodeKind::text))) {
    if (!text.hidden() && !text.text().empty() && !labels.contains(text.text())) out << "  " << text.text() << "\n";
  }
  if (host.exists(byKind(NodeKind::progress))) out << "  (loading)\n";
  // Fields are numbered by kind first (plain, secure, platform), then by their order within each
  // kind.
  for (const auto kind : {NodeKind::textField, NodeKind::secureField, NodeKind::platformTextField}) {
    for (auto& field : host.findAll(byKind(kind))) {
      if (field.hittable()) screen.fields.push_back(field);
    }
  }
  for (std::size_t i = 0; i < screen.fields.size(); ++i) {
    auto& field = screen.fields[i];
    // Secure fields show one asterisk per character, so their length is visible but not their
    // text.
    out << "  {" << i + 1 << "} " << (field.placeholder().empty() ? "field" : field.placeholder()) << ": \""
        << (field.kind() == NodeKind::secureField ? std::string(field.text().size(), '*') : field.text()) << "\"\n";
  }
  for (std::size_t i = 0; i < screen.buttons.size(); ++i) {
    auto& button = screen.buttons[i];
    auto label = button.text();
    // A button without text shows its accessibility id, or "(icon)" when it has none.
    if (label.empty()) label = button.accessibilityId().value_or("(icon)");
    out << "  [" << i + 1 << "] " << label << (button.disabled() ? " (disabled)" : "") << "\n";
  }
  return screen;
}

// The 1-based number in `word` within `count`, or 0.
std::size_t pick(const std::string& word, std::size_t count) {
  try {
    std::size_t used = 0;
    const auto n = std::stoul(word, &used);
    // The whole word must be the number. For example, "2x" parses 2 but leaves a character, so it
    // gives 0; "0", or "5" with 4 items, also gives 0.
    return used == word.size() && n >= 1 && n <= count ? n : 0;
  } catch (const std::exception&) {
    return 0;
  }
}

}  // namespace

void runInteractive(DemoApp& app, std::istream& in, std::ostream& out, const std::filesystem::path& pictureDirectory) {
  app.start();
  out << kHelp;
  // A short run lets the module's first screen appear before it is described.
  app.runFor(0.2);
  auto screen = describeScreen(app.host(), out);
  std::string line;
  // The comma operator prints the prompt before each read, and the loop ends when getline fails at
  // the end of input.
  while (out << "> " << std::flush, std::getline(in, line)) {
    std::istringstream words(line);
    std::string command;
    words >> command;
    bool acted = true;
    if (command.empty()) {
      acted = false;
    } else if (command == "quit" || command == "exit") {
      break;
    } else if (command == "help") {
      out << kHelp;
      continue;
    } else if (const auto n = pick(command, screen.buttons.size() + screen.alertButtons.size()); n > 0) {
      const bool tapped = screen.alertButtons.empty() ? screen.buttons[n - 1].tap()
                                                      : app.host().tapAlertButton(screen.alertButtons[n - 1]);
      if (!tapped) out << "(the tap had no effect)\n";
    } else if (command == "type" || command == "clear") {
      std::string number;
      words >> number;
      const auto n = pick(number, screen.fields.size());
      if (n == 0) {
        out << "no field " << number << "\n";
        continue;
      }
      auto& field = screen.fields[n - 1];
      field.focus();
      if (command == "clear") {
        // After focus places the caret in the field, this deletes backward as many characters as
        // the field holds.
        field.deleteBackward(field.text().size());
      } else {
        std::string text;
        // The rest of the line after leading spaces is the text, so the text may contain spaces.
        std::getline(words >> std::ws, text);
        if (!field.type(text)) out << "(the field refused the text)\n";
      }
    } else if (command == "back") {
      if (!app.host().goBack()) out << "(no back item here)\n";
    } else if (command == "wait") {
      double seconds = 1;
      words >> seconds;
      app.runFor(seconds);
      acted = false;
    } else if (command == "dump") {
      out << app.host().dump();
      continue;
    } else if (command == "shot") {
      std::string name = "screen";
      words >> name;
      std::error_code error;
      // Errors are stored in error instead of being thrown; a failed save then shows up in
      // saveSnapshot's result.
      std::filesystem::create_directories(pictureDirectory, error);
      const auto path = pictureDirectory / (name + ".png");
      out << (app.host().saveSnapshot(path, 2) ? "saved " + path.string() : "nothing to save") << "\n";
      continue;
    } else if (command == "open") {
      app.launchModule();
    } else if (command == "close") {
      app.closeModule();
    } else {
      out << "unknown command \"" << command << "\" (help lists them)\n";
      continue;
    }
    // Let the screen settle: the tap's work, and quick answers from the platform.
    if (acted) app.runFor(0.5);
    app.runFor(0.05);
    screen = describeScreen(app.host(), out);
  }
}

}  // namespace demo
