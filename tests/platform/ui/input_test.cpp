/*
 * Drives text fields, toggles, pickers and a text editor through TestHost, which shows a view tree
 * and simulates taps, typing, pasting, focus, the keyboard and scheduler time. FormView puts a
 * delegate-driven classic field beside a binding-driven TextField, both reading a shared FormModel
 * whose Published values re-render the view when they change. The classic field's text reaches the
 * model only through LimitedDelegate, which approves each edit before the field shows it; the
 * TextField reads and writes its bindings directly.
 */
#include <gtest/gtest.h>

#include "platform/async/published.hpp"
#include "platform/ui/test_host.hpp"
#include "platform/ui/text_field.hpp"

namespace tivaro::platform {
namespace {

// A classic field's delegate like the kit's limited inputs: accepts edits up to `limit`
// characters, writing accepted texts to the binding, and may refuse to begin editing.
class LimitedDelegate final : public TextFieldDelegate {
 public:
  LimitedDelegate(Binding<std::string> text, std::size_t limit) : text_(std::move(text)), limit_(limit) {}
  bool shouldBeginEditing(PlatformTextField&) override { return editable; }
  // The range is recorded even for refused edits. The edit's result is built from the field's
  // current text and the UTF-16 range, its grapheme clusters are counted, and only an accepted
  // result is written to the binding; returning false leaves field and binding as they were.
  bool shouldChangeCharacters(PlatformTextField& field, Utf16Range range, const std::string& replacement) override {
    edits.push_back(range);
    const std::string next = replacingUtf16Range(field.text(), range, replacement);
    if (characterCount(next) > limit_) return false;
    text_.set(next);
    return true;
  }
  bool shouldReturn(PlatformTextField& field) override {
    // Return ends editing on the field.
    field.resignFirstResponder();
    return true;
  }
  bool editable = true;
  std::vector<Utf16Range> edits;

 private:
  Binding<std::string> text_;
  std::size_t limit_;
};

struct FormModel {
  Published<std::string> code{std::string()};
  Published<std::string> note{std::string()};
  Published<bool> noteFocused{false};
  std::vector<bool> focusEvents;
  int submitted = 0;
};

class FormView final : public View {
 public:
  FormView(std::shared_ptr<FormModel> m, std::shared_ptr<LimitedDelegate> d) : model(std::move(m)), delegate(std::move(d)) {
    // watch makes a change to any of these three values produce a new body.
    watch(model->code, model->note, model->noteFocused);
  }
  Node body() override {
    auto m = model;
    return VStack({
        ClassicTextField(
            [d = delegate](PlatformTextField& f) {
              f.keyboard = KeyboardKind::phonePad;
              f.accessoryDone = PlatformTextField::AccessoryButton{"Done", nullptr};
              f.delegate = d;
            },
            [m](PlatformTextField& f) { f.enabled = m->code.get() != "locked"; })
            .accessibilityIdentifier("code"),
        TextField(bind(m->note), "Note")
            .focused(bind(m->noteFocused))
            .onFocusChange([m](bool on) { m->focusEvents.push_back(on); })
            .onSubmit([m] { ++m->submitted; })
            .submitLabel(ReturnKey::done)
            .accessibilityIdentifier("note"),
    });
  }
  std::shared_ptr<FormModel> model;
  std::shared_ptr<LimitedDelegate> delegate;
};

class InputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // model already exists from its member initializer when SetUp runs; the limit is 5 characters.
    delegate = std::make_shared<LimitedDelegate>(bind(model->code), 5);
    host.show(std::make_shared<FormView>(model, delegate));
  }
  TestHost host;
  std::shared_ptr<FormModel> model = std::make_shared<FormModel>();
  std::shared_ptr<LimitedDelegate> delegate;
};

TEST_F(InputTest, ARefusedEditLeavesFieldAndBindingUnchanged) {
  int changes = 0;
  // The count only runs while the returned observation lives.
  auto observation = host.application().textFieldDidChange().observe([&] { ++changes; });
  EXPECT_TRUE(host.type(byId("code"), "12345"));
  EXPECT_EQ(host.find(byId("code")).keyboard(), KeyboardKind::phonePad);
  EXPECT_FALSE(host.type(byId("code"), "6"));
  EXPECT_FALSE(host.paste(byId("code"), "78"));  // a paste over the limit is refused whole
  EXPECT_EQ(host.find(byId("code")).text(), "12345");
  EXPECT_EQ(model->code.get(), "12345");
  // Each of the five typed characters is a separate accepted edit.
  EXPECT_EQ(changes, 5);  // accepted edits only

  // Ranges are in UTF-16 units: after a character outside the basic plane, the end is 2 further.
  EXPECT_TRUE(host.deleteBackward(byId("code"), 2));
  EXPECT_TRUE(host.type(byId("code"), "\xF0\x9F\x98\x80x"));
  // "123" takes 3 units and the four-byte character 2 more, so x goes in at {5, 0}; the text has 5
  // characters, within the limit.
  EXPECT_EQ(delegate->edits.back(), (Utf16Range{5, 0}));
  EXPECT_EQ(model->code.get(), "123\xF0\x9F\x98\x80x");
}

TEST_F(InputTest, FocusEventsFollowTapsBindingsDoneAndReturn) {
  EXPECT_TRUE(host.tap(byId("note")));
  EXPECT_TRUE(host.find(byId("note")).focused());
  EXPECT_TRUE(model->noteFocused.get());
  EXPECT_EQ(model->focusEvents, std::vector<bool>{true});

  // Focusing another field ends editing here.
  host.focus(byId("code"));
  EXPECT_FALSE(model->noteFocused.get());
  EXPECT_EQ(model->focusEvents, (std::vector<bool>{true, false}));
  EXPECT_TRUE(host.pressKeyboardDone());  // the accessory's Done resigns the classic field
  EXPECT_FALSE(host.focusedField());

  // The bound flag focuses programmatically (as a delayed auto-focus does).
  auto autoFocus = host.scheduler().schedule(Duration(0.25), [&] { model->noteFocused.set(true); });
  host.advance(Duration(0.2));
  EXPECT_FALSE(host.find(byId("note")).focused());
  host.advance(Duration(0.05));
  EXPECT_TRUE(host.find(byId("note")).focused());
  EXPECT_EQ(host.focusedField()->accessibilityId(), "note");

  EXPECT_TRUE(host.type(byId("note"), "hi"));
  // Submitting runs onSubmit once and ends editing; the typed text stays in the binding.
  EXPECT_TRUE(host.submit(byId("note")));
  EXPECT_EQ(model->submitted, 1);
  EXPECT_FALSE(host.find(byId("note")).focused());
  EXPECT_EQ(model->note.get(), "hi");

  host.focus(byId("note"));
  // Hiding the keyboard ends editing and writes false to the bound focus flag.
  host.hideKeyboard();
  EXPECT_FALSE(model->noteFocused.get());
}

TEST_F(InputTest, FieldsThatRefuseEditingOrAreDisabledTakeNoInput) {
  delegate->editable = false;
  // When shouldBeginEditing returns false, focusing fails and typing finds no field to go into.
  EXPECT_FALSE(host.focus(byId("code")));
  EXPECT_FALSE(host.type(byId("code"), "1"));
  delegate->editable = true;

  model->code.set("locked");  // the update step disables the classic field
  // settle lets the re-render run the update closure.
  host.settle();
  EXPECT_TRUE(host.find(byId("code")).disabled());
  EXPECT_FALSE(host.type(byId("code"), "1"));
  // The model holds "locked" while the field shows "": the classic field's text is not bound to
  // the model.
  EXPECT_EQ(host.find(byId("code")).text(), "");  // the classic field keeps its own text
}

TEST(Input, TogglesPickersAndTextChangesFromBindings) {
  TestHost host;
  auto on = Binding<bool>::variable(false);
  auto choice = Binding<int>::variable(0);
  auto text = Binding<std::string>::variable("start");
  host.show(VStack({
      Toggle(on, Text("Notify")).accessibilityIdentifier("toggle"),
      Picker(choice, {"Bank", "Cash"}).accessibilityIdentifier("picker"),
      TextEditor(text).accessibilityIdentifier("editor"),
  }));
  int viewChanges = 0;
  auto observation = host.application().textViewDidChange().observe([&] { ++viewChanges; });
  // Tapping the label's text flips the toggle.
  host.tap(byText("Notify"));
  EXPECT_EQ(host.find(byId("toggle")).isOn(), true);
  EXPECT_TRUE(host.select(byId("picker"), 1));
  // The picker has two options, so index 2 is refused and the choice stays 1.
  EXPECT_FALSE(host.select(byId("picker"), 2));
  EXPECT_EQ(choice.get(), 1);
  host.focus(byId("editor"));
  host.submit(byId("editor"));  // return in a multi-line view is a line break
  EXPECT_EQ(text.get(), "start\n");
  // A single textViewDidChange for the inserted line break.
  EXPECT_EQ(viewChanges, 1);
  text.set("from the model");
  // The re-render copies the binding's new value into the editor.
  host.setNeedsRender();
  EXPECT_EQ(host.find(byId("editor")).text(), "from the model");
}

}  // namespace
}  // namespace tivaro::platform
