#include "sdk/placeholder_screens.hpp"

#include "flow/tivaro_router.hpp"
#include "flow/view_model.hpp"
#include "ui/back_button.hpp"
#include "ui/color_role.hpp"
#include "ui/text_styles.hpp"

namespace tivaro {

using namespace platform;

namespace {

Node valueRows(const std::string& name, const std::vector<PlaceholderValue>& values) {
  std::vector<Node> rows;
  rows.push_back(TitleScreenText(name).foreground(ColorRole::text).accessibilityIdentifier(name + ".step"));
  for (const auto& v : values) {
    rows.push_back(
        BodyText(v.key + ": " + v.value).foreground(ColorRole::text).accessibilityIdentifier(name + "." + v.key));
  }
  return VStack({.alignment = HAlign::leading, .spacing = 8}, std::move(rows));
}

}  // namespace

std::string StepPlaceholderView::value(const std::string& key) const {
  for (const auto& v : content_.values) {
    // When keys repeat, the first value with a matching key wins.
    if (v.key == key) return v.value;
  }
  return {};
}

Node StepPlaceholderView::body() {
  Node screen = VStack({valueRows(content_.name, content_.values), Spacer()})
                    .padding(Edge::horizontal, 24)
                    .frame({.maxWidth = infinity, .maxHeight = infinity, .alignment = Alignment::topLeading})
                    .background(ColorRole::background, {.ignoresSafeAreaEdges = Edge::all})
                    .accessibilityIdentifier(content_.name + "Placeholder");
  // Without an action, no onAppear modifier is added.
  if (content_.onAppear) screen = std::move(screen).onAppear(content_.onAppear);
  if (content_.router) {
    // The connection observer comes from a default ViewModelEnvironment resolved at each render
    // and is handed to the back button.
    const ConnectionObserver& connection = *ViewModelEnvironment{}.resolved().connection;
    // The system back item is hidden only when a router is present. The button pops that router,
    // and its third argument is a constant false binding.
    screen = std::move(screen).navigationBarBackButtonHidden().toolbarItem(
        ToolbarPlacement::leading,
        BackButton(
            connection, [router = content_.router] { router->pop(); }, Binding<bool>::constant(false)));
  }
  return screen;
}

}  // namespace tivaro
