#pragma once
// The title inside the kit's primary and secondary buttons, as a small view of its own. It
// watches the connection observer, so the screen renders again (and the buttons enable or disable
// themselves) when connectivity changes. For the primary button it also keeps the last accepted
// tap, which belongs to the button's place in the tree: a button that leaves the tree and comes
// back starts afresh, and two buttons on one screen keep separate times.
#include <memory>
#include <optional>
#include <string>

#include "platform/async/clock.hpp"
#include "platform/async/scheduler.hpp"
#include "platform/ui/view.hpp"

namespace tivaro {

class ConnectionObserver;

namespace detail {

struct TapMemory {
  std::optional<platform::TimePoint> lastTap;
  platform::Scheduler* scheduler = nullptr;  // the view environment's, set at each render
};

// Shared by a button's tap action and its title: the title fills in the memory of its place in
// the tree when it renders (before any tap can reach the button).
struct TapMemorySlot {
  std::shared_ptr<TapMemory> memory;
};

class ButtonTitle final : public platform::View {
 public:
  ButtonTitle(const ConnectionObserver& connection, std::string title, std::shared_ptr<TapMemorySlot> slot = nullptr);
  platform::Node body() override;

 private:
  std::string title_;
  std::shared_ptr<TapMemorySlot> slot_;
  platform::StateObject<TapMemory> memory_{this, [] { return std::make_shared<TapMemory>(); }};
};

}  // namespace detail
}  // namespace tivaro
