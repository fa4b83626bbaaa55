// The test driver's side of the host: a Query finds elements of the current frame (layers from
// the top down, each in tree order; screens covered on their stack are left out), and a
// NodeHandle keeps its queries and finds its element again on every use, so it survives renders.
// Handles read what was rendered here and hand their actions to view_host_input.cpp; a handle
// whose element is not there throws with the text dump (view_host_dump.cpp). ViewHost's reading
// functions (top screen, presentations, status bar, focused field) are here too.
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/ui/renderer.hpp"
#include "platform/ui/view_host_internal.hpp"

namespace tivaro::platform {

namespace {

// Whether an element meets every criterion of a query (`index` aside).
bool matches(const Element& e, const Query& q) {
  // Criteria are checked in order: kind, then the accessibility id, then text. Any criterion left
  // unset is skipped, so an empty Query matches every element.
  if (q.kind && e.kind != *q.kind) return false;
  if (q.id) {
    // Only the node's last AccessibilityIdMod is compared. When several ids are applied, the
    // others never match.
    const auto* a = e.node.data().last<AccessibilityIdMod>();
    if (!a || a->id != *q.id) return false;
  }
  // Text criteria hold only on nodes with TextProps. A button or stack never matches byText
  // itself, even when its joined text would equal the string; its Text child matches instead.
  if (q.text || q.textContaining) {
    const auto* t = e.node.data().propsAs<TextProps>();
    if (!t) return false;
    if (q.text && t->text != *q.text) return false;
    if (q.textContaining && t->text.find(*q.textContaining) == std::string::npos) return false;
  }
  return true;
}

// The first value `pick` finds on the element or its ancestors, innermost first.
template <class F>
auto inherited(const Element* e, F pick) -> decltype(pick(e->node.data())) {
  // Walks from the element up through its parents. The first engaged value wins, so the innermost
  // setting overrides outer ones; if none is found, an empty result is returned.
  for (; e; e = e->parent) {
    if (auto v = pick(e->node.data())) return v;
  }
  return {};
}

// Within one node, the first modifier that sets a colour decides: either a ForegroundMod or a
// TextStyleMod whose style has a colour. A TextStyleMod without a colour is passed over, and the
// search then moves on to the parent.
std::optional<ViewColor> foregroundOf(const Element* e) {
  return inherited(e, [](const NodeData& d) -> std::optional<ViewColor> {
    for (const auto& m : d.modifiers) {
      if (const auto* f = std::get_if<ForegroundMod>(&m.value)) return f->color;
      if (const auto* s = std::get_if<TextStyleMod>(&m.value); s && s->style.color) return s->style.color;
    }
    return std::nullopt;
  });
}

// The node's first TextStyleMod decides. Other modifiers play no part, unlike in foregroundOf and
// fontOf.
std::optional<TextStyle> styleOf(const Element* e) {
  return inherited(e, [](const NodeData& d) -> std::optional<TextStyle> {
    if (const auto* s = d.first<TextStyleMod>()) return s->style;
    return std::nullopt;
  });
}

// The first FontMod or TextStyleMod among the node's modifiers decides for that node. A style can
// therefore supply the font before a later explicit FontMod on the same node is seen.
std::optional<Font> fontOf(const Element* e) {
  return inherited(e, [](const NodeData& d) -> std::optional<Font> {
    for (const auto& m : d.modifiers) {
      if (const auto* f = std::get_if<FontMod>(&m.value)) return f->font;
      if (const auto* s = std::get_if<TextStyleMod>(&m.value)) return s->style.font;
    }
    return std::nullopt;
  });
}

// The element a handle's queries find now; throws with the dump when there is none.
Element* elementFor(ViewHost::Impl& impl, const std::vector<Query>& chain) { return impl.resolveOrThrow(chain); }

}  // namespace

// ---- finding

void ViewHost::Impl::collect(Element* e, const Query& q, std::vector<Element*>& out) {
  // An element that is not onscreen is dropped together with its whole subtree. This is how
  // covered screens are left out. The visit is pre-order, so matches come in tree order with
  // parents before children.
  if (!e || !e->onscreen) return;
  if (matches(*e, q)) out.push_back(e);
  for (auto* c : e->children) collect(c, q, out);
}

std::vector<Element*> ViewHost::Impl::matchAll(const Query& q, Element* scope) {
  std::vector<Element*> out;
  // With a scope, only its descendants are searched; the scope element itself can never match.
  if (scope) {
    for (auto* c : scope->children) collect(c, q, out);
    return out;
  }
  // Layers go from topLayer() down to 0. The top presentation's matches come first, so nth(0)
  // prefers what is on top.
  for (int i = topLayer(); i >= 0; --i) {
    for (auto* r : frame->layers[static_cast<std::size_t>(i)].roots) collect(r, q, out);
  }
  return out;
}

Element* ViewHost::Impl::resolve(const std::vector<Query>& chain) {
  // Renders first so that the chain is resolved against the current state, not a stale frame.
  render();
  Element* scope = nullptr;
  // Each query searches inside the previous match. Example: the chain [byId("list"),
  // byText("Row").nth(1)] picks the second "Row" text below the first "list". An index past the
  // matches yields nullptr.
  for (const auto& q : chain) {
    auto found = matchAll(q, scope);
    if (q.index >= found.size()) return nullptr;
    scope = found[q.index];
  }
  return scope;
}

Element* ViewHost::Impl::resolveOrThrow(const std::vector<Query>& chain) {
  if (auto* e = resolve(chain)) return e;
  std::string what;
  // Joins the steps with " > ", e.g. byId("list") > byText("Row").nth(1). The error then shows
  // which chain failed, followed by the full dump.
  for (const auto& q : chain) what += (what.empty() ? "" : " > ") + q.describe();
  throw std::runtime_error("no node matches " + what + " in:\n" + dump(nullptr));
}

// ---- reading

std::string ViewHost::Impl::joinedText(const Element& e) {
  // A Text node returns its own text without looking at children.
  if (const auto* t = e.node.data().propsAs<TextProps>()) return t->text;
  std::string out;
  for (const auto* c : e.children) {
    // Background and overlay children are left out, and empty parts are skipped so no doubled
    // spaces appear. Example: a button holding Text "Save", an image with no text, and Text "now"
    // gives "Save now".
    if (c->role == Role::background || c->role == Role::overlay) continue;
    std::string part = joinedText(*c);
    if (part.empty()) continue;
    if (!out.empty()) out += " ";
    out += part;
  }
  return out;
}

std::shared_ptr<ScreenRec> ViewHost::Impl::topScreenRec() {
  render();
  // The last record in frame->screens is taken as the top screen. With no screens the result is
  // nullptr.
  return frame->screens.empty() ? nullptr : frame->screens.back();
}

// ---- Query

std::string Query::describe() const {
  std::string out;
  // Criteria are joined with "." in a fixed order (id, text, fragment, kind, index), whatever
  // order the query was built in. nth appears only when the index is nonzero, and an empty query
  // reads "any".
  auto add = [&](const std::string& s) { out += (out.empty() ? "" : ".") + s; };
  if (id) add("byId(\"" + *id + "\")");
  if (text) add("byText(\"" + *text + "\")");
  if (textContaining) add("byTextContaining(\"" + *textContaining + "\")");
  if (kind) add(std::string("byKind(") + kindName(*kind) + ")");
  if (index) add("nth(" + std::to_string(index) + ")");
  return out.empty() ? "any" : out;
}

Query byId(std::string id) {
  Query q;
  q.id = std::move(id);
  return q;
}
Query byText(std::string text) {
  Query q;
  q.text = std::move(text);
  return q;
}
Query byTextContaining(std::string fragment) {
  Query q;
  q.textContaining = std::move(fragment);
  return q;
}
Query byKind(NodeKind kind) {
  Query q;
  q.kind = kind;
  return q;
}

// ---- NodeHandle

bool NodeHandle::exists() const { return host_->impl_->resolve(chain_) != nullptr; }
// Every reader goes through elementFor, which renders and resolves again. Two reads on one handle
// can therefore see different elements if state changed in between.
NodeKind NodeHandle::kind() const { return elementFor(*host_->impl_, chain_)->kind; }
std::string NodeHandle::text() const {
  const Element* e = elementFor(*host_->impl_, chain_);
  // For a text field, the platform field's live text is returned rather than the joined text of
  // its children.
  if (e->field) return e->field->field->text();
  return ViewHost::Impl::joinedText(*e);
}
std::optional<std::string> NodeHandle::accessibilityId() const {
  const auto* a = elementFor(*host_->impl_, chain_)->node.data().last<AccessibilityIdMod>();
  return a ? std::optional<std::string>(a->id) : std::nullopt;
}
bool NodeHandle::disabled() const {
  const Element* e = elementFor(*host_->impl_, chain_);
  // Also reports disabled when the platform field itself is not enabled, even if no disabled
  // modifier applies.
  return e->disabled || (e->field && !e->field->field->enabled);
}
bool NodeHandle::hidden() const { return elementFor(*host_->impl_, chain_)->hidden; }
bool NodeHandle::hittable() const { return host_->impl_->reachable(*elementFor(*host_->impl_, chain_)); }
std::optional<ViewColor> NodeHandle::foreground() const {
  return foregroundOf(elementFor(*host_->impl_, chain_));
}
std::optional<ViewColor> NodeHandle::background() const {
  // Only the node's own modifiers are read: the first BackgroundMod that has a colour. Unlike
  // foreground, nothing is inherited from ancestors.
  for (const auto& m : elementFor(*host_->impl_, chain_)->node.data().modifiers) {
    if (const auto* b = std::get_if<BackgroundMod>(&m.value); b && b->color) return b->color;
  }
  return std::nullopt;
}
std::optional<TextStyle> NodeHandle::style() const { return styleOf(elementFor(*host_->impl_, chain_)); }
std::optional<Font> NodeHandle::font() const { return fontOf(elementFor(*host_->impl_, chain_)); }
std::optional<int> NodeHandle::lineLimit() const {
  // Inherited like the style: the innermost LineLimitMod on the element or its ancestors decides.
  return inherited(elementFor(*host_->impl_, chain_), [](const NodeData& d) -> std::optional<int> {
    if (const auto* l = d.first<LineLimitMod>()) return l->lines;
    return std::nullopt;
  });
}
std::vector<TextSpan> NodeHandle::spans() const {
  const auto* t = elementFor(*host_->impl_, chain_)->node.data().propsAs<TextProps>();
  // Nodes without TextProps return an empty list rather than throwing.
  return t ? t->spans : std::vector<TextSpan>{};
}
std::optional<std::string> NodeHandle::imageName() const {
  const auto* i = elementFor(*host_->impl_, chain_)->node.data().propsAs<ImageProps>();
  return i ? std::optional<std::string>(i->name) : std::nullopt;
}
bool NodeHandle::isSystemImage() const {
  const auto* i = elementFor(*host_->impl_, chain_)->node.data().propsAs<ImageProps>();
  return i && i->systemSymbol;
}
std::string NodeHandle::placeholder() const {
  const Element* e = elementFor(*host_->impl_, chain_);
  return e->field ? e->field->field->placeholder : std::string();
}
bool NodeHandle::focused() const {
  const Element* e = elementFor(*host_->impl_, chain_);
  return e->field && e->field->field->isFirstResponder();
}
std::optional<KeyboardKind> NodeHandle::keyboard() const {
  const Element* e = elementFor(*host_->impl_, chain_);
  return e->field ? std::optional<KeyboardKind>(e->field->field->keyboard) : std::nullopt;
}
std::optional<bool> NodeHandle::isOn() const {
  const auto* t = elementFor(*host_->impl_, chain_)->node.data().propsAs<ToggleProps>();
  // Reads the binding's current value at call time. Nodes without ToggleProps give nullopt.
  return t ? std::optional<bool>(t->isOn.get()) : std::nullopt;
}
std::optional<int> NodeHandle::selection() const {
  const auto* p = elementFor(*host_->impl_, chain_)->node.data().propsAs<PickerProps>();
  return p ? std::optional<int>(p->selection.get()) : std::nullopt;
}
std::shared_ptr<View> NodeHandle::view() const { return elementFor(*host_->impl_, chain_)->view; }
PlatformTextField* NodeHandle::field() const {
  const Element* e = elementFor(*host_->impl_, chain_);
  return e->field ? e->field->field.get() : nullptr;
}
const NodeData& NodeHandle::data() const { return elementFor(*host_->impl_, chain_)->node.data(); }
std::string NodeHandle::dump() const { return host_->impl_->dump(elementFor(*host_->impl_, chain_)); }
Rect NodeHandle::frame() const {
  auto& impl = *host_->impl_;
  Element* e = elementFor(impl, chain_);
  // The element is resolved before layout is ensured. An element with no layout reports an empty
  // Rect.
  impl.ensureLayout();
  return e->layout ? e->layout->frame() : Rect{};
}
int NodeHandle::lineCount() const {
  auto& impl = *host_->impl_;
  Element* e = elementFor(impl, chain_);
  impl.ensureLayout();
  // Gives 0 both for non-text nodes and when no layout exists.
  return e->layout && e->kind == NodeKind::text ? e->layout->text.lineCount : 0;
}
std::optional<RasterImage> NodeHandle::snapshot(double scale) const {
  auto& impl = *host_->impl_;
  Element* e = elementFor(impl, chain_);
  impl.ensureLayout();
  if (!e->layout) return std::nullopt;
  RenderOptions options;
  options.scale = scale;
  // The node is drawn alone, at its own frame, with the requested scale.
  return renderImage(*e->layout, e->layout->frame(), options);
}
std::optional<ScrollProxy::Target> NodeHandle::scrollTarget() const {
  const Element* e = elementFor(*host_->impl_, chain_);
  return e->scroll ? e->scroll->lastTarget() : std::nullopt;
}

NodeHandle NodeHandle::find(Query q) const {
  // Nothing is resolved here. The new handle only extends the chain, so it can be made before its
  // node appears.
  auto chain = chain_;
  chain.push_back(std::move(q));
  return NodeHandle(host_, std::move(chain));
}
std::vector<NodeHandle> NodeHandle::findAll(Query q) const {
  // Resolves the scope now and counts its matches. The handles are nth(0)..nth(n-1) and resolve
  // again on each use, so a handle past a later, smaller count will throw.
  Element* scope = elementFor(*host_->impl_, chain_);
  const std::size_t n = host_->impl_->matchAll(q, scope).size();
  std::vector<NodeHandle> out;
  // nth(i) replaces any index already set in q.
  for (std::size_t i = 0; i < n; ++i) out.push_back(find(q.nth(i)));
  return out;
}

bool NodeHandle::tap() { return host_->impl_->tapElement(elementFor(*host_->impl_, chain_)); }
bool NodeHandle::longPress() { return host_->impl_->longPressElement(elementFor(*host_->impl_, chain_)); }

bool NodeHandle::type(std::string_view text) {
  bool all = true;
  // The text is split into characters, each sent as its own edit at the current UTF-16 end of the
  // field's text.
  const std::size_t n = characterCount(text);
  for (std::size_t i = 0; i < n; ++i) {
    // Resolved again on every character, because each edit may re-render and replace the element.
    Element* e = elementFor(*host_->impl_, chain_);
    const std::size_t end = utf16Length(host_->impl_->fieldOf(e).field->text());
    // edit is on the left of && so it still runs after an earlier refusal. The result is true only
    // when every edit was accepted.
    all = host_->impl_->edit(e, Utf16Range{end, 0}, characterSlice(text, i, 1)) && all;
  }
  return all;
}
bool NodeHandle::paste(std::string_view text) {
  Element* e = elementFor(*host_->impl_, chain_);
  const std::size_t end = utf16Length(host_->impl_->fieldOf(e).field->text());
  // The whole text goes in as one edit appended at the end, so one change is reported instead of
  // one per character.
  return host_->impl_->edit(e, Utf16Range{end, 0}, std::string(text));
}
bool NodeHandle::deleteBackward(std::size_t characters) {
  bool all = true;
  for (std::size_t i = 0; i < characters; ++i) {
    Element* e = elementFor(*host_->impl_, chain_);
    const std::string& current = host_->impl_->fieldOf(e).field->text();
    // Deleting from an empty field returns false at once and skips the remaining count, even if
    // earlier deletions succeeded.
    if (current.empty()) return false;
    const std::size_t last = utf16Length(characterSuffix(current, 1));
    const std::size_t total = utf16Length(current);
    // Removes the last character's UTF-16 units. Example: "hello👍" is 7 units long with a last
    // character of 2 units, giving the range {5,2}.
    all = host_->impl_->edit(e, Utf16Range{total - last, last}, "") && all;
  }
  return all;
}
bool NodeHandle::replace(Utf16Range range, std::string_view replacement) {
  return host_->impl_->edit(elementFor(*host_->impl_, chain_), range, std::string(replacement));
}
bool NodeHandle::focus() {
  Element* e = elementFor(*host_->impl_, chain_);
  // Returns canEdit's verdict and settles whether or not it allowed the edit.
  const bool ok = host_->impl_->canEdit(e);
  host_->impl_->settle();
  return ok;
}
void NodeHandle::blur() {
  Element* e = elementFor(*host_->impl_, chain_);
  host_->impl_->fieldOf(e);
  host_->impl_->blurField(e->field);
  host_->impl_->settle();
}
bool NodeHandle::submit() { return host_->impl_->submit(elementFor(*host_->impl_, chain_)); }
bool NodeHandle::pressKeyboardDone() {
  Element* e = elementFor(*host_->impl_, chain_);
  // Done is pressed only when this node's field is the first responder; otherwise false is
  // returned and nothing happens.
  if (!host_->impl_->fieldOf(e).field->isFirstResponder()) return false;
  return host_->impl_->pressKeyboardDone();
}

bool NodeHandle::tapLink(std::size_t index) { return host_->impl_->tapLink(*elementFor(*host_->impl_, chain_), index); }
bool NodeHandle::longPressLink(std::size_t index) {
  return host_->impl_->longPressLink(*elementFor(*host_->impl_, chain_), index);
}
bool NodeHandle::select(int option) { return host_->impl_->selectOption(*elementFor(*host_->impl_, chain_), option); }
bool NodeHandle::selectWheelRow(int row) {
  return host_->impl_->selectWheelRow(elementFor(*host_->impl_, chain_), row);
}
void NodeHandle::reportSize(Size size) {
  auto& impl = *host_->impl_;
  Element* e = elementFor(impl, chain_);
  // A node with no size listener ignores the report entirely.
  if (!e->onSize) return;
  auto it = impl.cur.sizes.find(e->path);
  // Sizes are kept by element path, so they survive renders. A repeat of the stored size fires
  // nothing, which matches the layout pass's on-change rule.
  if (it != impl.cur.sizes.end() && it->second == size) return;
  impl.cur.sizes[e->path] = size;
  // The listener is copied before the call, so the call does not depend on e->onSize staying
  // unchanged while it runs.
  auto action = e->onSize;
  action(size);
  impl.settle();
}

std::optional<std::string> NodeHandle::loadedUrl() const {
  const Element* e = elementFor(*host_->impl_, chain_);
  // The loaded URL is the last allowed navigation. It is nullopt for non-web nodes or before any
  // navigation.
  if (!e->web || e->web->history.empty()) return std::nullopt;
  return e->web->history.back();
}
NavigationPolicy NodeHandle::simulateNavigation(std::optional<std::string> url) {
  auto& impl = *host_->impl_;
  Element* e = elementFor(impl, chain_);
  if (!e->web) throw std::logic_error("not a web view: " + e->path);
  auto web = e->web;
  NavigationPolicy decision = NavigationPolicy::allow;
  // Without a URL, or without an onNavigation callback, the decision stays allow. Only an allowed
  // URL is added to history.
  if (url && web->options.onNavigation) decision = web->options.onNavigation(*url);
  if (url && decision == NavigationPolicy::allow) web->history.push_back(*url);
  impl.settle();
  return decision;
}
PermissionDecision NodeHandle::simulatePermissionRequest(std::optional<std::string> host) {
  auto& impl = *host_->impl_;
  Element* e = elementFor(impl, chain_);
  if (!e->web) throw std::logic_error("not a web view: " + e->path);
  auto web = e->web;
  const PermissionDecision decision =
      web->options.onPermissionRequest ? web->options.onPermissionRequest(host) : PermissionDecision::deny;
  impl.settle();
  return decision;
}
void NodeHandle::simulateNewWindow(std::string url) {
  // A link asking for a new window loads in this one.
  simulateNavigation(std::move(url));
}

// ---- ViewHost: reading what is shown

NodeHandle ViewHost::find(Query q) { return NodeHandle(this, {std::move(q)}); }
std::vector<NodeHandle> ViewHost::findAll(Query q) {
  // Renders before counting so that the handles match the current frame.
  impl_->render();
  const std::size_t n = impl_->matchAll(q, nullptr).size();
  std::vector<NodeHandle> out;
  for (std::size_t i = 0; i < n; ++i) out.push_back(find(q.nth(i)));
  return out;
}
bool ViewHost::exists(Query q) { return find(std::move(q)).exists(); }
std::size_t ViewHost::count(Query q) {
  impl_->render();
  return impl_->matchAll(q, nullptr).size();
}

ScreenInfo ViewHost::topScreen() {
  ScreenInfo info;
  auto rec = impl_->topScreenRec();
  // With no screen, a default ScreenInfo is returned: depth 0, no step, empty title.
  if (!rec) return info;
  info.depth = rec->depth;
  info.step = rec->step;
  info.view = rec->view;
  // Unset screen settings fall back to the same defaults ScreenInfo declares.
  info.title = rec->title.value_or("");
  info.titleDisplayMode = rec->mode.value_or(TitleDisplayMode::automatic);
  info.backButtonHidden = rec->backHidden.value_or(false);
  info.navigationBarHidden = rec->barHidden.value_or(false);
  info.hasSystemBackButton = rec->hasSystemBack;
  return info;
}
std::size_t ViewHost::navigationDepth() { return topScreen().depth; }

std::vector<PresentationInfo> ViewHost::presentations() {
  impl_->render();
  std::vector<PresentationInfo> out;
  // Layers are walked bottom to top and the root layers are skipped. The list is therefore ordered
  // upward, and topPresentation takes back().
  for (const auto& layer : impl_->frame->layers) {
    if (!layer.isRoot) out.push_back(layer.info);
  }
  return out;
}
std::optional<PresentationInfo> ViewHost::topPresentation() {
  auto all = presentations();
  if (all.empty()) return std::nullopt;
  return all.back();
}
StatusBarStyle ViewHost::statusBarStyle() {
  impl_->render();
  const auto& layers = impl_->frame->layers;
  // Searches from the top layer down; the first layer that sets a style wins. If none does, the
  // style is automatic.
  for (auto it = layers.rbegin(); it != layers.rend(); ++it) {
    if (it->statusBar) return *it->statusBar;
  }
  return StatusBarStyle::automatic;
}
std::optional<NodeHandle> ViewHost::focusedField() {
  impl_->render();
  if (!impl_->focused) return std::nullopt;
  // Locate it by identity among what is shown.
  std::vector<Element*> all;
  Query any;
  // Finds the focused field by identity, then builds a handle from its kind and position among
  // same-kind matches. Example: the second visible text field becomes byKind(textField).nth(1).
  // Being positional, the handle can point elsewhere if the tree later changes.
  for (auto* e : impl_->matchAll(any, nullptr)) {
    if (e->field == impl_->focused) {
      Query q;
      q.kind = e->kind;
      auto sameKind = impl_->matchAll(q, nullptr);
      for (std::size_t i = 0; i < sameKind.size(); ++i) {
        if (sameKind[i] == e) return find(q.nth(i));
      }
    }
  }
  return std::nullopt;
}

}  // namespace tivaro::platform
