/*
 * Each node carries a kind, one props alternative from Props, its child nodes and its modifiers,
 * stored as a vector of variants. Lookups walk that vector front to back for the innermost match
 * or back to front for the outermost. Readers get per-kind data through propsAs, which yields null
 * when the node holds a different alternative. A whole modifier can be dispatched with std::visit
 * over an Overloaded set of lambdas. makeNode assembles a node from a kind, props and children.
 */
#pragma once
// The data behind a Node: per-kind properties and the ordered list of typed modifiers. Read by
// the view host, the text dump, the layout pass and the test driver; screens do not need it.
#include <variant>

#include "platform/ui/navigation_path.hpp"
#include "platform/ui/node.hpp"

namespace tivaro::platform::detail {

// ---- per-kind properties

struct StackProps {
  // All three alignments default to center, so a stack built without arguments centres its content
  // on every axis.
  HAlign hAlignment = HAlign::center;
  VAlign vAlignment = VAlign::center;
  Alignment zAlignment = Alignment::center;
  // Empty means no spacing was given, which the optional keeps distinct from an explicit spacing
  // of 0.
  std::optional<double> spacing;
  bool lazy = false;
};
struct SpacerProps {
  // Empty when no minimum length was given, as opposed to a minimum of 0.
  std::optional<double> minLength;
};
struct TextProps {
  std::string text;
  std::vector<TextSpan> spans;
};
struct ImageProps {
  std::string name;
  bool systemSymbol = false;
  bool resizable = false;
  ImageRendering rendering = ImageRendering::original;
  // Empty when no content mode was set on the image.
  std::optional<ContentMode> contentMode;
};
struct ShapeProps {
  ShapeSpec shape;
  // Fill and stroke colour are independent optionals, so a shape can have either, both or neither.
  std::optional<ViewColor> fill;
  std::optional<ViewColor> strokeColor;
  StrokeStyle stroke;
  bool isColorView = false;
};
struct ButtonProps {
  // May hold an empty std::function, so callers must test it before calling.
  std::function<void()> action;
  Node label;
  ButtonRole role = ButtonRole::none;
};
struct FieldProps {
  std::optional<Binding<std::string>> text;  // declarative fields
  std::string placeholder;
  // The make and update hooks both receive the platform text field by reference, so they act on
  // the live field rather than a copy.
  std::function<void(PlatformTextField&)> make;  // classic fields
  std::function<void(PlatformTextField&)> update;
};
struct PickerProps {
  Binding<int> selection;
  std::vector<std::string> options;
  std::string label;
};
struct ToggleProps {
  Binding<bool> isOn;
  Node label;
};
struct ScrollProps {
  Axis axis = Axis::vertical;
  bool showsIndicators = true;
};
struct ReaderProps {
  // Each reader kind stores a builder that produces the content node from its proxy or
  // environment; the builders not in use stay empty.
  std::function<Node(ScrollProxy)> scroll;
  std::function<Node(GeometryProxy)> geometry;
  std::function<Node(const Environment&)> environment;
};
struct ProgressProps {
  // Empty when no fraction was supplied.
  std::optional<double> fraction;
};
struct WebViewProps {
  WebViewOptions options;
};
struct ViewProps {
  // Held by shared_ptr, so copies of these props point at the same View object.
  std::shared_ptr<View> view;
};
struct NavStackProps {
  Binding<NavigationPath> path;
};
// Host-made nodes (screen, navigation bar, alert).
struct SyntheticProps {
  std::string title;
  std::optional<std::string> message;
};

using Props = std::variant<std::monostate, StackProps, SpacerProps, TextProps, ImageProps, ShapeProps, ButtonProps,
                           FieldProps, PickerProps, ToggleProps, ScrollProps, ReaderProps, ProgressProps,
                           WebViewProps, ViewProps, NavStackProps, SyntheticProps>;

// ---- modifiers (kept in the order they were applied, innermost first)

struct PaddingMod { EdgeInsets insets; bool platformDefault = false; };
struct FrameMod { Frame frame; };
struct FixedSizeMod { bool horizontal = true; bool vertical = true; };
struct OffsetMod { double x = 0; double y = 0; };
struct IgnoresSafeAreaMod { Edge edges = Edge::all; };
struct ZIndexMod { double z = 0; };
// An empty ratio is kept as its own case, separate from any numeric ratio; the mode defaults to
// fit.
struct AspectRatioMod { std::optional<double> ratio; ContentMode mode = ContentMode::fit; };
struct LayoutPriorityMod { double priority = 0; };
struct ForegroundMod { ViewColor color; };
struct TintMod { ViewColor color; };
struct BackgroundMod {
  // Background may carry a colour, a content node or both; the safe-area edges it ignores default
  // to none.
  std::optional<ViewColor> color;
  std::optional<Node> content;
  Alignment alignment = Alignment::center;
  Edge ignoresSafeAreaEdges = Edge::none;
};
struct OverlayMod {
  std::optional<ViewColor> color;
  std::optional<Node> content;
  Alignment alignment = Alignment::center;
};
struct ClipMod { ShapeSpec shape; };
struct BorderMod { ViewColor color; StrokeStyle stroke; ShapeSpec shape; };
struct ShadowMod { Shadow shadow; };
struct OpacityMod { double value = 1; };
struct BrightnessMod { double amount = 0; };
struct CompositingGroupMod {};
struct FontMod { Font font; };
struct TextStyleMod { TextStyle style; };
// Flag modifiers here default to on, so applying one with no argument enables the effect, and an
// explicit false is stored as a modifier too.
struct BoldMod { bool on = true; };
struct ItalicMod { bool on = true; };
struct UnderlineMod { bool on = true; std::optional<ViewColor> color; };
struct TrackingMod { double points = 0; };
struct LineSpacingMod { double points = 0; };
struct LineHeightMod { double points = 0; };
struct LineLimitMod { std::optional<int> lines; };
struct MultilineAlignmentMod { TextAlignment alignment = TextAlignment::leading; };
struct DisabledMod { bool on = true; };
struct HiddenMod { bool on = true; };
struct RemovedMod { bool on = true; };
struct HitTestingMod { bool on = true; };
struct ContentShapeMod { ShapeSpec shape; };
struct ButtonStyleMod { ButtonStyle style; };
struct AccessibilityIdMod { std::string id; };
struct IdentityMod { std::string key; };
// The number of taps required defaults to one.
struct TapGestureMod { std::function<void()> action; int count = 1; };
struct LongPressMod { std::function<void()> action; };
struct OnAppearMod { std::function<void()> action; bool isTask = false; };
struct OnDisappearMod { std::function<void()> action; };
// The spec is shared and immutable, so copying the modifier with its node copies only the pointer.
struct OnChangeMod { std::shared_ptr<const OnChangeSpec> spec; };
struct OnSizeChangeMod { std::function<void(Size)> action; };
struct OnReceiveMod { std::shared_ptr<const ReceiveSpec> spec; };
// Content is a builder function rather than a node, so the sheet's tree is produced only when it
// is called.
struct SheetMod { Binding<bool> isPresented; std::function<Node()> content; SheetOptions options; };
struct CoverMod { Binding<bool> isPresented; std::function<Node()> content; CoverOptions options; };
struct AlertMod {
  std::string title;
  Binding<bool> isPresented;
  std::vector<AlertButton> buttons;
  std::optional<std::string> message;
};
struct DetentsMod { std::vector<Detent> detents; };
// Defaults to true, so the presence of this modifier disables interactive dismissal unless it is
// built with false.
struct InteractiveDismissMod { bool disabled = true; };
struct PresentationBackgroundMod { ViewColor color; };
struct AnimationMod { Animation animation; };
struct TransitionMod { Transition transition = Transition::opacity; };
struct TransactionMod { Transaction transaction; };
struct NavTitleMod { std::string title; };
struct TitleDisplayModeMod { TitleDisplayMode mode = TitleDisplayMode::automatic; };
struct BackButtonHiddenMod { bool on = true; };
struct NavBarHiddenMod { bool on = true; };
struct ToolbarItemMod { ToolbarPlacement placement = ToolbarPlacement::leading; Node content; };
struct StatusBarMod { StatusBarStyle style = StatusBarStyle::automatic; };
struct DestinationMod { std::shared_ptr<const DestinationSpec> spec; };
struct KeyboardMod { KeyboardKind kind = KeyboardKind::standard; };
struct SubmitLabelMod { ReturnKey key = ReturnKey::standard; };
struct FocusedMod { Binding<bool> isFocused; };
struct OnSubmitMod { std::function<void()> action; };
struct OnFocusChangeMod { std::function<void(bool)> action; };
struct KeyboardDoneMod { std::string title; };
struct AutocorrectionMod { bool disabled = true; };

using ModifierVariant =
    std::variant<PaddingMod, FrameMod, FixedSizeMod, OffsetMod, IgnoresSafeAreaMod, ZIndexMod, AspectRatioMod,
                 LayoutPriorityMod, ForegroundMod, TintMod, BackgroundMod, OverlayMod, ClipMod, BorderMod, ShadowMod,
                 OpacityMod, BrightnessMod, CompositingGroupMod, FontMod, TextStyleMod, BoldMod, ItalicMod,
                 UnderlineMod, TrackingMod, LineSpacingMod, LineHeightMod, LineLimitMod, MultilineAlignmentMod, DisabledMod,
                 HiddenMod, RemovedMod, HitTestingMod, ContentShapeMod, ButtonStyleMod, AccessibilityIdMod,
                 IdentityMod, TapGestureMod, LongPressMod, OnAppearMod, OnDisappearMod, OnChangeMod,
                 OnSizeChangeMod, OnReceiveMod, SheetMod, CoverMod, AlertMod, DetentsMod, InteractiveDismissMod,
                 PresentationBackgroundMod, AnimationMod, TransitionMod, TransactionMod, NavTitleMod,
                 TitleDisplayModeMod, BackButtonHiddenMod, NavBarHiddenMod, ToolbarItemMod, StatusBarMod,
                 DestinationMod, KeyboardMod, SubmitLabelMod, FocusedMod, OnSubmitMod, OnFocusChangeMod,
                 KeyboardDoneMod, AutocorrectionMod>;

// Wraps the variant so nodes store a plain vector of Modifier.
struct Modifier {
  ModifierVariant value;
};

// The modifier vector is ordered innermost first, so its position decides precedence between
// repeated modifiers of one type.
struct NodeData {
  NodeKind kind = NodeKind::empty;
  Props props;
  std::vector<Node> children;
  std::vector<Modifier> modifiers;

  // The first (innermost) modifier of type M, or null.
  template <class M>
  const M* first() const {
    // Linear scan from the front: with modifiers [PaddingMod a, FrameMod, PaddingMod b],
    // first<PaddingMod>() returns a pointer to a.
    for (const auto& m : modifiers) {
      if (const auto* p = std::get_if<M>(&m.value)) return p;
    }
    // Null when no modifier of that type was applied; the returned pointer is valid only while the
    // modifier vector is left unchanged.
    return nullptr;
  }
  // The last (outermost) modifier of type M, or null.
  template <class M>
  const M* last() const {
    // Reverse scan: for the same list [a, FrameMod, b], last<PaddingMod>() returns b.
    for (auto it = modifiers.rbegin(); it != modifiers.rend(); ++it) {
      if (const auto* p = std::get_if<M>(&it->value)) return p;
    }
    return nullptr;
  }
  template <class M, class F>
  void each(F&& f) const {
    // Calls f on every matching modifier in applied order, so with [a, FrameMod, b] it visits a
    // and then b.
    for (const auto& m : modifiers) {
      if (const auto* p = std::get_if<M>(&m.value)) f(*p);
    }
  }
  template <class P>
  const P* propsAs() const {
    // Null when props holds another alternative, including std::monostate.
    return std::get_if<P>(&props);
  }
};

// One lambda per alternative, for visiting a modifier's value: `std::visit(Overloaded{...}, m.value)`.
template <class... F>
struct Overloaded : F... {
  using F::operator()...;
};
// Deduction guide so Overloaded{lambda1, lambda2} deduces the lambda types; C++17 needs it,
// because aggregate deduction arrives only in C++20.
template <class... F>
Overloaded(F...) -> Overloaded<F...>;

// Builds a node from its parts (the host makes screens, bars and alerts this way).
Node makeNode(NodeKind kind, Props props = {}, std::vector<Node> children = {});

}  // namespace tivaro::platform::detail
