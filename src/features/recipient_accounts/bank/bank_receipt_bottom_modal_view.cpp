#include "features/recipient_accounts/bank/bank_receipt_bottom_modal_view.hpp"

#include <string>
#include <utility>
#include <vector>

#include "ui/color_role.hpp"
#include "ui/font_registration.hpp"
#include "ui/loading_views.hpp"
#include "ui/record_rows.hpp"
#include "ui/search_bar_view.hpp"

namespace tivaro {

using namespace platform;

BankReceiptBottomModalView::BankReceiptBottomModalView(std::shared_ptr<BankReceiptBottomModalModel> model)
    : model_(std::move(model)) {
  watch(model_->filter, model_->filtered, model_->isLoading);
}

Node BankReceiptBottomModalView::body() {
  const bool loading = model_->isLoading.get();

  std::vector<Node> rows;
  for (const auto& option : model_->filtered.get()) {
    rows.push_back(HStack({.alignment = VAlign::center}, {rowView(option), Spacer()})
                       .font(moduleFont("SFProText-Regular", 16))
                       .foreground(ColorRole::text)
                       // Nearly transparent rather than clear, so the whole width takes the tap.
                       .background(ViewColor(Color::white()).opacity(0.0000001))
                       .padding(Edge::vertical, 5)
                       .onTapGesture([model = model_, option] { model->select(option); })
                       .identity(option.id));
  }
  // Room under the rows for the spinner while a search runs.
  rows.push_back(Text(" ").padding(loading ? 24 : 0));

  auto hideKeyboard = environment().hideKeyboard;
  return VStack({.alignment = HAlign::center},
                {
                    SearchBarView(bind(model_->filter), Binding<std::string>::constant(""),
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
