#pragma once
// The scrolling option list inside a dropdown's bottom sheet: a search bar (from 11 options on)
// over one row per option. It neither draws a title nor closes its sheet: a tapped row is only
// reported, and the owner stores the choice and closes the sheet.
//
//   Embed<DropdownList<OptionsSet>>(bind(isInteractionDisabled_), field.id(), std::nullopt, options, options,
//                                   [](const OptionsSet& option) { ... })
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "model/filterable.hpp"
#include "model/options_set.hpp"
#include "platform/async/cancellable.hpp"
#include "platform/async/published.hpp"
#include "platform/text/text.hpp"
#include "platform/ui/view.hpp"
#include "ui/record_rows.hpp"

namespace tivaro {

template <class T>
concept DropdownOption = Filterable<T> && ListRowProvider<T>;

// What tells an option's row apart: its own identity, else its id.
template <class T>
std::string optionIdentity(const T& option) {
  if constexpr (requires { option.identity(); }) {
    return std::string(option.identity());
  } else {
    return option.id;
  }
}

// The search state of one list on screen. Searching starts at the first configure() and filters
// on every change of the text, at once.
template <DropdownOption T>
class DropdownViewModel final : public std::enable_shared_from_this<DropdownViewModel<T>> {
 public:
  platform::Published<std::string> filterValue{std::string()};
  platform::Published<std::vector<T>> originalList;
  platform::Published<std::vector<T>> filteredList;

  // Stores the lists and filters with the current text now and after every change of it.
  void configure(std::vector<T> original, std::vector<T> filtered) {
    originalList.set(std::move(original));
    filteredList.set(std::move(filtered));
    subscription_ = filterValue.sink([weak = this->weak_from_this()](const std::string& text) {
      if (auto self = weak.lock()) self->applyFilter(text);
    });
  }

  // All options for an empty text; otherwise those matching the lower-cased text (not folded),
  // in the caller's order.
  void applyFilter(const std::string& text) {
    if (text.empty()) {
      filteredList.set(originalList.get());
      return;
    }
    const std::string query = platform::lowercased(text);
    std::vector<T> matching;
    for (const auto& option : originalList.get()) {
      if (option.matches(query)) matching.push_back(option);
    }
    filteredList.set(std::move(matching));
  }

 private:
  platform::Cancellable subscription_;
};

namespace detail {
// The row looks for options of the server forms, by the id of the field listing them.
platform::Node optionRow(const OptionsSet& option, const std::string& itemsTypeId, std::function<void()> tap);
// Any other option's own row in the list's font and colour, taking taps over its whole area.
platform::Node plainOptionRow(platform::Node row, std::function<void()> tap);
// The list around the rows.
platform::Node dropdownListBody(bool showsSearchBar, platform::Binding<std::string> filterValue,
                                std::vector<platform::Node> rows, bool interactionDisabled,
                                std::function<void()> hideKeyboard);
}  // namespace detail

template <DropdownOption T>
class DropdownList final : public platform::View {
 public:
  // The list searches from this many options on.
  static constexpr std::size_t searchThreshold = 11;

  DropdownList(platform::Binding<bool> isInteractionDisabled, std::string itemsTypeId,
               std::optional<std::string> title, std::vector<T> originalList, std::vector<T> filteredList,
               std::function<void(const T&)> onItemSelected)
      : isInteractionDisabled_(std::move(isInteractionDisabled)),
        itemsTypeId_(std::move(itemsTypeId)),
        title_(std::move(title)),
        originalList_(std::move(originalList)),
        filteredList_(std::move(filteredList)),
        onItemSelected_(std::move(onItemSelected)) {}

  const std::optional<std::string>& title() const { return title_; }

  platform::Node body() override {
    const auto& model = viewModel_.get();
    watch(model->filterValue, model->originalList, model->filteredList);
    std::vector<platform::Node> rows;
    for (const auto& option : model->filteredList.get()) {
      rows.push_back(row(option).identity(optionIdentity(option)));
    }
    return tivaro::detail::dropdownListBody(model->originalList.get().size() >= searchThreshold,
                                    platform::bind(model->filterValue), std::move(rows),
                                    isInteractionDisabled_.get(), environment().hideKeyboard)
        .onAppear([model, original = originalList_, filtered = filteredList_] { model->configure(original, filtered); });
  }

 private:
  platform::Node row(const T& option) const {
    auto tap = [onItemSelected = onItemSelected_, option] {
      if (onItemSelected) onItemSelected(option);
    };
    if constexpr (std::is_same_v<T, OptionsSet>) {
      return tivaro::detail::optionRow(option, itemsTypeId_, std::move(tap));
    } else {
      return tivaro::detail::plainOptionRow(rowView(option), std::move(tap));
    }
  }

  platform::Binding<bool> isInteractionDisabled_;
  std::string itemsTypeId_;
  std::optional<std::string> title_;
  std::vector<T> originalList_;
  std::vector<T> filteredList_;
  std::function<void(const T&)> onItemSelected_;
  platform::StateObject<DropdownViewModel<T>> viewModel_{this,
                                                         [] { return std::make_shared<DropdownViewModel<T>>(); }};
};

}  // namespace tivaro
