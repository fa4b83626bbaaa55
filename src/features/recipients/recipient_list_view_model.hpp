#pragma once
// The published state of the recipient list and the rules it orders its recipients by. The
// presenter writes it through RecipientListViewState; the screen reads the published members and
// runs the search on them. Main thread only.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "flow/state_step.hpp"
#include "flow/view_model.hpp"
#include "model/recipient_data.hpp"
#include "platform/async/published.hpp"
#include "services/user_action_events.hpp"

namespace tivaro {

// What the presenter may change. Readers use the view model's published members.
class RecipientListViewState {
 public:
  virtual ~RecipientListViewState() = default;

  virtual void setRecipientList(std::optional<std::vector<RecipientData>> list) = 0;
  virtual void setOriginalRecipientList(std::vector<RecipientData> list) = 0;
  virtual void setError(std::optional<APIFailure> failure) = 0;
  virtual void setIsLoading(bool loading) = 0;
  // Rebuilds the sections from the current recipient list.
  virtual void groupRecipients() = 0;
  virtual void setIsWhoAreYouSendingTo(bool value) = 0;
  virtual void setNextStep(StateStep step) = 0;
};

// Sections: one per initial, keyed by one character.
using RecipientSections = std::map<std::string, std::vector<RecipientData>>;

// The recipients of `list`, in its order, that the search field's `text` matches: all of them for
// the empty text. The text is lower-cased and white space at its end dropped; a recipient matches
// when its lower-cased first name, last name or both joined by a blank contain it literally.
std::vector<RecipientData> recipientsMatching(const std::vector<RecipientData>& list, const std::string& text);

// Stable sort by first name (absent counts as empty), comparing the composed code points: case
// matters and diacritics are not folded ("Zoe" before "adam", "Émile" after "Zoe").
void sortByFirstName(std::vector<RecipientData>& recipients);

// The section a recipient is listed under: the first character of the first name, upper-cased
// with the root rules, then its first character again ("ß" gives "S"), composed so that
// equivalent spellings share a section; "#" for an absent or empty name.
std::string sectionKey(const RecipientData& recipient);

class RecipientListViewModel final : public ViewModel, public RecipientListViewState {
 public:
  explicit RecipientListViewModel(ViewModelEnvironment environment = {});

  // The recipients shown, after the search; none until the first list arrives.
  platform::Published<std::optional<std::vector<RecipientData>>> recipientList;
  // Every recipient of the last load, sorted.
  platform::Published<std::vector<RecipientData>> originalRecipientList;
  // What the search field holds; the screen writes it on every search. A list loaded again while
  // it is set is shown filtered by it, as the field still says.
  std::string searchText;
  platform::Published<bool> isLoading{true};
  platform::Published<bool> isWhoAreYouSendingTo{false};
  // The list is the root container's first screen.
  platform::Published<bool> isHomeScreen{false};
  platform::Published<RecipientSections> groupedRecipients;
  // The step the screen opens next; `undefined` while none is pending.
  platform::Published<StateStep> nextStep{StateStep::undefined()};

  // The event of the current mode: the plain list's, or the who-are-you-sending-to list's.
  const UserActionProtocol& backTappedEvent() const;
  const UserActionProtocol& viewedEvent() const;
  const UserActionProtocol& profileTappedEvent() const;

  void setRecipientList(std::optional<std::vector<RecipientData>> list) override;
  // Also filters `recipientList` by `searchText` again when that is set.
  void setOriginalRecipientList(std::vector<RecipientData> list) override;
  void setError(std::optional<APIFailure> failure) override;
  void setIsLoading(bool loading) override;
  // One section per key, recipients in list order; published with one assignment.
  void groupRecipients() override;
  void setIsWhoAreYouSendingTo(bool value) override;
  void setNextStep(StateStep step) override;
};

}  // namespace tivaro
