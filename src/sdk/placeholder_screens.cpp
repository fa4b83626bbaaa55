#include "sdk/placeholder_screens.hpp"

#include "flow/tivaro_router.hpp"
#include "flow/view_model.hpp"
#include "ui/back_button.hpp"
#include "ui/color_role.hpp"
#include "ui/text_styles.hpp"

namespace tivaro {

using namespace platform;

namespace {

const char* termsSheetName(TermsSheet sheet) {
  switch (sheet) {
    case TermsSheet::privacy:
      return "privacy";
    case TermsSheet::terms:
      return "terms";
    case TermsSheet::bankPolicy:
      return "bankPolicy";
    case TermsSheet::none:
      break;
  }
  return "none";
}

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
  if (content_.onAppear) screen = std::move(screen).onAppear(content_.onAppear);
  if (content_.router) {
    const ConnectionObserver& connection = *ViewModelEnvironment{}.resolved().connection;
    screen = std::move(screen).navigationBarBackButtonHidden().toolbarItem(
        ToolbarPlacement::leading,
        BackButton(
            connection, [router = content_.router] { router->pop(); }, Binding<bool>::constant(false)));
  }
  return screen;
}

TermsAndConditionsBottomSheet::TermsAndConditionsBottomSheet(bool isChecked, TermsSheet showTermsSheet,
                                                             std::shared_ptr<Analytics> analytics,
                                                             std::function<void()> onClickAccept)
    : isChecked_(isChecked),
      showTermsSheet_(showTermsSheet),
      analytics_(std::move(analytics)),
      onClickAccept_(std::move(onClickAccept)) {}

Node TermsAndConditionsBottomSheet::body() {
  const std::string name = "termsAndConditions";
  return VStack({.spacing = 16},
                {
                    valueRows(name, {{"isChecked", isChecked_ ? "true" : "false"},
                                     {"showTermsSheet", termsSheetName(showTermsSheet_)}}),
                    Button(
                        [accept = onClickAccept_] {
                          if (accept) accept();
                        },
                        BodyImportantText("Accept").foreground(ColorRole::buttonColor))
                        .accessibilityIdentifier("termsAcceptButton"),
                })
      .padding(24)
      .frame({.maxWidth = infinity})
      .background(ColorRole::background)
      .accessibilityIdentifier(name + "Placeholder");
}

}  // namespace tivaro
