/*
 * Implements the recipient list's search, ordering and sectioning rules and the view model's
 * setters. The presenter drives the setters through RecipientListViewState.
 * setOriginalRecipientList keeps a running search applied to a newly loaded list. groupRecipients
 * turns whatever recipientList holds into the sections the screen shows. The event getters read
 * the mode at each call, so one view model reports the plain list's or the who-are-you-sending-to
 * list's events as isWhoAreYouSendingTo changes.
 */
#include "features/recipients/recipient_list_view_model.hpp"

#include <algorithm>
#include <utility>

#include "platform/text/regex.hpp"
#include "platform/text/text.hpp"

namespace tivaro {

using UserAction::Recipient::ChooseRecipient;
using UserAction::Recipient::RecipientList;

namespace {

// White space at the end of a query; compiled once.
const platform::Regex& trailingWhitespace() {
  // The function-local static compiles the pattern on the first search only, and every later call
  // reuses it.
  static const platform::Regex regex = *platform::Regex::compile("\\s+$");
  return regex;
}

}  // namespace

std::vector<RecipientData> recipientsMatching(const std::vector<RecipientData>& list, const std::string& text) {
  // The untouched list for the empty text, so clearing the field shows everyone in load order.
  if (text.empty()) return list;
  // The query is matched literally: it is never compiled as a pattern.
  const std::string query = trailingWhitespace().replaceAll(platform::lowercased(text), "");
  // Text made only of white space trims to nothing and matches no one, unlike the empty text: "  "
  // gives an empty result.
  if (query.empty()) return {};
  auto contains = [&](const std::string& name) { return platform::lowercased(name).find(query) != std::string::npos; };
  std::vector<RecipientData> matches;
  for (const auto& recipient : list) {
    // The joined form lets a query span both names: first "Ann" and last "Lee" give "ann lee",
    // which "n l" matches though neither name alone does. An absent name joins as empty, as in "
    // lee".
    if ((recipient.firstName && contains(*recipient.firstName)) || (recipient.lastName && contains(*recipient.lastName)) ||
        contains(recipient.firstName.value_or("") + " " + recipient.lastName.value_or(""))) {
      matches.push_back(recipient);
    }
  }
  return matches;
}

void sortByFirstName(std::vector<RecipientData>& recipients) {
  std::stable_sort(recipients.begin(), recipients.end(), [](const RecipientData& a, const RecipientData& b) {
    return platform::compareCodePoints(a.firstName.value_or(""), b.firstName.value_or("")) < 0;
  });
}

std::string sectionKey(const RecipientData& recipient) {
  if (!recipient.firstName || recipient.firstName->empty()) return "#";
  const std::string initial = platform::uppercased(platform::firstCharacter(*recipient.firstName));
  // An initial that upper-cases to nothing falls back to "#", like an empty name.
  if (initial.empty()) return "#";
  return platform::normalizedNFC(platform::firstCharacter(initial));
}

RecipientListViewModel::RecipientListViewModel(ViewModelEnvironment environment) : ViewModel(environment) {}

const UserActionProtocol& RecipientListViewModel::backTappedEvent() const {
  // The mode is read at each call, so the event follows the current value of isWhoAreYouSendingTo.
  if (isWhoAreYouSendingTo.get()) return ChooseRecipient::backTapped;
  return RecipientList::backTapped;
}

const UserActionProtocol& RecipientListViewModel::viewedEvent() const {
  if (isWhoAreYouSendingTo.get()) return ChooseRecipient::viewed;
  return RecipientList::viewed;
}

const UserActionProtocol& RecipientListViewModel::profileTappedEvent() const {
  if (isWhoAreYouSendingTo.get()) return ChooseRecipient::profileTapped;
  return RecipientList::profileTapped;
}

void RecipientListViewModel::setRecipientList(std::optional<std::vector<RecipientData>> list) {
  recipientList = std::move(list);
}

void RecipientListViewModel::setOriginalRecipientList(std::vector<RecipientData> list) {
  originalRecipientList = std::move(list);
  // Filters the list just stored. With no search running, recipientList is left as it is.
  if (!searchText.empty()) recipientList = recipientsMatching(originalRecipientList.get(), searchText);
}

void RecipientListViewModel::setError(std::optional<APIFailure> failure) { error = std::move(failure); }

void RecipientListViewModel::setIsLoading(bool loading) { isLoading = loading; }

void RecipientListViewModel::groupRecipients() {
  RecipientSections sections;
  // With no list yet (nullopt) the sections come out empty, and the map keeps the keys ordered.
  if (const auto& list = recipientList.get()) {
    for (const auto& recipient : *list) sections[sectionKey(recipient)].push_back(recipient);
  }
  // Built in a local map and moved in with one assignment, so the published sections change once
  // per grouping rather than once per recipient.
  groupedRecipients = std::move(sections);
}

void RecipientListViewModel::setIsWhoAreYouSendingTo(bool value) { isWhoAreYouSendingTo = value; }

void RecipientListViewModel::setNextStep(StateStep step) { nextStep = std::move(step); }

}  // namespace tivaro
