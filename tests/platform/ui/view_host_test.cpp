/*
 * Each test shows a node or a View on a TestHost, changes Published values or taps, types and pans
 * through the host, lets the host render with settle or advance, and then queries the tree by id,
 * text or kind. A tap through the host returns whether the node took it, so hit testing can be
 * checked directly. View-local State and StateObject values are tied to a place or identity in the
 * tree, so parents that rebuild their children keep them and removal drops them. Several tests
 * compare the host against a dump, a resolved colour or a fresh host showing the same screen.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

#include "platform/async/notification_center.hpp"
#include "platform/async/published.hpp"
#include "platform/ui/node_data.hpp"
#include "platform/ui/test_host.hpp"
#include "sample_screens.hpp"

namespace tivaro::platform {
namespace {

using namespace sample;

// The expected pairs show that setting "" records nothing, that the second set("A") records
// nothing, and that typing "b" into the field holding "A" is recorded as ("A", "Ab").
TEST(ViewHost, OnChangeFiresOnlyWhenTheValueDiffersFromThePreviousRender) {
  TestHost host;
  auto vm = std::make_shared<SampleViewModel>();
  host.show(std::make_shared<HomeScreen>(vm));
  vm->name.set("");  // Published notifies on equal values too: a render, but no change
  host.settle();
  vm->name.set("A");
  host.settle();
  vm->name.set("A");
  host.settle();
  host.type(byId("nameField"), "b");
  EXPECT_EQ(vm->nameChanges, (std::vector<std::pair<std::string, std::string>>{{"", "A"}, {"A", "Ab"}}));

  // Two changes between renders are one change from the last rendered value.
  vm->name.set("x");
  // Only this value reaches a render, so "x" is never recorded and the pair runs from the last
  // rendered "Ab" straight to "y".
  vm->name.set("y");
  host.settle();
  EXPECT_EQ(vm->nameChanges.back(), (std::pair<std::string, std::string>{"Ab", "y"}));
}

TEST(ViewHost, HiddenKeepsItsPlaceRemovedLeavesTheTreeDisabledSubtreesIgnoreTaps) {
  TestHost host;
  int taps = 0;
  auto tap = [&] { ++taps; };
  host.show(VStack({
      Button("Hidden", tap).hidden().accessibilityIdentifier("hidden"),
      Button("Removed", tap).removed().accessibilityIdentifier("removed"),
      VStack({HStack({Button("Deep", tap).accessibilityIdentifier("deep")})}).disabled(),
      Button("Through", tap).allowsHitTesting(false).accessibilityIdentifier("noHit"),
      Text("Tap me").onTapGesture(tap).accessibilityIdentifier("gesture"),
  }));
  EXPECT_TRUE(host.exists(byId("hidden")));
  EXPECT_TRUE(host.find(byId("hidden")).hidden());
  EXPECT_FALSE(host.exists(byId("removed")));
  EXPECT_TRUE(host.find(byId("deep")).disabled());
  EXPECT_TRUE(host.find(byText("Deep")).disabled());  // the label inherits it

  // A tap returns false when the node exists but cannot take it, and the hidden button keeps its
  // place in the tree without taking the tap.
  EXPECT_FALSE(host.tap(byId("hidden")));
  // The disabled modifier sits two stacks above the button and still reaches its label.
  EXPECT_FALSE(host.tap(byText("Deep")));
  // The button with hit testing off exists and is enabled, yet the tap does not reach it.
  EXPECT_FALSE(host.tap(byId("noHit")));
  EXPECT_EQ(taps, 0);
  // A tap gesture on plain text takes the tap, so taps goes from 0 to 1.
  EXPECT_TRUE(host.tap(byId("gesture")));
  EXPECT_EQ(taps, 1);
  // A removed node is not in the tree at all, so tapping it throws instead of returning false.
  EXPECT_THROW(host.tap(byId("removed")), std::runtime_error);
}

// A later layer of a ZStack, or an overlay, takes the touches where it takes any: what lies under
// it all over is not tappable; see-through layers let them pass.
TEST(ViewHost, LayersDrawnAboveANodeTakeItsTaps) {
  // dim is const, so each case builds its variant from it while the later cases and scenes still
  // use the plain dimming colour.
  const Node dim = ColorView(Color::black()).opacity(0.2);
  struct Case {
    const char* name;
    Node layer;
    // True when the layer leaves the button under it tappable.
    bool reachesButton;
  };
  const std::vector<Case> cases = {
      {"a dimming colour", dim, false},
      {"a filled shape", Rectangle(), false},
      {"a disabled colour", dim.disabled(), false},
      {"the colour with hit testing off", dim.allowsHitTesting(false), true},
      {"the colour hidden", dim.hidden(), true},
      {"the colour removed", dim.removed(), true},
      {"a clear colour", ColorView(ViewColor::clear()), true},
      {"a colour at opacity 0", ColorView(Color::black()).opacity(0), true},
      {"spacers only", VStack({Spacer(), HStack({Spacer()})}), true},
      {"a stroked outline", RoundedRectangle(10).stroke(Color::black(), {.width = 2}), true},
      {"a banner over another part",
       VStack({Text("Banner").frame({.maxWidth = infinity}).background(Color::white()), Spacer()}), true},
      // The lower half of the screen: the button's upper half still takes a finger.
      {"a panel over part of it", VStack({.spacing = 0}, {Spacer(), Rectangle().frame({.height = 422})}), true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TestHost host;
    int taps = 0;
    // The layer comes after the button in the ZStack, so it is drawn above it.
    host.show(ZStack({Button("Under", [&] { ++taps; }).accessibilityIdentifier("under"), c.layer}));
    // hittable() and an actual tap must agree, and the action runs only when the tap reaches the
    // button.
    EXPECT_EQ(host.find(byId("under")).hittable(), c.reachesButton);
    EXPECT_EQ(host.tap(byId("under")), c.reachesButton);
    EXPECT_EQ(taps, c.reachesButton ? 1 : 0);
  }

  // A dimmed backdrop with a panel above it, as a bottom sheet draws: the panel's button takes
  // taps, the screen under the backdrop none.
  TestHost host;
  int under = 0;
  int accepted = 0;
  auto panel = VStack({Text("Terms"), Button("Accept", [&] { ++accepted; })})
                   .frame({.maxWidth = infinity})
                   .background(Color::white());
  host.show(ZStack({
      VStack({Button("Under", [&] { ++under; }).accessibilityIdentifier("under"), Spacer()}),
      ZStack({.alignment = Alignment::bottom}, {dim, std::move(panel)}),
  }));
  // The button lies under the dimming colour, which takes the tap.
  EXPECT_FALSE(host.tap(byId("under")));
  // Accept sits in the panel drawn after the dim layer, so it takes the tap.
  EXPECT_TRUE(host.tap(byText("Accept")));
  EXPECT_EQ(under, 0);
  EXPECT_EQ(accepted, 1);

  // zIndex orders the layers; an overlay is drawn above its node, a background below it.
  host.show(VStack({
      ZStack({dim.zIndex(1), Button("Raised over", [] {}).accessibilityIdentifier("zUnder")}),
      Button("Overlaid", [] {}).overlay(dim).accessibilityIdentifier("overlaid"),
      Button("Overlaid colour", [] {})
          .overlay(ViewColor(Color::black()).opacity(0.2))
          .accessibilityIdentifier("tinted"),
      Button("Backed", [] {}).background(dim).accessibilityIdentifier("backed"),
  }));
  // zIndex(1) raises the dim colour over the button that comes after it in the ZStack.
  EXPECT_FALSE(host.find(byId("zUnder")).hittable());
  // An overlay is drawn above the button and takes its touches.
  EXPECT_FALSE(host.find(byId("overlaid")).hittable());
  // A colour overlay with opacity 0.2 is still drawn, so it also takes the button's touches.
  EXPECT_FALSE(host.find(byId("tinted")).hittable());
  // A background is drawn below the button, so the button stays hittable.
  EXPECT_TRUE(host.find(byId("backed")).hittable());
}

// A tap gesture takes touches on what its view draws, not on its empty space, unless the view is
// given a hit shape or a drawn background.
TEST(ViewHost, TapGesturesTakeTouchesOnlyWhereSomethingIsDrawn) {
  TestHost host;
  int plain = 0, shaped = 0, backed = 0;
  // Each row is a text followed by a Spacer whose id ends in "Gap", giving an empty part to tap.
  auto row = [](const char* id) {
    return HStack({Text(std::string(id) + " name"), Spacer().accessibilityIdentifier(std::string(id) + "Gap")});
  };
  host.show(VStack({
      row("plain").onTapGesture([&] { ++plain; }),
      row("shaped").contentShape(ShapeSpec::rectangle()).onTapGesture([&] { ++shaped; }),
      row("backed").background(ViewColor(Color::white()).opacity(0.0000001)).onTapGesture([&] { ++backed; }),
  }));
  // The plain row draws nothing over its spacer and has no hit shape, so a tap there is not taken.
  EXPECT_FALSE(host.tap(byId("plainGap")));
  EXPECT_TRUE(host.tap(byText("plain name")));
  // The rectangle content shape makes the whole row, gap included, take taps.
  EXPECT_TRUE(host.tap(byId("shapedGap")));
  EXPECT_TRUE(host.tap(byId("backedGap")));
  EXPECT_EQ(plain, 1);
  EXPECT_EQ(shaped, 1);
  EXPECT_EQ(backed, 1);
}

TEST(ViewHost, WindowObserversSeeTapsAndPansWithoutTakingThem) {
  TestHost host;
  int buttonTaps = 0;
  int windowTaps = 0;
  std::vector<PanState> pans;
  host.show(Button("Go", [&] { ++buttonTaps; }).accessibilityIdentifier("go"));
  auto* window = host.application().keyWindow();
  ASSERT_NE(window, nullptr);
  // The observer values are held until the end of the test, while the taps and pans are made.
  auto tapObserver = window->addTapObserver([&] { ++windowTaps; });
  auto panObserver = window->addPanObserver([&](PanState s) { pans.push_back(s); });

  EXPECT_TRUE(host.tap(byId("go")));
  EXPECT_EQ(buttonTaps, 1);
  // The button and the window observer each see the same tap once.
  EXPECT_EQ(windowTaps, 1);
  // One pan through the host reports began, changed and ended in that order.
  host.pan();
  EXPECT_EQ(pans, (std::vector<PanState>{PanState::began, PanState::changed, PanState::ended}));

  // Without a key window taps still reach views; nobody observes them.
  host.application().setHasKeyWindow(false);
  EXPECT_TRUE(host.tap(byId("go")));
  EXPECT_EQ(buttonTaps, 2);
  // The window count stays at 1 while the button count rises to 2.
  EXPECT_EQ(windowTaps, 1);
}

TEST(ViewHost, DumpShowsKindsAndKeyAttributes) {
  TestHost host;
  host.show(VStack({.alignment = HAlign::leading, .spacing = 8},
                   {
                       Text("Title").style(titleStyle),
                       HStack({SystemImage("chevron.right").foreground(Role::primary), Spacer()}).padding(16),
                       Button("Send", [] {}).disabled().accessibilityIdentifier("send"),
                       TextField(Binding<std::string>::variable("Ana"), "Name").hidden(),
                   })
                .background(Role::background));
  // Each level indents by two spaces, with the kind first, then attributes, #id for an
  // accessibility identifier and bracketed flags such as [disabled] or [hidden].
  EXPECT_EQ(host.dump(),
            "VStack leading spacing=8 bg=background\n"
            "  Text \"Title\" style=TitleScreenText\n"
            "  HStack padding=16\n"
            "    Image symbol:chevron.right fg=primary\n"
            "    Spacer\n"
            "  Button #send [disabled]\n"
            "    Text \"Send\"\n"
            "  TextField text=\"Ana\" placeholder=\"Name\" [hidden]\n");
}

// A component with view-local state, created anew by its parent on every render (like the kit's
// debounced primary button): its state belongs to its place in the tree.
class DebouncedButton final : public View {
 public:
  // A button that runs its action at most once per second, measured on the environment's
  // scheduler, so the host's advance controls the clock; lastTap_ is State, so the last accepted
  // tap survives the parent creating a new DebouncedButton object on each render.
  DebouncedButton(std::string title, std::function<void()> action) : title_(std::move(title)), action_(std::move(action)) {}
  Node body() override {
    return Button(title_, [this] {
      const TimePoint now = environment().scheduler->now();
      // A tap less than 1.0 after the last accepted one is ignored, and the ignored tap does not
      // restart the window.
      if (lastTap_.get() && now - *lastTap_.get() < Duration(1.0)) return;
      lastTap_.set(now);
      action_();
    });
  }

 private:
  std::string title_;
  std::function<void()> action_;
  State<std::optional<TimePoint>> lastTap_{this};
};

TEST(ViewHost, EmbeddedViewsKeepTheirStateAcrossParentRendersAndLoseItWhenRemoved) {
  TestHost host;
  Published<int> generation{0};
  Published<bool> shown{true};
  int runs = 0;
  struct Parent final : public View {
    // Watching both values makes the parent render again when either changes, which rebuilds the
    // embedded buttons.
    Parent(Published<int>& g, Published<bool>& s, int& r) : generation(g), shown(s), runs(r) { watch(generation, shown); }
    Node body() override {
      return VStack({
          Text("Gen " + std::to_string(generation.get())),
          If(shown.get(), Embed<DebouncedButton>("Pay", [this] { ++runs; })),
          Embed<DebouncedButton>("Other", [this] { ++runs; }),
      });
    }
    Published<int>& generation;
    Published<bool>& shown;
    int& runs;
  };
  host.show(std::make_shared<Parent>(generation, shown, runs));
  // The first tap on "Pay" runs its action, so runs becomes 1.
  host.tap(byText("Pay"));
  generation.set(1);  // the parent renders a new DebouncedButton object
  host.advance(Duration(0.5));
  // This tap comes 0.5 after the first, inside the 1.0 window, so it is ignored even though the
  // button object is new.
  host.tap(byText("Pay"));
  EXPECT_EQ(runs, 1);  // the new object kept the last tap
  host.tap(byText("Other"));  // a separate instance with its own window
  EXPECT_EQ(runs, 2);

  // Removing "Pay" and then showing it again drops its State, so the following tap is treated as a
  // first tap.
  shown.set(false);
  host.settle();
  shown.set(true);
  host.settle();
  host.tap(byText("Pay"));  // back in the tree: starts with no previous tap
  EXPECT_EQ(runs, 3);
}

class CountdownModel {
 public:
  Published<int> remaining{59};
};

class CountdownView final : public View {
 public:
  Node body() override {
    // A StateObject model created by its factory and bound to the view; the model is kept with the
    // view's place across renders, and body must watch its Published value itself for changes to
    // re-render.
    watch(model_->remaining);  // the object the state holds, watched for this render
    return Text(std::to_string(model_->remaining.get())).accessibilityIdentifier("count");
  }
  StateObject<CountdownModel> model_{this, [] { return std::make_shared<CountdownModel>(); }};
};

TEST(ViewHost, AStateObjectLivesWithItsViewAndIsWatchedFromBody) {
  TestHost host;
  Published<int> tick{0};
  std::shared_ptr<CountdownModel> first;
  struct Parent final : public View {
    explicit Parent(Published<int>& t) : tick(t) { watch(tick); }
    Node body() override { return VStack({Text(std::to_string(tick.get())), Embed<CountdownView>()}); }
    Published<int>& tick;
  };
  host.show(std::make_shared<Parent>(tick));
  // The model held by the embedded CountdownView, kept to compare after the parent renders again.
  first = host.find(byKind(NodeKind::view).nth(1)).viewAs<CountdownView>()->model_.get();
  tick.set(1);
  host.settle();
  auto* second = host.find(byKind(NodeKind::view).nth(1)).viewAs<CountdownView>();
  // The parent built a new CountdownView object, yet its StateObject gives back the same model
  // pointer.
  EXPECT_EQ(second->model_.get(), first);  // same model in the new view object
  // Changing the model re-renders the view only because body watched remaining.
  first->remaining.set(58);
  host.settle();
  EXPECT_EQ(host.find(byId("count")).text(), "58");
}

TEST(ViewHost, ColoursResolveThroughTheModuleResolverAndTheWindowStyle) {
  TestHost host;
  // The resolver answers only for Role::text, with one colour for dark and one for light, and
  // returns nullopt for every other colour.
  host.setColorResolver([](const ViewColor& c, ColorScheme scheme) -> std::optional<Color> {
    auto role = c.role<Role>();
    if (role != Role::text) return std::nullopt;
    return scheme == ColorScheme::dark ? Color::rgba8(227, 227, 227) : Color::rgba8(14, 15, 12);
  });
  host.show(VStack({Text("A").accessibilityIdentifier("a")}).foreground(ViewColor(Role::text).opacity(0.3)));
  auto fg = host.find(byId("a")).foreground();
  ASSERT_TRUE(fg);
  EXPECT_EQ(*fg, ViewColor(Role::text).opacity(0.3));
  EXPECT_EQ(fg->describe(), "text@0.3");
  // The resolved light colour keeps the 0.3 opacity of the ViewColor as its alpha.
  EXPECT_EQ(host.resolve(*fg), Color::rgba8(14, 15, 12).withAlpha(0.3));
  host.application().keyWindow()->setOverrideUserInterfaceStyle(InterfaceStyle::dark);
  EXPECT_EQ(host.colorScheme(), ColorScheme::dark);
  EXPECT_EQ(host.resolve(Role::text), Color::rgba8(227, 227, 227));
  // A system colour resolves without the module resolver, here to black under the dark style.
  EXPECT_EQ(host.resolve(SystemColor::background), Color::black());
  // The resolver returned nullopt for Role::danger, so the host falls back to clear.
  EXPECT_EQ(host.resolve(Role::danger), Color::clear());  // unknown to the resolver
  // A plain Color passes through unchanged.
  EXPECT_EQ(host.resolve(Color::rgba8(1, 2, 3)), Color::rgba8(1, 2, 3));
}

TEST(ViewHost, JoinedTextsKeepTheirLookAndLinksActOnTapAndLongPress) {
  TestHost host;
  int longPresses = 0;
  const std::string emoji = "\xF0\x9F\x98\x80";
  Node sentence = Text("Send to ").font(Font::named("SFProText-Regular", 16)).foreground(Role::textSecondary) +
                  Text("a new recipient").font(Font::named("SFProText-Bold", 16)).underline().foreground(Role::primary);
  TextSpan link;
  // The range reads as start and length: 3 units in, then the 11 units of "example.com".
  link.range = Utf16Range{3, 11};  // after the emoji (2 units) and a blank
  link.link = TextLink{"https://example.com", nullptr, [&] { ++longPresses; }};
  host.show(VStack({sentence.accessibilityIdentifier("sentence"),
                    Text(emoji + " example.com", {link}).accessibilityIdentifier("link")}));
  auto spans = host.find(byId("sentence")).spans();
  ASSERT_EQ(spans.size(), 2u);
  // Joined texts shift the second span by the first text's length: "Send to " is 8 units, and "a
  // new recipient" is 15 long, giving {8, 15}.
  EXPECT_EQ(spans[1].range, (Utf16Range{8, 15}));
  EXPECT_TRUE(spans[1].underline);
  EXPECT_EQ(spans[1].color, ViewColor(Role::primary));
  EXPECT_EQ(host.find(byId("sentence")).text(), "Send to a new recipient");

  // Tapping the link opens its URL through the host's recording URL opener.
  EXPECT_TRUE(host.tapLink(byId("link")));
  EXPECT_EQ(host.recording().urlOpener->opened(), std::vector<std::string>{"https://example.com"});
  // A long press on the link runs the handler given in the TextLink, so longPresses becomes 1.
  EXPECT_TRUE(host.find(byId("link")).longPressLink());
  EXPECT_EQ(longPresses, 1);
  EXPECT_FALSE(host.tapLink(byId("link"), 1));
}

TEST(ViewHost, ChangesOutsideActionsRenderOnTheMainSchedulerAndTheBarAndStatusStyleAreRead) {
  TestHost host;
  auto vm = std::make_shared<SampleViewModel>();
  host.show(std::make_shared<HomeScreen>(vm));
  // The render count before the scheduled change, to check that exactly one more render follows
  // it.
  const auto renders = host.renderCount();
  auto later = host.scheduler().schedule(Duration(2), [vm] { vm->name.set("Late"); });
  // No settle is called, so the one extra render and the new field text come from the scheduler
  // advancing 2 alone.
  host.scheduler().advance(Duration(2));  // the scheduler alone runs the render it asked for
  EXPECT_EQ(host.renderCount(), renders + 1);
  EXPECT_EQ(host.find(byId("nameField")).text(), "Late");

  // Showing a new root replaces the screen, and the host reads the status bar style from the shown
  // tree.
  host.show(Text("Branding").statusBarStyle(StatusBarStyle::lightContent));
  EXPECT_EQ(host.statusBarStyle(), StatusBarStyle::lightContent);
  NavigationBarAppearance bar;
  bar.transparentBackground = true;
  bar.titleFont = Font::named("SFProText-Bold", 18);
  bar.titleColor = Role::text;
  host.application().setNavigationBarAppearance(bar);
  // The appearance set on the application is read back equal, field by field.
  EXPECT_EQ(host.application().navigationBarAppearance(), bar);
}

TEST(ViewHost, ButtonStylesListsAndReadersBuildFromWhatTheHostKnows) {
  TestHost host;
  // A 320-wide screen is why the GeometryReader below shows "320".
  host.recording().screen->setScreenSize({320, 568});
  struct Row {
    std::string id;
    std::string name;
  };
  std::vector<Row> rows{{"r1", "Ana"}, {"r2", "Luis"}};
  std::optional<ScrollProxy> proxy;
  int taps = 0;
  // The style gets the label and whether it is pressed, restyles the label and puts a capsule
  // behind it that is 0.9 opaque while pressed.
  const ButtonStyle capsule = [](Node label, bool pressed) {
    return std::move(label)
        .font(Font::named("SFProText-Bold", 18))
        .padding(Edge::vertical, 14)
        .background(Capsule().fill(ViewColor(Role::primary).opacity(pressed ? 0.9 : 1.0)));
  };
  host.show(VStack({
      Button("Pay", [&] { ++taps; }).buttonStyle(capsule).accessibilityIdentifier("pay"),
      ScrollReader([&](ScrollProxy p) {
        // The proxy is kept so the test can scroll after the render has finished.
        proxy = p;
        return ScrollView(LazyVStack({}, {ForEach(rows, [](const Row& r) { return r.id; },
                                                  [](const Row& r) { return Text(r.name).accessibilityIdentifier(r.id); })}));
      }).accessibilityIdentifier("reader"),
      GeometryReader([](GeometryProxy g) { return Text(std::to_string(static_cast<int>(g.size.width))); }),
      EnvironmentReader([](const Environment& env) {
        return Text(env.colorScheme == ColorScheme::dark ? "dark" : "light").accessibilityIdentifier("scheme");
      }),
  }));
  EXPECT_EQ(host.find(byText("Pay")).font(), Font::named("SFProText-Bold", 18));  // styled label
  EXPECT_TRUE(host.tap(byText("Pay")));
  EXPECT_EQ(taps, 1);
  // The capsule is the only shape on the screen.
  EXPECT_EQ(host.count(byKind(NodeKind::shape)), 1u);  // the capsule behind the label
  EXPECT_TRUE(host.exists(byText("320")));
  EXPECT_EQ(host.find(byId("scheme")).text(), "light");
  EXPECT_EQ(host.find(byId("r2")).text(), "Luis");
  ASSERT_TRUE(proxy);
  proxy->scrollTo("r2", Alignment::top);
  // scrollTo records its target id on the reader node, which the test then reads.
  EXPECT_EQ(host.find(byId("reader")).scrollTarget()->id, "r2");
}

TEST(ViewHost, OnReceiveReactsWhileTheNodeIsInTheTree) {
  TestHost host;
  NotificationCenter center;
  Published<int> step{0};
  Published<bool> mainMode{true};
  std::vector<std::string> log;
  struct Root final : public View {
    Root(NotificationCenter& c, Published<int>& s, Published<bool>& m, std::vector<std::string>& l)
        : center(c), step(s), mainMode(m), log(l) {
      watch(mainMode);
    }
    Node body() override {
      // Turning mainMode off replaces the text with a progress view, taking its three reactions
      // with it.
      if (!mainMode.get()) return ProgressView();
      return Text("Main")
          .onReceive(center, "INTERACTION", [this] { log.push_back("interaction"); })
          .onReceive(step, [this](const int& v) { log.push_back("step " + std::to_string(v)); })
          .onReceive(environment().application->didBecomeActive(), [this] { log.push_back("active"); });
    }
    NotificationCenter& center;
    Published<int>& step;
    Published<bool>& mainMode;
    std::vector<std::string>& log;
  };
  host.show(std::make_shared<Root>(center, step, mainMode, log));
  center.post("INTERACTION");
  step.set(3);
  host.application().becomeActive();
  // A notification under another name reaches no reaction, so the log holds only the three
  // entries.
  center.post("OTHER");
  EXPECT_EQ(log, (std::vector<std::string>{"interaction", "step 3", "active"}));

  mainMode.set(false);  // the reactions leave with their node
  host.settle();
  center.post("INTERACTION");
  host.application().becomeActive();
  EXPECT_EQ(log.size(), 3u);
  // The removed node's observer was taken off the notification center, not just silenced.
  EXPECT_EQ(center.observerCount("INTERACTION"), 0u);
}

// A row's own tally: view state that follows the row's identity.
class Tally final : public View {
 public:
  Node body() override {
    // Each tap raises the count by one, and the count is State, so it follows the row's identity.
    return Button(std::to_string(count_.get()) + " taps", [this] { count_.set(count_.get() + 1); });
  }

 private:
  State<int> count_{this, 0};
};

// Keyed rows of mixed kinds: 40 in order, 3, or 25 in reverse order, by `shape`.
class ShapedList final : public View {
 public:
  // Watching shape makes the list render again whenever the shape changes.
  explicit ShapedList(Published<int>& shape) : shape_(shape) { watch(shape_); }
  Node body() override {
    const int shape = shape_.get();
    // Shape 0 makes 40 rows, 1 makes 3 and any other value makes 25.
    const int count = shape == 0 ? 40 : shape == 1 ? 3 : 25;
    std::vector<Node> rows;
    for (int i = 0; i < count; ++i) {
      // Shape 2 reverses the order: with 25 rows, i = 0 gives row 24 and i = 24 gives row 0.
      const int n = shape == 2 ? count - 1 - i : i;
      const std::string title = "Row " + std::to_string(n);
      // The kind follows n % 3: 0 is a button, 1 a tappable text padded by 4 * shape with a
      // background, and 2 a row holding an embedded Tally; the padding is why rows 0 to 2 change
      // between shapes.
      Node row = n % 3 == 0   ? Button(title, [this, n] { tapped.push_back(n); })
                 : n % 3 == 1 ? Text(title).onTapGesture([this, n] { tapped.push_back(n); }).padding(4 * shape).background(Color::white())
                              : HStack({Text(title), Spacer(), Embed<Tally>()});
      // The identity key "rowN" matches a row to its earlier element wherever its position moves.
      rows.push_back(std::move(row)
                         .onAppear([this, n] { appeared.push_back(n); })
                         .onDisappear([this, n] { disappeared.push_back(n); })
                         .accessibilityIdentifier("row" + std::to_string(n))
                         .identity("row" + std::to_string(n)));
    }
    return ScrollView(VStack(std::move(rows)));
  }
  std::vector<int> tapped, appeared, disappeared;

 private:
  Published<int>& shape_;
};

// Each render fills in elements an earlier render made; whatever came before, the host shows
// what a new host shows, acts on the rows it now shows, follows their identity and lets go of
// what left.
TEST(ViewHost, RendersOverEarlierTreesAsIfNew) {
  Published<int> shape{0};
  TestHost host;
  host.setReportsMeasuredSizes(true);
  auto list = std::make_shared<ShapedList>(shape);
  host.show(list);
  // Row 2 has n % 3 == 2, so its button is the Tally's, and this tap sets that tally to 1.
  ASSERT_TRUE(host.find(byId("row2")).find(byKind(NodeKind::button)).tap());
  // Row 38 also holds a Tally, and the weak pointer shows whether that view object outlives the
  // row.
  std::weak_ptr<View> leaving = host.find(byId("row38")).find(byKind(NodeKind::view)).view();
  ASSERT_FALSE(leaving.expired());

  struct Step {
    int shape;
    std::vector<int> appeared, disappeared;
  };
  // 3 to 39 gives 37 rows, and 3 to 24 gives 22.
  std::vector<int> rows3to39(37), rows3to24(22);
  std::iota(rows3to39.begin(), rows3to39.end(), 3);
  std::iota(rows3to24.begin(), rows3to24.end(), 3);
  // Rows 0 to 2 exist in every shape: going from 40 rows to 3 drops rows 3 to 39, 3 to 25 adds
  // rows 3 to 24, back to 3 drops them, and 3 to 40 adds rows 3 to 39.
  const Step steps[] = {{1, {}, rows3to39}, {2, rows3to24, {}}, {1, {}, rows3to24}, {0, rows3to39, {}}};
  for (const auto& step : steps) {
    SCOPED_TRACE("shape " + std::to_string(step.shape));
    list->appeared.clear();
    list->disappeared.clear();
    shape.set(step.shape);
    host.settle();
    std::sort(list->appeared.begin(), list->appeared.end());
    std::sort(list->disappeared.begin(), list->disappeared.end());
    EXPECT_EQ(list->appeared, step.appeared);
    EXPECT_EQ(list->disappeared, step.disappeared);
    // The removed row's view went with the render that removed it.
    if (&step == &steps[0]) {
      // Only the first step, 40 to 3 rows, removes row 38.
      EXPECT_TRUE(leaving.expired());
    }

    // A new host showing the same shape from scratch is the reference for what the reused host
    // should show.
    Published<int> sameShape{step.shape};
    TestHost fresh;
    fresh.setReportsMeasuredSizes(true);
    fresh.show(std::make_shared<ShapedList>(sameShape));
    // Row 2's tally was tapped once and kept its count while the row stayed, wherever it moved.
    EXPECT_EQ(host.dump(), [&] {
      // The fresh host's row 2 tally is tapped once so it matches the tally tapped on the first
      // host before the steps.
      fresh.find(byId("row2")).find(byKind(NodeKind::button)).tap();
      return fresh.dump();
    }());
    // Rows 0 to 2 appear in every shape, so their frames can be compared on both hosts.
    for (const char* id : {"row0", "row1", "row2"}) EXPECT_EQ(host.find(byId(id)).frame(), fresh.find(byId(id)).frame()) << id;

    list->tapped.clear();
    EXPECT_TRUE(host.tap(byText("Row 1")));
    EXPECT_TRUE(host.tap(byText("Row 0")));
    // Row 1's text gesture and Row 0's button each run the current render's closures, in tap
    // order.
    EXPECT_EQ(list->tapped, (std::vector<int>{1, 0}));
  }
}

// A view with its own tally, or (depth 1) one holding another such view.
class Nest final : public View {
 public:
  // At depth 1 the view only embeds a depth 0 Nest named name + ".inner", which holds the counter.
  Nest(std::string name, int depth) : name_(std::move(name)), depth_(depth) {}
  Node body() override {
    if (depth_ > 0) return Embed<Nest>(name_ + ".inner", 0);
    return Button(name_ + ": " + std::to_string(count_.get()), [this] { count_.set(count_.get() + 1); });
  }

 private:
  std::string name_;
  int depth_;
  State<int> count_{this, 0};
};

// A key that spells out another node's place in the tree does not make the two one: each keeps
// its own state, whichever of them comes first.
TEST(ViewHost, AKeyThatSpellsAnotherNodesPlaceKeepsItsOwnState) {
  // The key joins "outer/0View:" with typeid(Nest).name(), spelling the place of the inner Nest
  // embedded under "outer".
  const std::string mimic = std::string("outer/0View:") + typeid(Nest).name();
  for (const bool mimicFirst : {false, true}) {
    SCOPED_TRACE(mimicFirst ? "mimicking key first" : "mimicking key last");
    struct Screen final : public View {
      Screen(Published<int>& r, std::string k, bool first) : renders(r), key(std::move(k)), mimicFirst(first) {
        watch(renders);
      }
      Node body() override {
        Node outer = Embed<Nest>("outer", 1).identity("outer");
        Node copy = Embed<Nest>("mimic", 0).identity(key);
        return mimicFirst ? VStack({std::move(copy), std::move(outer)}) : VStack({std::move(outer), std::move(copy)});
      }
      Published<int>& renders;
      std::string key;
      bool mimicFirst;
    };
    Published<int> renders{0};
    TestHost host;
    host.show(std::make_shared<Screen>(renders, mimic, mimicFirst));
    // The inner Nest's counter goes from 0 to 1.
    ASSERT_TRUE(host.tap(byText("outer.inner: 0")));
    renders.set(1);
    host.settle();
    // After a re-render the inner Nest must keep its count even though another node's key spells
    // its place.
    EXPECT_TRUE(host.exists(byText("outer.inner: 1"))) << host.dump();
    // The mimic starts at 0, so it did not take the inner Nest's state.
    ASSERT_TRUE(host.tap(byText("mimic: 0"))) << host.dump();
    EXPECT_TRUE(host.exists(byText("mimic: 1")));
    // Tapping the mimic leaves the inner Nest's count at 1.
    EXPECT_TRUE(host.exists(byText("outer.inner: 1")));
  }
}

}  // namespace
}  // namespace tivaro::platform
