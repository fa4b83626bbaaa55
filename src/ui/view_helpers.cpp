#include "ui/view_helpers.hpp"

#include <memory>
#include <optional>
#include <utility>

#include "platform/ui/view.hpp"

namespace tivaro {
namespace {

// Keeps the last reported height across renders, so only real height changes reach the action
// (the layout reports whole sizes, and a width change alone must not count).
class HeightChangeReader final : public platform::View {
 public:
  HeightChangeReader(platform::Node content, std::function<void(double)> perform)
      : content_(std::move(content)), perform_(std::move(perform)) {}

  platform::Node body() override {
    return content_.onSizeChange([last = last_.get(), perform = perform_](platform::Size size) {
      if (last->value == size.height) return;
      last->value = size.height;
      if (perform) perform(size.height);
    });
  }

 private:
  struct LastHeight {
    std::optional<double> value;
  };
  platform::Node content_;
  std::function<void(double)> perform_;
  platform::StateObject<LastHeight> last_{this, [] { return std::make_shared<LastHeight>(); }};
};

}  // namespace

platform::Node conditionallyHidden(platform::Node view, bool hidden, bool remove) {
  if (!hidden) return view;
  if (remove) return platform::EmptyView();
  return std::move(view).hidden();
}

platform::Node onHeightChange(platform::Node view, std::function<void(double height)> perform) {
  return platform::Embed<HeightChangeReader>(std::move(view), std::move(perform));
}

platform::Node readHeight(platform::Node view, platform::Binding<double> height) {
  return onHeightChange(std::move(view), [height = std::move(height)](double value) { height.set(value); });
}

}  // namespace tivaro
