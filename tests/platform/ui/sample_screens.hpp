/*
 * SampleViewModel holds all the state the screens share: HomeScreen passes each of its published
 * values to watch, reads them to build its body, and its buttons write them back. Continue counts
 * the tap and appends details to the path, Help and Delete raise the flags that drive the sheet
 * and the alert. The navigation stack turns each step on the path into a screen: details becomes a
 * new DetailScreen holding the same view model, whose buttons push settings or pop the last step.
 * The counters and nameChanges record events for the tests to check.
 */
#pragma once
// A small sample of the module's screen pattern for the view-layer tests: a view model of
// Published values, a root screen with a navigation stack bound to a published path, a pushed
// detail screen with its own back item, a sheet, a cover and an alert bound to flags.
#include <memory>
#include <string>
#include <vector>

#include "platform/async/published.hpp"
#include "platform/ui/navigation_path.hpp"
#include "platform/ui/view.hpp"

namespace tivaro::platform::sample {

enum class Role { background, text, textSecondary, primary, danger };
// Indexes names by the enumerator's underlying value, so the array must list roles in declaration
// order; for example, Role::primary is 3 and yields "primary".
inline const char* colorRoleName(Role r) {
  static const char* names[] = {"background", "text", "textSecondary", "primary", "danger"};
  return names[static_cast<int>(r)];
}

enum class Step { details, settings };
// Any step other than details yields "settings".
inline std::string to_string(Step s) { return s == Step::details ? "details" : "settings"; }

inline const TextStyle titleStyle{"TitleScreenText", Font::named("SFProText-Bold", 28), -0.14, 8, false, Role::text};

struct Counts {
  int appear = 0;
  int disappear = 0;
};

class SampleViewModel {
 public:
  Published<std::string> name{std::string()};
  Published<NavigationPath> path;
  Published<bool> showHelp{false};
  Published<bool> showCover{false};
  Published<bool> showAlert{false};
  Published<bool> loading{false};

  Counts home;
  Counts details;
  int helpDismissed = 0;
  int deleted = 0;
  int continued = 0;
  // Each entry is the (from, to) pair the home screen's onChange handler passes for the name.
  std::vector<std::pair<std::string, std::string>> nameChanges;

  void continueTapped() {
    ++continued;
    push(Step::details);
  }
  // Copies the path, edits the copy and sets it back whole, so the change goes through the
  // published value's set rather than altering it in place.
  void push(Step step) {
    NavigationPath p = path.get();
    p.append(step);
    path.set(p);
  }
  void back() {
    NavigationPath p = path.get();
    p.removeLast();
    path.set(p);
  }
};

class DetailScreen final : public View {
 public:
  explicit DetailScreen(std::shared_ptr<SampleViewModel> vm) : vm_(std::move(vm)) { ++created; }
  // Counts constructions across all instances; the destination closure builds a new DetailScreen
  // each time it maps the details step.
  static inline int created = 0;

  Node body() override {
    // The standard back button is hidden and replaced by a leading toolbar item that calls back()
    // on the view model.
    return VStack({
               Text("Details").style(titleStyle),
               Button("Settings", [vm = vm_] { vm->push(Step::settings); }).accessibilityIdentifier("settingsButton"),
           })
        .navigationTitle("Details")
        .navigationBarBackButtonHidden()
        .toolbarItem(ToolbarPlacement::leading,
                     Button([vm = vm_] { vm->back(); }, SystemImage("chevron.left").foreground(Role::primary))
                         .accessibilityIdentifier("detailBack"))
        .onAppear([vm = vm_] { ++vm->details.appear; })
        .onDisappear([vm = vm_] { ++vm->details.disappear; });
  }

 private:
  std::shared_ptr<SampleViewModel> vm_;
};

class HomeScreen final : public View {
 public:
  explicit HomeScreen(std::shared_ptr<SampleViewModel> vm) : vm_(std::move(vm)) {
    // The view model outlives this screen through the shared pointer, so the watched values stay
    // valid while it exists.
    watch(vm_->name, vm_->path, vm_->showHelp, vm_->showCover, vm_->showAlert, vm_->loading);
  }

  Node body() override {
    auto vm = vm_;
    Node content =
        VStack({.alignment = HAlign::leading, .spacing = 16},
               {
                   Text("Hello").style(titleStyle).accessibilityIdentifier("title"),
                   TextField(bind(vm->name), "Your name").accessibilityIdentifier("nameField"),
                   Spacer(),
                   Button("Continue", [vm] { vm->continueTapped(); })
                       .disabled(vm->name.get().empty())
                       .accessibilityIdentifier("continueButton"),
                   Button("Help", [vm] { vm->showHelp.set(true); }).accessibilityIdentifier("helpButton"),
                   Button("Delete", [vm] { vm->showAlert.set(true); }).accessibilityIdentifier("deleteButton"),
               })
            .padding(Edge::horizontal, 24)
            .background(Role::background)
            .navigationTitle("Home")
            .onAppear([vm] { ++vm->home.appear; })
            .onDisappear([vm] { ++vm->home.disappear; })
            .onChange(vm->name.get(),
                      [vm](const std::string& from, const std::string& to) { vm->nameChanges.emplace_back(from, to); })
            .sheet(bind(vm->showHelp), [] { return Text("Help text").presentationDetents({Detent::medium()}); },
                   {.onDismiss = [vm] { ++vm->helpDismissed; }})
            .fullScreenCover(bind(vm->showCover), [] { return Text("Loading cover"); })
            .transaction({.disablesAnimations = true})
            .alert("Delete recipient?", bind(vm->showAlert),
                   {{"Delete", ButtonRole::destructive, [vm] { ++vm->deleted; }}, {"Cancel", ButtonRole::cancel, {}}},
                   "This cannot be undone.");
    return NavigationStack(bind(vm->path), std::move(content))
        .navigationDestination<Step>([vm](const Step& step) -> Node {
          if (step == Step::details) return std::make_shared<DetailScreen>(vm);
          // Every step other than details, which here means settings, gets a plain text with its
          // own title.
          return Text("Settings").navigationTitle("Settings");
        });
  }

 private:
  std::shared_ptr<SampleViewModel> vm_;
};

}  // namespace tivaro::platform::sample
