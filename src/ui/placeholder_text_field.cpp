/*
 * Renders the placeholder text field as a view with its own state. `PlaceholderTextField::body`
 * embeds `PlaceholderTextFieldContent`. Its body lays the placeholder under a row holding the text
 * field and an optional flag, and ties the field's focus to the view-local `isSearchInFocus_`. A
 * tap and the delayed automatic focus both set that state to true. The pending delay lives in an
 * `AutoFocus` object kept for the view's place in the tree.
 */
#include "ui/placeholder_text_field.hpp"

#include <memory>
#include <utility>

#include "platform/async/cancellable.hpp"
#include "platform/async/main_queue.hpp"
#include "platform/ui/view.hpp"
#include "ui/color_role.hpp"
#include "ui/flag_view.hpp"
#include "ui/font_registration.hpp"
#include "ui/text_styles.hpp"

namespace tivaro {

using namespace platform;

namespace {

// The wait between the view appearing and the focus request.
constexpr Duration kAutoFocusDelay{0.25};

// The pending automatic focus; dropped (and so cancelled) with the field's place in the tree.
struct AutoFocus {
  Cancellable pending;
};

class PlaceholderTextFieldContent final : public View {
 public:
  explicit PlaceholderTextFieldContent(PlaceholderTextField field) : field_(std::move(field)) {}

  Node body() override {
    const Binding<bool> isSearchInFocus = bind(isSearchInFocus_);
    Node input = TextField(field_.text)
                     .font(moduleFont("SFProText-Regular", 16))
                     .foreground(ColorRole::text)
                     .tint(ColorRole::text)
                     .background(ViewColor::clear())
                     .disabled(field_.disabled.get())
                     .focused(isSearchInFocus);
    if (field_.onTap) {
      // The caller's rule runs first, then the field is focused.
      input = std::move(input).onTapGesture([onTap = field_.onTap, isSearchInFocus] {
        onTap();
        isSearchInFocus.set(true);
      });
    }
    // An empty code shows no flag; any other code is passed to `FlagImage` as it is.
    const std::string code = field_.selectionText.get();
    // Read during the body so the appear callback uses the environment's scheduler when one is
    // set.
    Scheduler* scheduler = environment().scheduler;
    return ZStack({.alignment = Alignment::leading},
                  {
                      If(field_.text.get().empty(), BodyText(field_.placeholder).foreground(ColorRole::textSecondary)),
                      HStack({.alignment = VAlign::center},
                             {
                                 std::move(input),
                                 Spacer(),
                                 If(!code.empty(), FlagView(FlagImage(code), 16, 21).padding(Edge::trailing, 14)),
                             }),
                  })
        .onAppear([autoFocus = autoFocus_.get(), scheduler, isSearchInFocus] {
          // Without a scheduler in the environment, the main queue runs the delay.
          Scheduler& queue = scheduler ? *scheduler : mainScheduler();
          // Storing the new `Cancellable` drops the previous one and so cancels it, so each
          // appearance leaves one pending focus. Example: shown twice within 0.1 s, the field is
          // focused once, 0.25 s after the second appearance.
          autoFocus->pending = queue.schedule(kAutoFocusDelay, [isSearchInFocus] { isSearchInFocus.set(true); });
        });
  }

 private:
  PlaceholderTextField field_;
  // Starts false; the `focused` modifier ties it to the field, and the tap and the delayed focus
  // set it to true.
  State<bool> isSearchInFocus_{this, false};
  // Made once for the view's place in the tree, so the pending focus survives re-renders and is
  // cancelled when that place goes away.
  StateObject<AutoFocus> autoFocus_{this, [] { return std::make_shared<AutoFocus>(); }};
};

}  // namespace

PlaceholderTextField::PlaceholderTextField(Binding<std::string> text, std::string placeholder,
                                           Binding<std::string> selectionText, Binding<bool> disabled,
                                           std::function<void()> onTap)
    : text(std::move(text)),
      placeholder(std::move(placeholder)),
      selectionText(std::move(selectionText)),
      disabled(std::move(disabled)),
      onTap(std::move(onTap)) {}

// The embedded view gets a copy of this value and holds the state; its body reads the bindings at
// each render.
Node PlaceholderTextField::body() const { return Embed<PlaceholderTextFieldContent>(*this); }

}  // namespace tivaro
