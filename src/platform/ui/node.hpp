#pragma once
// Node: one element of a declarative view tree, plus the builders and typed modifiers screens
// are written with. A screen's `body()` returns a Node; builders are plain functions and every
// modifier returns a new Node, so a description reads line for line:
//
//   VStack({.alignment = HAlign::leading, .spacing = 16}, {
//       Text(title).style(styles::titleScreen).foreground(ColorRole::text),
//       TextField(bind(vm_->name), placeholder).accessibilityIdentifier("nameField"),
//       Spacer(),
//   })
//   .padding(Edge::horizontal, 24)
//   .background(ColorRole::background, {.ignoresSafeAreaEdges = Edge::all})
//   .sheet(bind(vm_->showHelp), [] { return Embed<HelpSheet>(); })
//   .onAppear([vm = vm_] { vm->appeared(); })
//   .onChange(vm_->nextStep.get(), [this](const Step&, const Step& step) { ... });
//
// Nodes are immutable and share their data: copying a Node copies one pointer, and a modifier
// applied to a temporary edits it in place (no copies of subtrees). Modifiers keep their order
// (`.padding(8).background(c)` differs from `.background(c).padding(8)`) for layout and drawing;
// state-like ones (disabled, hidden, foreground, font) apply to the whole subtree.
//
// Identity: a node's identity is its position in its parent plus its kind (and view type), or
// the key given with `.identity(key)` / `ForEach`. Appear and disappear actions, `onChange`,
// view state, field state and presentations follow identity; a new key rebuilds the subtree.
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "../async/cancellable.hpp"
#include "../text/text.hpp"
#include "binding.hpp"
#include "geometry.hpp"
#include "view_color.hpp"
#include "tivaro/export.hpp"

namespace tivaro::platform {

class View;
class Node;
class NavigationPath;
class PlatformTextField;
struct Environment;

enum class NodeKind : std::uint8_t {
  empty,
  group,
  vstack,
  hstack,
  zstack,
  spacer,
  divider,
  text,
  image,
  shape,
  button,
  textField,
  secureField,
  textEditor,
  platformTextField,
  picker,
  toggle,
  scrollView,
  scrollReader,
  geometryReader,
  environmentReader,
  progress,
  webView,
  view,
  navigationStack,
  // Made by the host while rendering (they appear in dumps and can be searched by kind).
  screen,
  navigationBar,
  alert,
};
const char* kindName(NodeKind kind);

// ---- option and descriptor types -------------------------------------------------------------

struct VStackOptions {
  HAlign alignment = HAlign::center;
  std::optional<double> spacing{};  // absent: the platform's default spacing
  bool lazy = false;
};
struct HStackOptions {
  VAlign alignment = VAlign::center;
  std::optional<double> spacing{};
  bool lazy = false;
};
struct ZStackOptions {
  Alignment alignment = Alignment::center;
};

// `.frame({.width = 22, .height = 22})`, `.frame({.maxWidth = infinity, .alignment = Alignment::leading})`.
struct Frame {
  std::optional<double> width{}, height{};
  std::optional<double> minWidth{}, idealWidth{}, maxWidth{};
  std::optional<double> minHeight{}, idealHeight{}, maxHeight{};
  Alignment alignment = Alignment::center;
  bool operator==(const Frame&) const = default;
};

enum class ShapeKind : std::uint8_t { rectangle, roundedRectangle, capsule, circle, ellipse };
struct ShapeSpec {
  ShapeKind kind = ShapeKind::rectangle;
  double cornerRadius = 0;
  bool continuousCorners = false;
  Corner corners = Corner::all;
  bool operator==(const ShapeSpec&) const = default;

  static ShapeSpec rectangle() { return {}; }
  static ShapeSpec roundedRectangle(double radius, bool continuous = false, Corner corners = Corner::all) {
    return {ShapeKind::roundedRectangle, radius, continuous, corners};
  }
  static ShapeSpec capsule() { return {ShapeKind::capsule}; }
  static ShapeSpec circle() { return {ShapeKind::circle}; }
};

struct StrokeStyle {
  double width = 1;
  std::vector<double> dash{};  // empty: solid
  bool operator==(const StrokeStyle&) const = default;
};

// `.border(ColorRole::inputLine, {.width = 1, .shape = ShapeSpec::roundedRectangle(10, true)})`.
struct BorderOptions {
  double width = 1;
  ShapeSpec shape{};
  std::vector<double> dash{};
};

struct Shadow {
  ViewColor color = ViewColor(Color::black()).opacity(0.33);
  double radius = 0;
  double x = 0;
  double y = 0;
  bool operator==(const Shadow&) const = default;
};

struct BackgroundOptions {
  Alignment alignment = Alignment::center;
  Edge ignoresSafeAreaEdges = Edge::none;
};

enum class ImageRendering : std::uint8_t { original, asTemplate };
enum class KeyboardKind : std::uint8_t { standard, asciiCapable, numberPad, phonePad, decimalPad, emailAddress, url };
enum class ReturnKey : std::uint8_t { standard, done, go, next, search, send };
enum class ButtonRole : std::uint8_t { none, cancel, destructive };
enum class TitleDisplayMode : std::uint8_t { automatic, inlineTitle, largeTitle };
enum class StatusBarStyle : std::uint8_t { automatic, lightContent, darkContent };
enum class ToolbarPlacement : std::uint8_t { leading, trailing, principal };
enum class Transition : std::uint8_t { identity, opacity, slide, scale, moveTop, moveBottom, moveLeading, moveTrailing };

// Animations are recorded, not played: state changes apply at once and the descriptor is kept
// for renderers and tests.
struct Animation {
  enum class Curve : std::uint8_t { standard, linear, easeIn, easeOut, easeInOut, spring };
  Curve curve = Curve::standard;
  double duration = 0.35;
  bool operator==(const Animation&) const = default;
  static Animation linear(double seconds) { return {Curve::linear, seconds}; }
  static Animation easeInOut(double seconds = 0.35) { return {Curve::easeInOut, seconds}; }
  static Animation standard() { return {}; }
};
struct Transaction {
  bool disablesAnimations = false;
  std::optional<Animation> animation{};
};

// Runs `change` at once (state applies immediately); the animation only describes it.
inline void withAnimation(const Animation&, const std::function<void()>& change) { change(); }

// Sheet heights: the system's medium and large detents, a fraction of the screen or a height.
struct Detent {
  enum class Kind : std::uint8_t { medium, large, fraction, height };
  Kind kind = Kind::large;
  double value = 0;
  bool operator==(const Detent&) const = default;
  static Detent medium() { return {Kind::medium}; }
  static Detent large() { return {Kind::large}; }
  static Detent fraction(double f) { return {Kind::fraction, f}; }
  static Detent height(double points) { return {Kind::height, points}; }
};

struct SheetOptions {
  std::vector<Detent> detents{};            // empty: large
  std::function<void()> onDismiss{};        // after the sheet is gone, however it went
  bool interactiveDismissDisabled = false;  // refuses the swipe down
};
struct CoverOptions {
  std::function<void()> onDismiss{};
};

// A button of a system alert; tapping it runs `action` and lowers the alert.
struct AlertButton {
  std::string title{};
  ButtonRole role = ButtonRole::none;
  std::function<void()> action{};
};

// A button style receives the label and the pressed state and returns the styled view.
using ButtonStyle = std::function<Node(Node label, bool isPressed)>;

// A tappable range of a text; without `onTap` a tap opens `url` through the URL opener.
struct TextLink {
  std::string url{};
  std::function<void()> onTap{};
  std::function<void()> onLongPress{};
};

// Attributes of a range of a text (UTF-16 range).
struct TextSpan {
  Utf16Range range{};
  std::optional<Font> font{};
  std::optional<ViewColor> color{};
  bool bold = false;
  bool italic = false;
  bool underline = false;
  std::optional<ViewColor> underlineColor{};
  std::optional<double> tracking{};
  std::optional<TextLink> link{};
};

enum class PermissionDecision : std::uint8_t { prompt, grant, deny };
enum class NavigationPolicy : std::uint8_t { cancel, allow };

// The embedded web view: the page is loaded once, when the node is first shown; a URL that does
// not parse loads nothing. Without handlers camera/microphone requests are denied and every
// navigation is allowed.
struct WebViewOptions {
  std::string url{};
  std::chrono::duration<double> timeout{60.0};
  bool scrollable = true;
  std::function<PermissionDecision(const std::optional<std::string>& host)> onPermissionRequest{};
  std::function<NavigationPolicy(const std::string& url)> onNavigation{};
};

struct GeometryProxy {
  Size size{};
};

// Handed to a `ScrollReader` builder; `scrollTo(id)` is recorded for renderers and tests.
class ScrollProxy {
 public:
  struct Target {
    std::string id{};
    std::optional<Alignment> anchor{};
  };
  ScrollProxy();
  void scrollTo(const std::string& id, std::optional<Alignment> anchor = std::nullopt) const;
  std::optional<Target> lastTarget() const;
  std::size_t scrollCount() const;

 private:
  struct State;
  std::shared_ptr<State> state_;
};

namespace detail {
struct NodeData;
struct Modifier;

// Type-erased `onChange(of:)`: the value compared between renders and the action.
struct OnChangeSpec {
  const std::type_info* type = nullptr;
  std::shared_ptr<const void> value{};
  bool (*equal)(const void*, const void*) = nullptr;
  std::function<void(const void* oldValue, const void* newValue)> fire{};
};

// `navigationDestination`: builds the screen for path elements of one type.
struct DestinationSpec {
  const std::type_info* type = nullptr;
  std::function<Node(const void* element)> build{};
};

// Type-erased `onReceive`: how to subscribe to the source and what to do with each event.
struct ReceiveSpec {
  const void* source = nullptr;  // a different source starts a new subscription
  std::function<Cancellable(std::function<void(const void* value)> deliver)> subscribe{};
  std::function<void(const void* value)> action{};
};

template <class Observer>
struct ObserverArgument;
template <class R, class A>
struct ObserverArgument<std::function<R(A)>> {
  using type = std::decay_t<A>;
};

template <class K>
std::string identityKey(const K& key);
}  // namespace detail

// Declares a modifier for temporaries (edited in place) and for named nodes (copied first).
#define TIVARO_NODE_MODIFIER(name, params, args) \
  Node name params &&;                            \
  Node name params const& { return Node(*this).name args; }

class TIVARO_API Node {
 public:
  // The empty view.
  Node();
  explicit Node(std::shared_ptr<detail::NodeData> data);
  // A view object (`std::make_shared<Screen>(...)`) stands wherever a node is expected.
  template <class V>
    requires std::is_convertible_v<V*, View*>
  Node(std::shared_ptr<V> view)  // NOLINT: implicit on purpose
      : Node(fromView(std::shared_ptr<View>(std::move(view)))) {}

  NodeKind kind() const;
  const detail::NodeData& data() const { return *d_; }

  // ---- layout
  TIVARO_NODE_MODIFIER(padding, (), ())  // the platform's default padding (16) on every edge
  TIVARO_NODE_MODIFIER(padding, (double all), (all))
  TIVARO_NODE_MODIFIER(padding, (Edge edges, double amount), (edges, amount))  // negative allowed
  TIVARO_NODE_MODIFIER(padding, (EdgeInsets insets), (insets))
  TIVARO_NODE_MODIFIER(frame, (Frame f), (std::move(f)))
  TIVARO_NODE_MODIFIER(frame, (double width, double height), (width, height))
  TIVARO_NODE_MODIFIER(fixedSize, (bool horizontal = true, bool vertical = true), (horizontal, vertical))
  TIVARO_NODE_MODIFIER(offset, (double x, double y), (x, y))
  TIVARO_NODE_MODIFIER(ignoresSafeArea, (Edge edges = Edge::all), (edges))
  TIVARO_NODE_MODIFIER(zIndex, (double z), (z))
  TIVARO_NODE_MODIFIER(aspectRatio, (std::optional<double> ratio, ContentMode mode), (ratio, mode))
  TIVARO_NODE_MODIFIER(layoutPriority, (double priority), (priority))

  // ---- drawing
  TIVARO_NODE_MODIFIER(foreground, (ViewColor color), (std::move(color)))  // text, symbol and template tint
  TIVARO_NODE_MODIFIER(tint, (ViewColor color), (std::move(color)))
  TIVARO_NODE_MODIFIER(background, (ViewColor color, BackgroundOptions options = {}), (std::move(color), options))
  TIVARO_NODE_MODIFIER(background, (Node content, Alignment alignment = Alignment::center), (std::move(content), alignment))
  TIVARO_NODE_MODIFIER(overlay, (Node content, Alignment alignment = Alignment::center), (std::move(content), alignment))
  TIVARO_NODE_MODIFIER(overlay, (ViewColor color), (std::move(color)))
  TIVARO_NODE_MODIFIER(clip, (ShapeSpec shape), (shape))
  TIVARO_NODE_MODIFIER(cornerRadius, (double radius), (radius))
  TIVARO_NODE_MODIFIER(border, (ViewColor color, BorderOptions options = {}), (std::move(color), std::move(options)))
  TIVARO_NODE_MODIFIER(shadow, (Shadow s), (std::move(s)))
  TIVARO_NODE_MODIFIER(opacity, (double value), (value))
  TIVARO_NODE_MODIFIER(brightness, (double amount), (amount))
  TIVARO_NODE_MODIFIER(compositingGroup, (), ())
  // Shapes: fill and outline.
  TIVARO_NODE_MODIFIER(fill, (ViewColor color), (std::move(color)))
  TIVARO_NODE_MODIFIER(stroke, (ViewColor color, StrokeStyle style = {}), (std::move(color), std::move(style)))
  // Images.
  TIVARO_NODE_MODIFIER(resizable, (), ())
  TIVARO_NODE_MODIFIER(renderingMode, (ImageRendering mode), (mode))
  TIVARO_NODE_MODIFIER(scaledToFit, (), ())
  TIVARO_NODE_MODIFIER(scaledToFill, (), ())

  // ---- text
  TIVARO_NODE_MODIFIER(font, (Font f), (std::move(f)))
  TIVARO_NODE_MODIFIER(style, (TextStyle s), (std::move(s)))  // a named text style
  TIVARO_NODE_MODIFIER(bold, (bool on = true), (on))
  TIVARO_NODE_MODIFIER(italic, (bool on = true), (on))
  TIVARO_NODE_MODIFIER(underline, (bool on = true, std::optional<ViewColor> color = std::nullopt), (on, std::move(color)))
  TIVARO_NODE_MODIFIER(tracking, (double points), (points))
  TIVARO_NODE_MODIFIER(lineSpacing, (double points), (points))
  // Every line exactly this high, whatever its fonts (line spacing is then not added).
  TIVARO_NODE_MODIFIER(lineHeight, (double points), (points))
  TIVARO_NODE_MODIFIER(lineLimit, (std::optional<int> lines), (lines))
  TIVARO_NODE_MODIFIER(multilineTextAlignment, (TextAlignment alignment), (alignment))

  // ---- interaction and state
  TIVARO_NODE_MODIFIER(disabled, (bool on = true), (on))           // the whole subtree ignores input
  TIVARO_NODE_MODIFIER(hidden, (bool on = true), (on))             // invisible, keeps its place
  TIVARO_NODE_MODIFIER(removed, (bool on = true), (on))            // not in the tree at all
  TIVARO_NODE_MODIFIER(allowsHitTesting, (bool on), (on))
  TIVARO_NODE_MODIFIER(contentShape, (ShapeSpec shape), (shape))   // the whole shape takes taps
  TIVARO_NODE_MODIFIER(buttonStyle, (ButtonStyle style), (std::move(style)))  // buttons in the subtree
  TIVARO_NODE_MODIFIER(accessibilityIdentifier, (std::string id), (std::move(id)))
  TIVARO_NODE_MODIFIER(onTapGesture, (std::function<void()> action, int count = 1), (std::move(action), count))
  TIVARO_NODE_MODIFIER(onLongPressGesture, (std::function<void()> action), (std::move(action)))
  // Identity that forces a rebuild when the key changes (`.identity(router->flowIdentifier.get())`).
  template <class K>
  Node identity(const K& key) && {
    return std::move(*this).identityKey(detail::identityKey(key));
  }
  template <class K>
  Node identity(const K& key) const& {
    return Node(*this).identityKey(detail::identityKey(key));
  }

  // ---- lifecycle
  TIVARO_NODE_MODIFIER(onAppear, (std::function<void()> action), (std::move(action)))
  TIVARO_NODE_MODIFIER(onDisappear, (std::function<void()> action), (std::move(action)))
  TIVARO_NODE_MODIFIER(task, (std::function<void()> action), (std::move(action)))  // runs on every appearance
  // Fires after a render in which `value` differs from the previous render's value, with the old
  // and the new value (or only the new one, if `action` takes one argument).
  template <class T, class F>
  Node onChange(const T& value, F action) && {
    return std::move(*this).onChangeSpec(makeOnChange(value, std::move(action)));
  }
  template <class T, class F>
  Node onChange(const T& value, F action) const& {
    return Node(*this).onChangeSpec(makeOnChange(value, std::move(action)));
  }
  // Runs `action` on every event of `source` for as long as this node is in the tree (also while
  // its screen is covered): after each assignment of a Published (with the new value or none),
  // on each notify of a change signal, or on each value of a stream.
  template <class S, class F>
  Node onReceive(S& source, F action) && {
    return std::move(*this).receiveSpec(makeReceive(source, std::move(action)));
  }
  template <class S, class F>
  Node onReceive(S& source, F action) const& {
    return Node(*this).receiveSpec(makeReceive(source, std::move(action)));
  }
  // Named notifications of a notification centre (`.onReceive(center, "INTERACTION", ...)`);
  // the action takes the notification or nothing.
  template <class Center, class F>
  Node onReceive(Center& center, std::string name, F action) && {
    return std::move(*this).receiveSpec(makeNotificationReceive(center, std::move(name), std::move(action)));
  }
  template <class Center, class F>
  Node onReceive(Center& center, std::string name, F action) const& {
    return Node(*this).receiveSpec(makeNotificationReceive(center, std::move(name), std::move(action)));
  }
  // Called with the measured size when it changes (the layout pass reports it; tests can too).
  TIVARO_NODE_MODIFIER(onSizeChange, (std::function<void(Size)> action), (std::move(action)))

  // ---- presentations, bound to flags
  TIVARO_NODE_MODIFIER(sheet, (Binding<bool> isPresented, std::function<Node()> content, SheetOptions options = {}),
                       (std::move(isPresented), std::move(content), std::move(options)))
  TIVARO_NODE_MODIFIER(fullScreenCover,
                       (Binding<bool> isPresented, std::function<Node()> content, CoverOptions options = {}),
                       (std::move(isPresented), std::move(content), std::move(options)))
  TIVARO_NODE_MODIFIER(alert,
                       (std::string title, Binding<bool> isPresented, std::vector<AlertButton> buttons,
                        std::optional<std::string> message = std::nullopt),
                       (std::move(title), std::move(isPresented), std::move(buttons), std::move(message)))
  // Inside a sheet's content: its detents (re-read on every render, so they may follow a height).
  TIVARO_NODE_MODIFIER(presentationDetents, (std::vector<Detent> detents), (std::move(detents)))
  TIVARO_NODE_MODIFIER(interactiveDismissDisabled, (bool on = true), (on))
  // Inside a cover's or sheet's content: the presentation's own background (clear: transparent).
  TIVARO_NODE_MODIFIER(presentationBackground, (ViewColor color), (std::move(color)))
  TIVARO_NODE_MODIFIER(animation, (Animation a), (a))
  TIVARO_NODE_MODIFIER(transition, (Transition t), (t))
  TIVARO_NODE_MODIFIER(transaction, (Transaction t), (std::move(t)))

  // ---- navigation (read by the enclosing navigation stack for the screen they are on)
  TIVARO_NODE_MODIFIER(navigationTitle, (std::string title), (std::move(title)))
  TIVARO_NODE_MODIFIER(navigationBarTitleDisplayMode, (TitleDisplayMode mode), (mode))
  TIVARO_NODE_MODIFIER(navigationBarBackButtonHidden, (bool on = true), (on))
  TIVARO_NODE_MODIFIER(navigationBarHidden, (bool on = true), (on))
  TIVARO_NODE_MODIFIER(toolbarItem, (ToolbarPlacement placement, Node content), (placement, std::move(content)))
  TIVARO_NODE_MODIFIER(statusBarStyle, (StatusBarStyle s), (s))
  // How the enclosing stack builds the screen for a path element of type T.
  template <class T, class F>
  Node navigationDestination(F build) && {
    return std::move(*this).destinationSpec(makeDestination<T>(std::move(build)));
  }
  template <class T, class F>
  Node navigationDestination(F build) const& {
    return Node(*this).destinationSpec(makeDestination<T>(std::move(build)));
  }

  // ---- text input
  TIVARO_NODE_MODIFIER(keyboardType, (KeyboardKind kind), (kind))
  TIVARO_NODE_MODIFIER(submitLabel, (ReturnKey key), (key))
  TIVARO_NODE_MODIFIER(focused, (Binding<bool> isFocused), (std::move(isFocused)))
  TIVARO_NODE_MODIFIER(onSubmit, (std::function<void()> action), (std::move(action)))
  TIVARO_NODE_MODIFIER(onFocusChange, (std::function<void(bool focused)> action), (std::move(action)))
  // A keyboard accessory toolbar with one button (e.g. "Done") that ends editing.
  TIVARO_NODE_MODIFIER(keyboardDoneButton, (std::string title), (std::move(title)))
  TIVARO_NODE_MODIFIER(autocorrectionDisabled, (bool on = true), (on))

 private:
  static Node fromView(std::shared_ptr<View> view);
  Node identityKey(std::string key) &&;
  Node onChangeSpec(std::shared_ptr<const detail::OnChangeSpec> spec) &&;
  Node destinationSpec(std::shared_ptr<const detail::DestinationSpec> spec) &&;
  Node receiveSpec(std::shared_ptr<const detail::ReceiveSpec> spec) &&;
  Node with(detail::Modifier m) &&;
  detail::NodeData& mut();

  template <class T, class F>
  static std::shared_ptr<const detail::OnChangeSpec> makeOnChange(const T& value, F action) {
    auto spec = std::make_shared<detail::OnChangeSpec>();
    spec->type = &typeid(T);
    spec->value = std::make_shared<const T>(value);
    spec->equal = [](const void* a, const void* b) {
      return static_cast<bool>(*static_cast<const T*>(a) == *static_cast<const T*>(b));
    };
    if constexpr (std::is_invocable_v<F&, const T&, const T&>) {
      spec->fire = [action = std::move(action)](const void* o, const void* n) mutable {
        action(*static_cast<const T*>(o), *static_cast<const T*>(n));
      };
    } else {
      spec->fire = [action = std::move(action)](const void*, const void* n) mutable {
        action(*static_cast<const T*>(n));
      };
    }
    return spec;
  }

  template <class T, class F>
  static std::function<void(const void*)> receiveAction(F action) {
    return [action = std::move(action)](const void* v) mutable {
      if constexpr (std::is_invocable_v<F&, const T&>) {
        action(*static_cast<const T*>(v));
      } else {
        action();
      }
    };
  }

  template <class S, class F>
  static std::shared_ptr<const detail::ReceiveSpec> makeReceive(S& source, F action) {
    auto spec = std::make_shared<detail::ReceiveSpec>();
    spec->source = &source;
    if constexpr (requires { source.didChange().observe(std::function<void()>()); }) {
      using T = std::decay_t<decltype(source.get())>;
      spec->subscribe = [&source](std::function<void(const void*)> deliver) {
        return source.didChange().observe([&source, deliver] { deliver(&source.get()); });
      };
      spec->action = receiveAction<T>(std::move(action));
    } else if constexpr (requires { source.observe(std::function<void()>()); }) {
      spec->subscribe = [&source](std::function<void(const void*)> deliver) {
        return source.observe([deliver] { deliver(nullptr); });
      };
      spec->action = [action = std::move(action)](const void*) mutable { action(); };
    } else {
      using T = typename S::Output;
      spec->subscribe = [&source](std::function<void(const void*)> deliver) {
        return source.sink([deliver](const T& v) { deliver(&v); });
      };
      spec->action = receiveAction<T>(std::move(action));
    }
    return spec;
  }

  template <class Center, class F>
  static std::shared_ptr<const detail::ReceiveSpec> makeNotificationReceive(Center& center, std::string name, F action) {
    using N = typename detail::ObserverArgument<typename Center::Observer>::type;
    auto spec = std::make_shared<detail::ReceiveSpec>();
    spec->source = &center;
    spec->subscribe = [&center, name](std::function<void(const void*)> deliver) {
      return center.observe(name, [deliver](const N& notification) { deliver(&notification); });
    };
    spec->action = receiveAction<N>(std::move(action));
    return spec;
  }

  template <class T, class F>
  static std::shared_ptr<const detail::DestinationSpec> makeDestination(F build) {
    auto spec = std::make_shared<detail::DestinationSpec>();
    spec->type = &typeid(T);
    spec->build = [build = std::move(build)](const void* e) -> Node { return build(*static_cast<const T*>(e)); };
    return spec;
  }

  std::shared_ptr<detail::NodeData> d_;
};

#undef TIVARO_NODE_MODIFIER

// Joins two texts into one (each part keeps its own font, colour and decorations).
Node operator+(const Node& a, const Node& b);

// ---- builders -------------------------------------------------------------------------------

Node EmptyView();
// A transparent container: its children are placed by the parent; modifiers apply to each.
Node Group(std::vector<Node> children);
Node VStack(VStackOptions options, std::vector<Node> children);
Node VStack(std::vector<Node> children);
Node HStack(HStackOptions options, std::vector<Node> children);
Node HStack(std::vector<Node> children);
Node ZStack(ZStackOptions options, std::vector<Node> children);
Node ZStack(std::vector<Node> children);
Node LazyVStack(VStackOptions options, std::vector<Node> children);
Node LazyHStack(HStackOptions options, std::vector<Node> children);
Node Spacer(std::optional<double> minLength = std::nullopt);
Node Divider();

Node Text(std::string text);
// A text with attributed ranges (bold, underline, links...), ranges in UTF-16 units.
Node Text(std::string text, std::vector<TextSpan> spans);

Node Image(std::string name);             // an image of the module's resources
Node SystemImage(std::string symbol);     // a system symbol ("chevron.right")

Node Shape(ShapeSpec shape);
Node Rectangle();
Node RoundedRectangle(double radius, bool continuous = false, Corner corners = Corner::all);
Node Capsule();
Node Circle();
// A colour as a view (fills the space offered): dimming layers, hairlines.
Node ColorView(ViewColor color);

Node Button(std::function<void()> action, Node label);
Node Button(std::string title, std::function<void()> action, ButtonRole role = ButtonRole::none);

Node TextField(Binding<std::string> text, std::string placeholder = {});
Node SecureField(Binding<std::string> text, std::string placeholder = {});
Node TextEditor(Binding<std::string> text);
// A field of the classic view layer: `make` configures the field once per identity (delegate,
// keyboard, placeholder); `update` runs on every render. The field keeps its own text.
Node ClassicTextField(std::function<void(PlatformTextField&)> make,
                      std::function<void(PlatformTextField&)> update = nullptr);

Node Picker(Binding<int> selection, std::vector<std::string> options, std::string label = {});
Node Toggle(Binding<bool> isOn, Node label = EmptyView());

Node ScrollView(Node content, Axis axis = Axis::vertical, bool showsIndicators = true);
Node ScrollReader(std::function<Node(ScrollProxy proxy)> content);
Node GeometryReader(std::function<Node(GeometryProxy geometry)> content);
Node EnvironmentReader(std::function<Node(const Environment& environment)> content);

Node ProgressView(std::optional<double> fraction = std::nullopt);
Node WebView(WebViewOptions options);

// A type-erased view object (the factory's screens, components with state).
Node AnyView(std::shared_ptr<View> view);
template <class V, class... Args>
Node Embed(Args&&... args) {
  return AnyView(std::make_shared<V>(std::forward<Args>(args)...));
}

// A navigation stack bound to a path; screens for path elements come from the destinations
// declared with `.navigationDestination<T>(...)` on the stack or in its root content.
Node NavigationStack(Binding<NavigationPath> path, Node root);

// One child per item, each with the identity `key(item)`.
template <class Items, class Key, class Build>
Node ForEach(const Items& items, Key key, Build build) {
  std::vector<Node> children;
  for (const auto& item : items) children.push_back(Node(build(item)).identity(key(item)));
  return Group(std::move(children));
}

// Conditional content with branch identity (the two branches never share state).
Node If(bool condition, Node then, Node otherwise = EmptyView());
template <class F>
  requires std::is_invocable_v<F&>
Node If(bool condition, F then) {
  return condition ? If(true, Node(then())) : If(false, EmptyView());
}

namespace detail {
template <class K>
concept StringLike = std::is_convertible_v<const K&, std::string_view>;
template <class K>
concept HasToString = requires(const K& k) {
  { to_string(k) } -> std::convertible_to<std::string>;
};

template <class K>
std::string identityKey(const K& key) {
  if constexpr (StringLike<K>) {
    return std::string(std::string_view(key));
  } else if constexpr (std::is_arithmetic_v<K>) {
    return std::to_string(key);
  } else if constexpr (std::is_enum_v<K>) {
    return std::to_string(static_cast<long long>(key));
  } else if constexpr (HasToString<K>) {
    return to_string(key);
  } else {
    return std::to_string(std::hash<K>{}(key));
  }
}
}  // namespace detail

}  // namespace tivaro::platform
