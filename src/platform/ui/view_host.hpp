#pragma once
// ViewHost: renders a root view, keeps its screens alive, runs lifecycle and change actions,
// presents sheets, covers and alerts bound to flags, and routes input. A host application shows
// the module's root with `show(...)` (or the module pushes it with `push(...)`); tests use the
// same object through TestHost and act on it as a person would:
//
//   host.show(std::make_shared<GreetingView>(vm));
//   host.type(byId("nameField"), "Ana");
//   host.tap(byText("Continue"));
//   EXPECT_EQ(host.topScreen().stepAs<Step>(), ...);
//   EXPECT_EQ(host.topPresentation()->kind, PresentationKind::sheet);
//
// Rendering: a change to anything a view watches asks for a render on the main scheduler; every
// driver action renders before it reads and after it acts (`settle()`). All main-thread.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "../async/scheduler.hpp"
#include "../text/text.hpp"
#include "application.hpp"
#include "layout.hpp"
#include "navigation_path.hpp"
#include "node.hpp"
#include "platform_services.hpp"
#include "renderer.hpp"
#include "view.hpp"
#include "tivaro/export.hpp"

namespace tivaro::platform {

class ViewHost;
namespace detail {
struct NodeData;
}

// ---- finding nodes

// What to look for: every given criterion must hold; `nth` picks among the matches (layers are
// searched from the top presentation down, each in tree order). Nodes of screens that are not
// on top of their stack are not searched.
struct Query {
  std::optional<std::string> id;            // accessibility identifier
  std::optional<std::string> text;          // the whole text of a Text node
  std::optional<std::string> textContaining;
  std::optional<NodeKind> kind;
  std::size_t index = 0;

  Query nth(std::size_t i) const {
    Query q = *this;
    q.index = i;
    return q;
  }
  Query ofKind(NodeKind k) const {
    Query q = *this;
    q.kind = k;
    return q;
  }
  std::string describe() const;
};
Query byId(std::string id);
Query byText(std::string text);
Query byTextContaining(std::string fragment);
Query byKind(NodeKind kind);

// A found node. It remembers how it was found and looks again on every use, so it stays valid
// across renders. Reading or acting on a node that is not there throws with the current dump.
// Actions return whether the touch or edit took effect (false: disabled, hidden, not hit-testable,
// under a presentation, under a ZStack layer or overlay that takes touches all over it, refused
// by the field, ...).
class NodeHandle {
 public:
  bool exists() const;

  NodeKind kind() const;
  // A text's text; a button's or container's texts joined by " "; a field's current text.
  std::string text() const;
  std::optional<std::string> accessibilityId() const;
  bool disabled() const;  // itself or an ancestor
  bool hidden() const;    // itself or an ancestor
  bool hittable() const;  // a tap could reach it now
  std::optional<ViewColor> foreground() const;   // as inherited (innermost wins)
  std::optional<ViewColor> background() const;   // its own background colour
  std::optional<TextStyle> style() const;        // as inherited
  std::optional<Font> font() const;              // the style's or an explicit font, as inherited
  std::optional<int> lineLimit() const;
  std::vector<TextSpan> spans() const;
  std::optional<std::string> imageName() const;
  bool isSystemImage() const;
  std::string placeholder() const;
  bool focused() const;
  std::optional<KeyboardKind> keyboard() const;
  std::optional<bool> isOn() const;
  std::optional<int> selection() const;
  std::shared_ptr<View> view() const;  // for view nodes
  template <class V>
  V* viewAs() const {
    return dynamic_cast<V*>(view().get());
  }
  PlatformTextField* field() const;
  const detail::NodeData& data() const;
  // The innermost modifier of type M (include node_data.hpp for the types).
  template <class M>
  const M* modifier() const {
    return firstOf<M>(data());
  }
  std::string dump() const;

  // Search inside this node.
  NodeHandle find(Query q) const;
  std::vector<NodeHandle> findAll(Query q) const;

  bool tap();
  bool longPress();
  bool type(std::string_view text);         // one edit per character, at the end
  bool paste(std::string_view text);        // one edit, at the end
  bool deleteBackward(std::size_t characters = 1);
  bool replace(Utf16Range range, std::string_view replacement);
  bool focus();
  void blur();
  bool submit();              // the return key
  bool pressKeyboardDone();   // the keyboard accessory's button
  bool tapLink(std::size_t index = 0);
  bool longPressLink(std::size_t index = 0);
  bool select(int option);    // pickers
  bool selectWheelRow(int row);  // a classic field's picker wheel
  // A scroll reader's last `scrollTo`.
  std::optional<ScrollProxy::Target> scrollTarget() const;
  // Reports a measured size, as the layout pass does (size listeners fire on changes only).
  void reportSize(Size size);
  // Where the layout pass put it (points, screen coordinates; all modifiers included).
  Rect frame() const;
  // A text's laid-out line count (0 for other nodes).
  int lineCount() const;
  // The node alone, drawn on a transparent background at its frame's size.
  std::optional<RasterImage> snapshot(double scale = 1) const;

  // Web views.
  std::optional<std::string> loadedUrl() const;
  NavigationPolicy simulateNavigation(std::optional<std::string> url);
  PermissionDecision simulatePermissionRequest(std::optional<std::string> host);
  void simulateNewWindow(std::string url);

 private:
  friend class ViewHost;
  NodeHandle(ViewHost* host, std::vector<Query> chain) : host_(host), chain_(std::move(chain)) {}
  template <class M, class D>
  static const M* firstOf(const D& d) {
    return d.template first<M>();
  }
  ViewHost* host_;
  std::vector<Query> chain_;
};

// ---- what is shown

struct ScreenInfo {
  std::size_t depth = 0;  // 0: the root screen of its stack
  std::optional<NavigationPath::Element> step;  // the path element shown; none for the root
  std::shared_ptr<View> view;  // the screen's view object, when its content is one
  std::string title;
  TitleDisplayMode titleDisplayMode = TitleDisplayMode::automatic;
  bool backButtonHidden = false;
  bool navigationBarHidden = false;
  bool hasSystemBackButton = false;

  template <class V>
  V* viewAs() const {
    return dynamic_cast<V*>(view.get());
  }
  template <class T>
  const T* stepAs() const {
    return step && *step->type == typeid(T) ? static_cast<const T*>(step->value.get()) : nullptr;
  }
};

enum class PresentationKind : std::uint8_t { sheet, fullScreenCover, alert };

struct PresentationInfo {
  PresentationKind kind = PresentationKind::sheet;
  std::vector<Detent> detents;  // sheets (empty: large)
  bool interactiveDismissDisabled = false;
  bool animated = true;  // false when a transaction disabled animations
  std::optional<ViewColor> background;
  std::string title;  // alerts
  std::optional<std::string> message;
  std::vector<std::string> buttons;
  std::shared_ptr<View> view;  // the content's view object, when it is one
};

// ---- hand-over to a host

// The host's navigation controller as the module sees it: the module's root is pushed onto it
// (animated) and pops itself when it dismisses.
class TIVARO_API HostNavigation {
 public:
  virtual ~HostNavigation() = default;
  virtual void push(Node view, bool animated) = 0;
  virtual void pop(bool animated) = 0;
};

class TIVARO_API ViewHost : public HostNavigation {
 public:
  struct Options {
    PlatformServices services;                 // missing ones: Linux defaults
    std::shared_ptr<Application> application;  // none: a new one
  };

  explicit ViewHost(Scheduler& mainScheduler);
  ViewHost(Scheduler& mainScheduler, Options options);
  ~ViewHost() override;
  ViewHost(const ViewHost&) = delete;
  ViewHost& operator=(const ViewHost&) = delete;

  // ---- content
  // Shows a root (a view object converts to a Node). Its `dismiss` runs the root dismiss handler.
  void show(Node root);
  void setRootDismissHandler(std::function<void()> handler);
  // HostNavigation: pushed views cover the shown root; their `dismiss` pops them.
  void push(Node view, bool animated) override;
  void pop(bool animated) override;
  std::size_t hostStackDepth() const;
  bool lastPushAnimated() const;

  // ---- environment
  // The module's role colours; system colours resolve without it.
  void setColorResolver(std::function<std::optional<Color>(const ViewColor& role, ColorScheme)> resolver);
  Color resolve(const ViewColor& color) const;
  ColorScheme colorScheme() const;
  Size screenSize() const;
  Application& application();
  const PlatformServices& services() const;
  Scheduler& scheduler();

  // ---- rendering
  void setNeedsRender();
  // Renders now if anything changed (repeats while actions keep changing state).
  void render();
  // Runs what the main scheduler has due and renders, until nothing changes.
  void settle();
  // TestHost installs "run the due tasks of the TestScheduler" here.
  void setSettleHook(std::function<void()> hook);
  std::size_t renderCount() const;
  // Whether each render is laid out at the screen size so that `.onSizeChange` listeners get
  // measured sizes (on change only) and geometry readers the size they were given. On by
  // default; TestHost starts with it off, so screen tests inject sizes with `reportSize`
  // unless they turn it on.
  void setReportsMeasuredSizes(bool on);
  bool reportsMeasuredSizes() const;

  // ---- pictures of what is shown (laid out at the screen size, drawn with Cairo)
  // The whole screen with its presentations; nothing when the screen size is empty.
  std::optional<RasterImage> snapshot(double scale = 1);
  std::vector<std::uint8_t> snapshotPng(double scale = 1);
  // One call from a test: `host.saveSnapshot("out/home.png")`. False when nothing was written.
  bool saveSnapshot(const std::filesystem::path& path, double scale = 1);
  // The shown root alone at its ideal size (a proposed width instead, when given), vertical size
  // fixed, on a transparent background; nothing when that size is empty.
  std::optional<RasterImage> snapshotRoot(std::optional<double> width = std::nullopt, double scale = 1);

  // ---- reading what is shown
  std::string dump();
  NodeHandle find(Query q);
  std::vector<NodeHandle> findAll(Query q);
  bool exists(Query q);
  std::size_t count(Query q);
  // The top screen of the innermost navigation stack in the top layer that has one.
  ScreenInfo topScreen();
  // Screens of that stack's path (0 when only its root shows).
  std::size_t navigationDepth();
  std::vector<PresentationInfo> presentations();
  std::optional<PresentationInfo> topPresentation();
  StatusBarStyle statusBarStyle();
  // The focused field's node, if any.
  std::optional<NodeHandle> focusedField();

  // ---- acting as a person would (each settles afterwards)
  bool tap(Query q) { return find(std::move(q)).tap(); }
  bool longPress(Query q) { return find(std::move(q)).longPress(); }
  bool type(Query q, std::string_view text) { return find(std::move(q)).type(text); }
  bool paste(Query q, std::string_view text) { return find(std::move(q)).paste(text); }
  bool deleteBackward(Query q, std::size_t characters = 1) { return find(std::move(q)).deleteBackward(characters); }
  bool focus(Query q) { return find(std::move(q)).focus(); }
  bool submit(Query q) { return find(std::move(q)).submit(); }
  bool tapLink(Query q, std::size_t index = 0) { return find(std::move(q)).tapLink(index); }
  bool select(Query q, int option) { return find(std::move(q)).select(option); }
  // The system back item of the top stack (refused when hidden or at the root).
  bool goBack();
  // Swipes the top sheet down (refused when interactive dismissal is disabled).
  bool swipeDownSheet();
  // Taps a button of the top alert by its title.
  bool tapAlertButton(const std::string& title);
  // The keyboard's Done for whichever field is focused.
  bool pressKeyboardDone();
  // Ends editing of the focused field.
  void hideKeyboard();
  // A pan gesture in the key window (observers only; no view reacts to pans).
  void pan(std::vector<PanState> states = {PanState::began, PanState::changed, PanState::ended});

  struct Impl;

 private:
  friend class NodeHandle;
  std::shared_ptr<Impl> impl_;
};

}  // namespace tivaro::platform
