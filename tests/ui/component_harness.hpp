#pragma once
// A screen that builds its content anew at every render, as a real screen's body does, so a
// component placed in it reads bindings and connectivity afresh each time.
#include <functional>
#include <utility>

#include "platform/ui/view.hpp"

namespace tivaro::testing {

class ComponentHarness final : public platform::View {
 public:
  // Renders again when any of `sources` (the screen's published values) change.
  template <class... Sources>
  explicit ComponentHarness(std::function<platform::Node()> build, Sources&... sources) : build_(std::move(build)) {
    watch(sources...);
  }
  platform::Node body() override { return build_(); }

 private:
  std::function<platform::Node()> build_;
};

}  // namespace tivaro::testing
