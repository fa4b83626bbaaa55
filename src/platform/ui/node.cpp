/*
 * Implements the declarative view-tree node: builder functions create a fresh NodeData through
 * makeNode, and each modifier either appends a typed Modifier to that data through with() or edits
 * the node's props directly. Nodes share their data by pointer, and mut() clones it on the first
 * edit of a shared node, so edits never leak into another Node holding the same data. operator+
 * joins two text nodes, turning each side's node-level text look into ranged spans. ScrollProxy
 * records scroll requests in shared state, and PlatformTextField forwards focus changes to an
 * optional hook.
 */
#include "platform/ui/node.hpp"

#include <stdexcept>

#include "platform/ui/navigation_path.hpp"
#include "platform/ui/node_data.hpp"
#include "platform/ui/text_field.hpp"

namespace tivaro::platform {

using namespace detail;

// Gives each kind its display name; platformTextField reports "ClassicTextField" to match the
// builder that makes it. A value outside the listed enumerators, such as an integer cast to
// NodeKind, falls through to "?".
const char* kindName(NodeKind kind) {
  switch (kind) {
    case NodeKind::empty: return "Empty";
    case NodeKind::group: return "Group";
    case NodeKind::vstack: return "VStack";
    case NodeKind::hstack: return "HStack";
    case NodeKind::zstack: return "ZStack";
    case NodeKind::spacer: return "Spacer";
    case NodeKind::divider: return "Divider";
    case NodeKind::text: return "Text";
    case NodeKind::image: return "Image";
    case NodeKind::shape: return "Shape";
    case NodeKind::button: return "Button";
    case NodeKind::textField: return "TextField";
    case NodeKind::secureField: return "SecureField";
    case NodeKind::textEditor: return "TextEditor";
    case NodeKind::platformTextField: return "ClassicTextField";
    case NodeKind::picker: return "Picker";
    case NodeKind::toggle: return "Toggle";
    case NodeKind::scrollView: return "ScrollView";
    case NodeKind::scrollReader: return "ScrollReader";
    case NodeKind::geometryReader: return "GeometryReader";
    case NodeKind::environmentReader: return "EnvironmentReader";
    case NodeKind::progress: return "ProgressView";
    case NodeKind::webView: return "WebView";
    case NodeKind::view: return "View";
    case NodeKind::navigationStack: return "NavigationStack";
    case NodeKind::screen: return "Screen";
    case NodeKind::navigationBar: return "NavigationBar";
    case NodeKind::alert: return "Alert";
  }
  return "?";
}

namespace {
// One default NodeData is shared by every default-constructed Node. The static holds one
// reference, so any Node holding this data sees a use_count of at least 2, and mut() clones before
// editing; the singleton itself is never modified.
const std::shared_ptr<NodeData>& emptyData() {
  static const auto empty = std::make_shared<NodeData>();
  return empty;
}

// Shorthand for makeNode with no props or children by default; used by every builder below.
Node make(NodeKind kind, Props props = {}, std::vector<Node> children = {}) {
  return makeNode(kind, std::move(props), std::move(children));
}

// Shared by TextField, SecureField and TextEditor, which differ only in kind; the make and update
// callbacks of FieldProps stay at their defaults.
Node makeField(NodeKind kind, Binding<std::string> text, std::string placeholder) {
  FieldProps p;
  p.text = std::move(text);
  p.placeholder = std::move(placeholder);
  return make(kind, std::move(p));
}
}  // namespace

// The new data starts with a use_count of 1, so the first modifier chained on the returned
// temporary edits it in place without cloning.
Node detail::makeNode(NodeKind kind, Props props, std::vector<Node> children) {
  auto d = std::make_shared<NodeData>();
  d->kind = kind;
  d->props = std::move(props);
  d->children = std::move(children);
  return Node(std::move(d));
}

// ---- ScrollProxy

struct ScrollProxy::State {
  // Holds only the most recent request; each scrollTo overwrites it.
  std::optional<Target> last;
  // Counts every scrollTo call, including repeats of the same id.
  std::size_t count = 0;
};

// State lives on the heap behind a shared_ptr, so copies of the proxy share it: a scrollTo made on
// the copy passed to a ScrollReader builder is visible through lastTarget() on the original. This
// is why scrollTo can be const.
ScrollProxy::ScrollProxy() : state_(std::make_shared<State>()) {}

void ScrollProxy::scrollTo(const std::string& id, std::optional<Alignment> anchor) const {
  state_->last = Target{id, anchor};
  ++state_->count;
}

std::optional<ScrollProxy::Target> ScrollProxy::lastTarget() const { return state_->last; }

std::size_t ScrollProxy::scrollCount() const { return state_->count; }

// ---- PlatformTextField

bool PlatformTextField::becomeFirstResponder() { return focusHook_ ? focusHook_(*this, true) : false; }

// Calls the hook with false and ignores its result; without a hook nothing happens.
// becomeFirstResponder above returns false when no hook is set.
void PlatformTextField::resignFirstResponder() {
  if (focusHook_) focusHook_(*this, false);
}

// ---- Node

Node::Node() : d_(emptyData()) {}

// Adopts the given data as is, without copying it; makeNode builds every non-empty node this way.
Node::Node(std::shared_ptr<NodeData> data) : d_(std::move(data)) {}

NodeKind Node::kind() const { return d_->kind; }

// Goes through AnyView, so a null view pointer yields the empty node instead of a view node.
Node Node::fromView(std::shared_ptr<View> view) { return AnyView(std::move(view)); }

// Every in-place edit starts here. Example: Node a = Text("x"); Node b = a; std::move(b).bold()
// finds a use_count of 2, so b gets its own copy and a stays plain. The const& modifier overloads
// copy the Node first, so they always clone.
NodeData& Node::mut() {
  // Copy on write: a node shared with another Node (or the empty singleton) is cloned once;
  // children stay shared.
  if (d_.use_count() != 1) d_ = std::make_shared<NodeData>(*d_);
  return *d_;
}

// Modifiers are appended in call order, so `.padding(8).background(c)` stores padding before
// background. The pointer moves into the result without touching the reference count.
Node Node::with(Modifier m) && {
  mut().modifiers.push_back(std::move(m));
  return std::move(*this);
}

// The key arrives already converted to a string by detail::identityKey; it is stored as an
// ordinary modifier.
Node Node::identityKey(std::string key) && { return std::move(*this).with({IdentityMod{std::move(key)}}); }

// The spec is held as a shared_ptr to const, so nodes copied from this one share a single spec.
Node Node::onChangeSpec(std::shared_ptr<const OnChangeSpec> spec) && {
  return std::move(*this).with({OnChangeMod{std::move(spec)}});
}

Node Node::destinationSpec(std::shared_ptr<const DestinationSpec> spec) && {
  return std::move(*this).with({DestinationMod{std::move(spec)}});
}

Node Node::receiveSpec(std::shared_ptr<const ReceiveSpec> spec) && {
  return std::move(*this).with({OnReceiveMod{std::move(spec)}});
}

// layout
Node Node::padding() && { return std::move(*this).with({PaddingMod{{16, 16, 16, 16}, true}}); }
// Unlike the parameterless padding(), which passes 16 on each edge plus a true flag, explicit
// amounts pass only the insets.
Node Node::padding(double all) && { return std::move(*this).with({PaddingMod{{all, all, all, all}}}); }
// Each of the four edges is tested on its own against the set. An edge set containing leading and
// trailing with amount 24 gives leading = trailing = 24; top and bottom keep the EdgeInsets
// defaults.
Node Node::padding(Edge edges, double amount) && {
  EdgeInsets in;
  if (contains(edges, Edge::top)) in.top = amount;
  if (contains(edges, Edge::leading)) in.leading = amount;
  if (contains(edges, Edge::bottom)) in.bottom = amount;
  if (contains(edges, Edge::trailing)) in.trailing = amount;
  return std::move(*this).with({PaddingMod{in}});
}
Node Node::padding(EdgeInsets insets) && { return std::move(*this).with({PaddingMod{insets}}); }
Node Node::frame(Frame f) && { return std::move(*this).with({FrameMod{std::move(f)}}); }
// Sets only the fixed width and height; the min, ideal and max bounds stay absent and alignment
// stays centred.
Node Node::frame(double width, double height) && {
  Frame f;
  f.width = width;
  f.height = height;
  return std::move(*this).with({FrameMod{f}});
}
Node Node::fixedSize(bool horizontal, bool vertical) && {
  return std::move(*this).with({FixedSizeMod{horizontal, vertical}});
}
Node Node::offset(double x, double y) && { return std::move(*this).with({OffsetMod{x, y}}); }
Node Node::ignoresSafeArea(Edge edges) && { return std::move(*this).with({IgnoresSafeAreaMod{edges}}); }
Node Node::zIndex(double z) && { return std::move(*this).with({ZIndexMod{z}}); }
// With no ratio on an image, the content mode is also written into the image props. The modifier
// is appended in every case. mut() here leaves the data unshared, so the later with() does not
// clone again.
Node Node::aspectRatio(std::optional<double> ratio, ContentMode mode) && {
  if (auto* img = std::get_if<ImageProps>(&mut().props); img && !ratio) img->contentMode = mode;
  return std::move(*this).with({AspectRatioMod{ratio, mode}});
}
Node Node::layoutPriority(double priority) && { return std::move(*this).with({LayoutPriorityMod{priority}}); }

// drawing
Node Node::foreground(ViewColor color) && { return std::move(*this).with({ForegroundMod{std::move(color)}}); }
Node Node::tint(ViewColor color) && { return std::move(*this).with({TintMod{std::move(color)}}); }
// Copies the alignment and the safe-area edges from the options; the content view stays unset.
Node Node::background(ViewColor color, BackgroundOptions options) && {
  BackgroundMod m;
  m.color = std::move(color);
  m.alignment = options.alignment;
  m.ignoresSafeAreaEdges = options.ignoresSafeAreaEdges;
  return std::move(*this).with({std::move(m)});
}
// Leaves the colour unset; only the content and its alignment are stored.
Node Node::background(Node content, Alignment alignment) && {
  BackgroundMod m;
  m.content = std::move(content);
  m.alignment = alignment;
  return std::move(*this).with({std::move(m)});
}
Node Node::overlay(Node content, Alignment alignment) && {
  OverlayMod m;
  m.content = std::move(content);
  m.alignment = alignment;
  return std::move(*this).with({std::move(m)});
}
Node Node::overlay(ViewColor color) && {
  OverlayMod m;
  m.color = std::move(color);
  return std::move(*this).with({std::move(m)});
}
Node Node::clip(ShapeSpec shape) && { return std::move(*this).with({ClipMod{shape}}); }
// Same as clip with a rounded rectangle whose corners are not continuous and which applies to all
// corners.
Node Node::cornerRadius(double radius) && {
  return std::move(*this).with({ClipMod{ShapeSpec::roundedRectangle(radius)}});
}
// Folds the width and dash pattern into one StrokeStyle; the outline shape comes from the options.
Node Node::border(ViewColor color, BorderOptions options) && {
  return std::move(*this).with(
      {BorderMod{std::move(color), StrokeStyle{options.width, std::move(options.dash)}, options.shape}});
}
Node Node::shadow(Shadow s) && { return std::move(*this).with({ShadowMod{std::move(s)}}); }
Node Node::opacity(double value) && { return std::move(*this).with({OpacityMod{value}}); }
Node Node::brightness(double amount) && { return std::move(*this).with({BrightnessMod{amount}}); }
Node Node::compositingGroup() && { return std::move(*this).with({CompositingGroupMod{}}); }

// Writes into the shape props rather than appending a modifier, so a second fill replaces the
// first. ColorView nodes are of shape kind and accept it. Any other kind throws logic_error after
// mut() has already run.
Node Node::fill(ViewColor color) && {
  if (auto* s = std::get_if<ShapeProps>(&mut().props)) {
    s->fill = std::move(color);
    return std::move(*this);
  }
  throw std::logic_error("fill() applies to shapes");
}
// Sets the stroke colour and style together; non-shapes throw just as with fill.
Node Node::stroke(ViewColor color, StrokeStyle style) && {
  if (auto* s = std::get_if<ShapeProps>(&mut().props)) {
    s->strokeColor = std::move(color);
    s->stroke = std::move(style);
    return std::move(*this);
  }
  throw std::logic_error("stroke() applies to shapes");
}
// On non-images, resizable and renderingMode do nothing and return the node unchanged, unlike fill
// and stroke, which throw.
Node Node::resizable() && {
  if (auto* img = std::get_if<ImageProps>(&mut().props)) img->resizable = true;
  return std::move(*this);
}
Node Node::renderingMode(ImageRendering mode) && {
  if (auto* img = std::get_if<ImageProps>(&mut().props)) img->rendering = mode;
  return std::move(*this);
}
// Passes no ratio, so on an image this sets its content mode and also appends an AspectRatioMod.
Node Node::scaledToFit() && { return std::move(*this).aspectRatio(std::nullopt, ContentMode::fit); }
Node Node::scaledToFill() && { return std::move(*this).aspectRatio(std::nullopt, ContentMode::fill); }

// text
Node Node::font(Font f) && { return std::move(*this).with({FontMod{std::move(f)}}); }
Node Node::style(TextStyle s) && { return std::move(*this).with({TextStyleMod{std::move(s)}}); }
Node Node::bold(bool on) && { return std::move(*this).with({BoldMod{on}}); }
Node Node::italic(bool on) && { return std::move(*this).with({ItalicMod{on}}); }
Node Node::underline(bool on, std::optional<ViewColor> color) && {
  return std::move(*this).with({UnderlineMod{on, std::move(color)}});
}
Node Node::tracking(double points) && { return std::move(*this).with({TrackingMod{points}}); }
Node Node::lineSpacing(double points) && { return std::move(*this).with({LineSpacingMod{points}}); }
Node Node::lineHeight(double points) && { return std::move(*this).with({LineHeightMod{points}}); }
Node Node::lineLimit(std::optional<int> lines) && { return std::move(*this).with({LineLimitMod{lines}}); }
Node Node::multilineTextAlignment(TextAlignment alignment) && {
  return std::move(*this).with({MultilineAlignmentMod{alignment}});
}

// interaction and state
Node Node::disabled(bool on) && { return std::move(*this).with({DisabledMod{on}}); }
Node Node::hidden(bool on) && { return std::move(*this).with({HiddenMod{on}}); }
Node Node::removed(bool on) && { return std::move(*this).with({RemovedMod{on}}); }
Node Node::allowsHitTesting(bool on) && { return std::move(*this).with({HitTestingMod{on}}); }
Node Node::contentShape(ShapeSpec shape) && { return std::move(*this).with({ContentShapeMod{shape}}); }
Node Node::buttonStyle(ButtonStyle style) && { return std::move(*this).with({ButtonStyleMod{std::move(style)}}); }
Node Node::accessibilityIdentifier(std::string id) && {
  return std::move(*this).with({AccessibilityIdMod{std::move(id)}});
}
// count is the number of taps the gesture needs; the default is 1.
Node Node::onTapGesture(std::function<void()> action, int count) && {
  return std::move(*this).with({TapGestureMod{std::move(action), count}});
}
Node Node::onLongPressGesture(std::function<void()> action) && {
  return std::move(*this).with({LongPressMod{std::move(action)}});
}

// lifecycle
Node Node::onAppear(std::function<void()> action) && { return std::move(*this).with({OnAppearMod{std::move(action)}}); }
Node Node::onDisappear(std::function<void()> action) && {
  return std::move(*this).with({OnDisappearMod{std::move(action)}});
}
// Stores the same OnAppearMod as onAppear, told apart only by the second field being true.
Node Node::task(std::function<void()> action) && {
  return std::move(*this).with({OnAppearMod{std::move(action), true}});
}
Node Node::onSizeChange(std::function<void(Size)> action) && {
  return std::move(*this).with({OnSizeChangeMod{std::move(action)}});
}

// presentations
Node Node::sheet(Binding<bool> isPresented, std::function<Node()> content, SheetOptions options) && {
  return std::move(*this).with({SheetMod{std::move(isPresented), std::move(content), std::move(options)}});
}
Node Node::fullScreenCover(Binding<bool> isPresented, std::function<Node()> content, CoverOptions options) && {
  return std::move(*this).with({CoverMod{std::move(isPresented), std::move(content), std::move(options)}});
}
Node Node::alert(std::string title, Binding<bool> isPresented, std::vector<AlertButton> buttons,
                 std::optional<std::string> message) && {
  return std::move(*this).with(
      {AlertMod{std::move(title), std::move(isPresented), std::move(buttons), std::move(message)}});
}
Node Node::presentationDetents(std::vector<Detent> detents) && {
  return std::move(*this).with({DetentsMod{std::move(detents)}});
}
Node Node::interactiveDismissDisabled(bool on) && { return std::move(*this).with({InteractiveDismissMod{on}}); }
Node Node::presentationBackground(ViewColor color) && {
  return std::move(*this).with({PresentationBackgroundMod{std::move(color)}});
}
// The animation is only recorded as a modifier; withAnimation in the header runs the change at
// once.
Node Node::animation(Animation a) && { return std::move(*this).with({AnimationMod{a}}); }
Node Node::transition(Transition t) && { return std::move(*this).with({TransitionMod{t}}); }
Node Node::transaction(Transaction t) && { return std::move(*this).with({TransactionMod{std::move(t)}}); }

// navigation
Node Node::navigationTitle(std::string title) && { return std::move(*this).with({NavTitleMod{std::move(title)}}); }
Node Node::navigationBarTitleDisplayMode(TitleDisplayMode mode) && {
  return std::move(*this).with({TitleDisplayModeMod{mode}});
}
Node Node::navigationBarBackButtonHidden(bool on) && { return std::move(*this).with({BackButtonHiddenMod{on}}); }
Node Node::navigationBarHidden(bool on) && { return std::move(*this).with({NavBarHiddenMod{on}}); }
Node Node::toolbarItem(ToolbarPlacement placement, Node content) && {
  return std::move(*this).with({ToolbarItemMod{placement, std::move(content)}});
}
Node Node::statusBarStyle(StatusBarStyle s) && { return std::move(*this).with({StatusBarMod{s}}); }

// text input
Node Node::keyboardType(KeyboardKind kind) && { return std::move(*this).with({KeyboardMod{kind}}); }
Node Node::submitLabel(ReturnKey key) && { return std::move(*this).with({SubmitLabelMod{key}}); }
Node Node::focused(Binding<bool> isFocused) && { return std::move(*this).with({FocusedMod{std::move(isFocused)}}); }
Node Node::onSubmit(std::function<void()> action) && { return std::move(*this).with({OnSubmitMod{std::move(action)}}); }
Node Node::onFocusChange(std::function<void(bool)> action) && {
  return std::move(*this).with({OnFocusChangeMod{std::move(action)}});
}
Node Node::keyboardDoneButton(std::string title) && {
  return std::move(*this).with({KeyboardDoneMod{std::move(title)}});
}
Node Node::autocorrectionDisabled(bool on) && { return std::move(*this).with({AutocorrectionMod{on}}); }

// ---- text concatenation

namespace {
// The node-level look of a text as a span over all of it, so it survives joining.
TextSpan wholeSpan(const NodeData& d, std::size_t length) {
  // The span covers the whole text, from 0 to length in UTF-16 units.
  TextSpan s;
  s.range = Utf16Range{0, length};
  // Values from the named text style are set first, so a separate font, colour, underline or
  // tracking modifier replaces them. The style's underline sets only the flag; an underline colour
  // comes only from UnderlineMod.
  if (const auto* st = d.first<TextStyleMod>()) {
    s.font = st->style.font;
    s.tracking = st->style.tracking;
    s.underline = st->style.underline;
    s.color = st->style.color;
  }
  if (const auto* f = d.first<FontMod>()) s.font = f->font;
  if (const auto* c = d.first<ForegroundMod>()) s.color = c->color;
  if (const auto* b = d.first<BoldMod>()) s.bold = b->on;
  if (const auto* i = d.first<ItalicMod>()) s.italic = i->on;
  if (const auto* u = d.first<UnderlineMod>()) {
    s.underline = u->on;
    s.underlineColor = u->color;
  }
  if (const auto* t = d.first<TrackingMod>()) s.tracking = t->points;
  return s;
}

// A span is kept only if it sets something. tracking counts when present, even at 0. bold(false)
// or italic(false) alone does not count, and neither does an underline colour without underline.
bool spanHasLook(const TextSpan& s) {
  return s.font || s.color || s.bold || s.italic || s.underline || s.tracking;
}
}  // namespace

// Joins text only; any other kind on either side throws. Modifiers other than the text look, such
// as padding, are not carried over. Example: a = "Hi" in bold and b = "there" with a red span
// {0,5}; lenA = 2, so the result "Hithere" has spans {0,2 bold} and {2,5 red}.
Node operator+(const Node& a, const Node& b) {
  const auto* ta = a.data().propsAs<TextProps>();
  const auto* tb = b.data().propsAs<TextProps>();
  if (!ta || !tb) throw std::logic_error("only texts can be joined with +");
  TextProps joined;
  joined.text = ta->text + tb->text;
  const std::size_t lenA = utf16Length(ta->text);
  const std::size_t lenB = utf16Length(tb->text);
  // a's whole-text span goes in before a's own spans, and likewise for b below.
  if (auto s = wholeSpan(a.data(), lenA); spanHasLook(s)) joined.spans.push_back(std::move(s));
  for (const auto& s : ta->spans) joined.spans.push_back(s);
  if (auto s = wholeSpan(b.data(), lenB); spanHasLook(s)) {
    // b's ranges move past a's text; offsets are in UTF-16 units, matching the spans' ranges.
    s.range.location += lenA;
    joined.spans.push_back(std::move(s));
  }
  for (auto s : tb->spans) {
    s.range.location += lenA;
    joined.spans.push_back(std::move(s));
  }
  return make(NodeKind::text, std::move(joined));
}

// ---- builders

Node EmptyView() { return Node(); }
// A group carries no props; its children are passed through unchanged.
Node Group(std::vector<Node> children) { return make(NodeKind::group, {}, std::move(children)); }

// Only the horizontal alignment is set; the vertical and depth alignments stay at their StackProps
// defaults.
Node VStack(VStackOptions o, std::vector<Node> children) {
  StackProps p;
  p.hAlignment = o.alignment;
  p.spacing = o.spacing;
  p.lazy = o.lazy;
  return make(NodeKind::vstack, p, std::move(children));
}
Node VStack(std::vector<Node> children) { return VStack(VStackOptions{}, std::move(children)); }
Node HStack(HStackOptions o, std::vector<Node> children) {
  StackProps p;
  p.vAlignment = o.alignment;
  p.spacing = o.spacing;
  p.lazy = o.lazy;
  return make(NodeKind::hstack, p, std::move(children));
}
Node HStack(std::vector<Node> children) { return HStack(HStackOptions{}, std::move(children)); }
// A ZStack keeps only its alignment; spacing and lazy stay at their StackProps defaults.
Node ZStack(ZStackOptions o, std::vector<Node> children) {
  StackProps p;
  p.zAlignment = o.alignment;
  return make(NodeKind::zstack, p, std::move(children));
}
Node ZStack(std::vector<Node> children) { return ZStack(ZStackOptions{}, std::move(children)); }
// Takes the options by value and forces lazy on; it is otherwise identical to VStack.
Node LazyVStack(VStackOptions o, std::vector<Node> children) {
  o.lazy = true;
  return VStack(o, std::move(children));
}
Node LazyHStack(HStackOptions o, std::vector<Node> children) {
  o.lazy = true;
  return HStack(o, std::move(children));
}
Node Spacer(std::optional<double> minLength) { return make(NodeKind::spacer, SpacerProps{minLength}); }
Node Divider() { return make(NodeKind::divider); }

// A plain text has no spans; operator+ adds spans only when a side has a node-level look.
Node Text(std::string text) { return make(NodeKind::text, TextProps{std::move(text), {}}); }
Node Text(std::string text, std::vector<TextSpan> spans) {
  return make(NodeKind::text, TextProps{std::move(text), std::move(spans)});
}

Node Image(std::string name) {
  ImageProps p;
  p.name = std::move(name);
  return make(NodeKind::image, std::move(p));
}
// Same props as Image, with the system-symbol flag set.
Node SystemImage(std::string symbol) {
  ImageProps p;
  p.name = std::move(symbol);
  p.systemSymbol = true;
  return make(NodeKind::image, std::move(p));
}

Node Shape(ShapeSpec shape) {
  ShapeProps p;
  p.shape = shape;
  return make(NodeKind::shape, std::move(p));
}
Node Rectangle() { return Shape(ShapeSpec::rectangle()); }
Node RoundedRectangle(double radius, bool continuous, Corner corners) {
  return Shape(ShapeSpec::roundedRectangle(radius, continuous, corners));
}
Node Capsule() { return Shape(ShapeSpec::capsule()); }
Node Circle() { return Shape(ShapeSpec::circle()); }
// A node of shape kind with the fill colour already set and a flag marking it as a colour view.
Node ColorView(ViewColor color) {
  ShapeProps p;
  p.fill = std::move(color);
  p.isColorView = true;
  return make(NodeKind::shape, std::move(p));
}

Node Button(std::function<void()> action, Node label) {
  ButtonProps p;
  p.action = std::move(action);
  p.label = std::move(label);
  return make(NodeKind::button, std::move(p));
}
// The title becomes a Text label. Only this overload sets a role; the other leaves it at the
// default.
Node Button(std::string title, std::function<void()> action, ButtonRole role) {
  ButtonProps p;
  p.action = std::move(action);
  p.label = Text(std::move(title));
  p.role = role;
  return make(NodeKind::button, std::move(p));
}

Node TextField(Binding<std::string> text, std::string placeholder) {
  return makeField(NodeKind::textField, std::move(text), std::move(placeholder));
}
Node SecureField(Binding<std::string> text, std::string placeholder) {
  return makeField(NodeKind::secureField, std::move(text), std::move(placeholder));
}
// An editor has no placeholder.
Node TextEditor(Binding<std::string> text) { return makeField(NodeKind::textEditor, std::move(text), {}); }
// No binding is stored, so the field keeps its own text; only the make and update callbacks are
// set.
Node ClassicTextField(std::function<void(PlatformTextField&)> makeFn, std::function<void(PlatformTextField&)> update) {
  FieldProps p;
  p.make = std::move(makeFn);
  p.update = std::move(update);
  return make(NodeKind::platformTextField, std::move(p));
}

Node Picker(Binding<int> selection, std::vector<std::string> options, std::string label) {
  return make(NodeKind::picker, PickerProps{std::move(selection), std::move(options), std::move(label)});
}
Node Toggle(Binding<bool> isOn, Node label) {
  return make(NodeKind::toggle, ToggleProps{std::move(isOn), std::move(label)});
}

// The content becomes the only child.
Node ScrollView(Node content, Axis axis, bool showsIndicators) {
  return make(NodeKind::scrollView, ScrollProps{axis, showsIndicators}, {std::move(content)});
}
// All three readers share ReaderProps with one callback set; the kind tells which callback
// applies.
Node ScrollReader(std::function<Node(ScrollProxy)> content) {
  ReaderProps p;
  p.scroll = std::move(content);
  return make(NodeKind::scrollReader, std::move(p));
}
Node GeometryReader(std::function<Node(GeometryProxy)> content) {
  ReaderProps p;
  p.geometry = std::move(content);
  return make(NodeKind::geometryReader, std::move(p));
}
Node EnvironmentReader(std::function<Node(const Environment&)> content) {
  ReaderProps p;
  p.environment = std::move(content);
  return make(NodeKind::environmentReader, std::move(p));
}

Node ProgressView(std::optional<double> fraction) { return make(NodeKind::progress, ProgressProps{fraction}); }
Node WebView(WebViewOptions options) { return make(NodeKind::webView, WebViewProps{std::move(options)}); }

// A null view yields the empty node, so constructing a Node from a null view pointer also gives
// the empty view.
Node AnyView(std::shared_ptr<View> view) {
  if (!view) return EmptyView();
  return make(NodeKind::view, ViewProps{std::move(view)});
}

// The root content becomes the only child; the path binding goes in the props.
Node NavigationStack(Binding<NavigationPath> path, Node root) {
  return make(NodeKind::navigationStack, NavStackProps{std::move(path)}, {std::move(root)});
}

// The chosen branch is wrapped in a Group and keyed "then" or "else". When the condition flips
// from true to false, the child's key changes from "then" to "else", so the two branches never
// share identity-bound state. The branch not chosen is dropped.
Node If(bool condition, Node then, Node otherwise) {
  return Group({condition ? std::move(then).identity("then") : std::move(otherwise).identity("else")});
}

}  // namespace tivaro::platform
