#pragma once
// The recipient list screen: the sender's recipients in sections by initial, a search field, and
// the ways to open a recipient or ask for a new one. It shows in three guises:
// - the root screen (`isHomeScreen`): the root container supplies the back button and the title
//   look, and the navigation bar keeps the container's transparent look on appearance;
// - the recipients list (step recipientList(false));
// - the who-are-you-sending-to list (step recipientList(true)): its own title, a sentence that
//   asks for a new recipient, and always the bottom add button.
// A pushed list hides the platform's back item and offers its own, which clears the chosen
// recipient, account and funding card before going back. Outside the who-are-you-sending-to
// guise the bottom add button shows only while a flag client runs and "home-screen-v-2-sdk" is
// off, read at every redraw.
//
// Coming back to the list from a screen it opened loads the list again, so a recipient deleted or
// changed there shows as the platform now has it.
//
// Without an interactor every action still tracks its event and navigates; only the calls into
// the interactor are skipped. Main thread only.
//
//   auto view = std::make_shared<RecipientListView>(router, nullptr, false);
//   view->configure(/*isWhoAreYouSendingTo=*/true);  // links the scene and loads it
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "features/recipients/recipient_list_interactor.hpp"
#include "features/recipients/recipient_list_view_model.hpp"
#include "flow/inject.hpp"
#include "flow/tivaro_router.hpp"
#include "platform/ui/view.hpp"
#include "services/analytics.hpp"
#include "services/flag_manager.hpp"

namespace tivaro {

class RecipientListView final : public platform::View {
 public:
  // Makes the screen's view model (with `isHomeScreen`) and resolves Analytics and the flag
  // manager from the launch's container (fatal when missing).
  RecipientListView(std::shared_ptr<TivaroRouter> router, std::shared_ptr<RecipientListBusinessLogic> interactor,
                    bool isHomeScreen);

  // Links a new interactor in the given mode and its presenter to this screen's view model, then
  // loads: what the view factory and the root container do before the screen is first drawn.
  RecipientListView& configure(bool isWhoAreYouSendingTo);
  // Forgets the shown list, copies the interactor's mode into the view state and loads the
  // recipients (the last two only with an interactor). Run once, right after wiring.
  void loadData();

  platform::Node body() override;

  // The section keys in code-point order: "#" first, letters outside A to Z after "Z".
  std::vector<std::string> sectionKeys() const;
  // The recipients under `key` (none for an unknown key), stably sorted by first name.
  std::vector<RecipientData> recipients(const std::string& key) const;
  // The accounts' destination countries without repeats, in order of first appearance; an
  // absent code counts as one value.
  static std::vector<std::optional<std::string>> destinationCountryCodes(const RecipientData& recipient);
  // Filters the loaded list by `text` (`recipientsMatching`) and regroups it; the empty text shows
  // everyone. The text is kept in the view model, so a list loaded again stays filtered.
  void search(const std::string& text);
  // The bottom add button shows now.
  bool showsAddButton() const;

  const std::shared_ptr<RecipientListViewModel>& viewModel() const { return viewModel_; }
  const std::shared_ptr<RecipientListBusinessLogic>& interactor() const { return interactor_; }
  void setInteractor(std::shared_ptr<RecipientListBusinessLogic> interactor) { interactor_ = std::move(interactor); }
  const std::shared_ptr<TivaroRouter>& router() const { return router_; }

 private:
  platform::Node header();
  platform::Node addRecipientSentence();
  platform::Node listArea();
  platform::Node section(const std::string& key, const std::vector<std::shared_ptr<const RecipientData>>& recipients);
  platform::Node row(const std::shared_ptr<const RecipientData>& recipient);
  platform::Node flags(const RecipientData& recipient);

  void appeared();
  void disappeared();
  void rowTapped(const RecipientData& recipient);
  void headerAddTapped();
  void bottomAddTapped();
  void errorActionTapped();
  void backTapped();
  void nextStepChanged(const StateStep& step);

  // The sections in the order shown: keys in code-point order, each section's recipients sorted by
  // first name (shared with the rows' actions, which would otherwise copy a recipient per row),
  // and the section's node once a render made it. A row shows nothing but its recipient.
  struct Section {
    std::string key;
    std::vector<std::shared_ptr<const RecipientData>> recipients;
    mutable std::optional<platform::Node> node;
  };
  const std::vector<Section>& sections() const;

  std::shared_ptr<RecipientListViewModel> viewModel_;
  // `sections()` worked out once per grouping: a long list copied, sorted and made into rows on
  // every render cost a good part of it. Dropped whenever the view model publishes its sections.
  mutable std::optional<std::vector<Section>> sections_;
  platform::Cancellable regrouped_;
  std::shared_ptr<TivaroRouter> router_;
  std::shared_ptr<RecipientListBusinessLogic> interactor_;
  Inject<Analytics> analytics_;
  Inject<FlagManager> flagManager_;
  // Shown at least once: a later appearance is the way back from a screen opened here.
  bool shownBefore_ = false;
};

}  // namespace tivaro
