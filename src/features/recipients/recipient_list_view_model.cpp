#include "features/recipients/recipient_list_view_model.hpp"

#include <algorithm>
#include <utility>

#include "platform/text/text.hpp"

namespace tivaro {

using UserAction::Recipient::ChooseRecipient;
using UserAction::Recipient::RecipientList;

void sortByFirstName(std::vector<RecipientData>& recipients) {
  std::stable_sort(recipients.begin(), recipients.end(), [](const RecipientData& a, const RecipientData& b) {
    return platform::compareCodePoints(a.firstName.value_or(""), b.firstName.value_or("")) < 0;
  });
}

std::string sectionKey(const RecipientData& recipient) {
  if (!recipient.firstName || recipient.firstName->empty()) return "#";
  const std::string initial = platform::uppercased(platform::firstCharacter(*recipient.firstName));
  if (initial.empty()) return "#";
  return platform::normalizedNFC(platform::firstCharacter(initial));
}

RecipientListViewModel::RecipientListViewModel(ViewModelEnvironment environment) : ViewModel(environment) {}

const UserActionProtocol& RecipientListViewModel::backTappedEvent() const {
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
}

void RecipientListViewModel::setError(std::optional<APIFailure> failure) { error = std::move(failure); }

void RecipientListViewModel::setIsLoading(bool loading) { isLoading = loading; }

void RecipientListViewModel::groupRecipients() {
  RecipientSections sections;
  if (const auto& list = recipientList.get()) {
    for (const auto& recipient : *list) sections[sectionKey(recipient)].push_back(recipient);
  }
  groupedRecipients = std::move(sections);
}

void RecipientListViewModel::setIsWhoAreYouSendingTo(bool value) { isWhoAreYouSendingTo = value; }

void RecipientListViewModel::setNextStep(StateStep step) { nextStep = std::move(step); }

}  // namespace tivaro
