/*
 * Draws rows and the list frame for `DropdownList`. Server-form options take a row look chosen by
 * the field id. Any other type's row gets the same font, colour and full-area tap through
 * `plainOptionRow`. `dropdownListBody` wraps the finished rows with an optional search bar in a
 * scroll view.
 */
#include "forms/fields/dropdown_list.hpp"

#include "forms/fields/mobile_wallet_provider_logo_view.hpp"
#include "platform/ui/node.hpp"
#include "ui/color_role.hpp"
#include "ui/flag_view.hpp"
#include "ui/font_registration.hpp"
#include "ui/search_bar_view.hpp"

namespace tivaro::detail {

using namespace platform;

namespace {

Node rowLook(Node row) { return std::move(row).font(moduleFont("SFProText-Regular", 16)).foreground(ColorRole::text); }

// A nearly invisible fill: the whole row takes taps, gaps included.
Node tappableEverywhere(Node row, std::function<void()> tap) {
  // The vertical padding of 5 and the tap handler are applied after the fill, so each row's
  // spacing comes from here.
  return std::move(row)
      .background(ViewColor(Color::white()).opacity(0.0000001), {.ignoresSafeAreaEdges = Edge::all})
      .padding(Edge::vertical, 5)
      .onTapGesture(std::move(tap));
}

}  // namespace

Node plainOptionRow(Node row, std::function<void()> tap) { return tappableEverywhere(rowLook(std::move(row)), std::move(tap)); }

Node optionRow(const OptionsSet& option, const std::string& itemsTypeId, std::function<void()> tap) {
  // Country rows put the name at the leading edge and a 24 by 32 flag of the option's id at the
  // trailing edge.
  if (itemsTypeId == "ADDRESS_COUNTRY") {
    return tappableEverywhere(rowLook(HStack({.alignment = VAlign::center, .spacing = 16},
                                             {Text(option.name), Spacer(), FlagView(FlagImage(option.id), 24, 32)})),
                              std::move(tap));
  }
  if (itemsTypeId == "MOBILE_WALLET_PROVIDER") {
    // No background: only the name and the logo take taps.
    return HStack({.alignment = VAlign::center},
                  {rowLook(HStack({.alignment = VAlign::center},
                                  {Text(option.name), Spacer(),
                                   MobileWalletProviderLogoView(option).padding(Edge::trailing, 36)})
                               .frame({.height = 48}))
                       .onTapGesture(std::move(tap))})
        .padding(Edge::bottom, 16);
  }
  // Any other field id uses the option's own `rowView` with the shared look and tap area.
  return plainOptionRow(rowView(option), std::move(tap));
}

Node dropdownListBody(bool showsSearchBar, Binding<std::string> filterValue, std::vector<Node> rows,
                      bool interactionDisabled, std::function<void()> hideKeyboard) {
  // The 120-high spacer leaves blank room below the last row inside the scroll view.
  rows.push_back(Spacer().frame({.height = 120}));
  const auto noText = Binding<std::string>::constant(std::string());
  return VStack({VStack({
                            If(showsSearchBar,
                               [&] { return Node(SearchBarView(filterValue, noText, noText, false)).padding(Edge::bottom, 32); }),
                            ScrollView(VStack(std::move(rows))),
                        })
                     .onTapGesture([hideKeyboard = std::move(hideKeyboard)] {
                       // Tapping anywhere in the list calls the environment's keyboard-hiding
                       // action, if there is one. The `disabled` flag below covers the search bar
                       // and every row alike.
                       if (hideKeyboard) hideKeyboard();
                     })
                     .disabled(interactionDisabled)})
      .padding(16);
}

}  // namespace tivaro::detail
