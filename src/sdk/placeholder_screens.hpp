#pragma once
// Stand-ins for the screens of the flow until each one is built: the factory and the root
// container build them where the real screen will go, with exactly the values the real screen
// gets, so the navigation and its wiring work and can be checked today. A screen's issue replaces
// the stand-in with the screen; the wiring that chose the values stays.
//
// What a stand-in shows: its name (a step's case name, or the screen's role) with the
// identifier "<name>Placeholder" on the whole screen, and one text "<key>: <value>" per value,
// identified "<name>.<key>".
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/ui/view.hpp"

namespace tivaro {

class AnyValue;
class Analytics;
class TivaroRouter;

struct PlaceholderValue {
  std::string key;
  std::string value;
  friend bool operator==(const PlaceholderValue&, const PlaceholderValue&) = default;
};

class StepPlaceholderView final : public platform::View {
 public:
  struct Content {
    std::string name{};
    std::vector<PlaceholderValue> values{};
    // The router the screen navigates with; with one, the screen hides the system back item and
    // offers its own back button that pops the router (as every pushed screen does).
    std::shared_ptr<TivaroRouter> router{};
    // Runs each time the screen appears (the root screens record their step here).
    std::function<void()> onAppear{};
  };

  explicit StepPlaceholderView(Content content) : content_(std::move(content)) {}

  platform::Node body() override;

  const std::string& name() const { return content_.name; }
  const std::vector<PlaceholderValue>& values() const { return content_.values; }
  // The value of `key`, or the empty text.
  std::string value(const std::string& key) const;
  const std::shared_ptr<TivaroRouter>& router() const { return content_.router; }

 private:
  Content content_;
};

// The text a stand-in shows for a value that is not there.
inline constexpr const char* kAbsentValue = "absent";

}  // namespace tivaro
