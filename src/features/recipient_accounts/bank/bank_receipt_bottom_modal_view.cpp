/*
 * Draws the bank search sheet from its model and registers it as the content of searchable
 * dropdowns. Both constructors give StateObject a factory rather than a ready model, so the model
 * is obtained once, when the view is first drawn, and kept across redraws. body watches the
 * model's three published values and rebuilds the rows, the spinner padding and the overlay from
 * them on each change.
 */
#include "features/recipient_accounts/bank/bank_receipt_bottom_modal_view.hpp"

#include <string>
#include <utility>
#include <vector>

#include "forms/fields/searchable_drop_down_view.hpp"
#include "ui/color_role.hpp"
#include "ui/font_registration.hpp"
#include "ui/loading_views.hpp"
#include "ui/record_rows.hpp"
#include "ui/search_bar_view.hpp"

namespace tivaro {

using namespace platform;

// The factory returns the captured model, so the view keeps whatever instance the caller made,
// with its pipeline already running.
BankReceiptBottomModalView::BankReceiptBottomModalView(std::shared_ptr<BankReceiptBottomModalModel> model)
    : model_(this, [model = std::move(model)] { return model; }) {}

BankReceiptBottomModalView::BankReceiptBottomModalView(std::optional<std::string> id, Country country,
                                                       Binding<std::optional<OptionsSet>> selected,
                                                       std::function<void()> onDismiss)
    : model_(this, [id = std::move(id), country = std::move(country), selected = std::move(selected),
                    onDismiss = std::move(onDismiss)] {
        // make runs only when StateObject calls this factory, so the first search's wait starts at
        // first draw, not when the view value is built.
        return BankReceiptBottomModalModel::make(id, country, selected, onDismiss);
      }) {}

void registerBankSearchSheet() {
  // The registered closure builds a new view for each dropdown it is asked for, passing the field
  // id on as the sheet's id.
  registerSearchSheetContent([](const std::string& fieldId, const Country& country,
                                Binding<std::optional<OptionsSet>> selected, std::function<void()> onDismiss) {
    return Embed<BankReceiptBottomModalView>(std::optional<std::string>(fieldId), country, std::move(selected),
                                             std::move(onDismiss));
  });
}

Node BankReceiptBottomModalView::body() {
  const auto& model = model_.get();
  // Watching filter makes each keystroke redraw the sheet, as do each new list and each change of
  // the loading flag.
  watch(model->filter, model->filtered, model->isLoading);
  const bool loading = model->isLoading.get();

  std::vector<Node> rows;
  // Rows follow the model's list order; each tap closure holds its own copy of the option and a
  // strong reference to the model.
  for (const auto& option : model->filtered.get()) {
    rows.push_back(HStack({.alignment = VAlign::center}, {rowView(option), Spacer()})
                       .font(moduleFont("SFProText-Regular", 16))
                       .foreground(ColorRole::text)
                       // Nearly transparent rather than clear, so the whole width takes the tap.
                       .background(ViewColor(Color::white()).opacity(0.0000001))
                       .padding(Edge::vertical, 5)
                       .onTapGesture([model, option] { model->select(option); })
                       .identity(option.id));
  }
  // Room under the rows for the spinner while a search runs.
  rows.push_back(Text(" ").padding(loading ? 24 : 0));

  // The hide-keyboard action is read from the environment while drawing, and the tap calls it only
  // when one was provided.
  auto hideKeyboard = environment().hideKeyboard;
  // The sheet's background ignores every safe-area edge, and the outer tap gesture covers taps
  // that land outside the rows.
  return VStack({.alignment = HAlign::center},
                {
                    SearchBarView(bind(model->filter), Binding<std::string>::constant(""),
                                  Binding<std::string>::constant(""), false),
                    ScrollView(VStack({.alignment = HAlign::center}, std::move(rows)), Axis::vertical, true)
                        .overlay(If(loading, LoadingStateView())),
                })
      .padding()
      .background(ColorRole::foreground, {.ignoresSafeAreaEdges = Edge::all})
      .onTapGesture([hideKeyboard] {
        if (hideKeyboard) hideKeyboard();
      });
}

}  // namespace tivaro
