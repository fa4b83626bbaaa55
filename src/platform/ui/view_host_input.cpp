// Input: which element a touch can reach, and what it does there. An element takes touches when it
// is on screen, enabled, visible, hit-testable, in the top layer, and not covered by what is drawn
// above it (hit testing against the layout, view_host_layout.cpp). A tap then runs the nearest
// button action or tap gesture up the tree, or focuses the nearest field; a long press runs the
// nearest long-press gesture; links and pickers act on their own element. Typing edits the
// focused field through its delegate and binding; the return key submits (a new line in a
// multiline field), and the keyboard's Done and hiding the keyboard end editing. Every action
// settles the host afterwards, so what the driver (view_host_driver.cpp) reads next is rendered.
#include <algorithm>
#include <cstddef>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include "platform/ui/view_host_internal.hpp"

namespace tivaro::platform {

namespace {

// ---- what is drawn above a node
//
// A touch goes to the front-most thing that takes it: a later layer of a ZStack or an overlay
// that takes touches over the whole of a node keeps them from it. What lets them through:
// hit testing turned off, hidden or removed views, clear colours and opacity 0, stroked
// outlines (away from their line), and containers' empty space (spacers included).

// Where a touch lands: an element's rect at one of its modifier levels (0: the bare content).
struct HitPart {
  const Element* element;
  std::size_t level;
};

bool isClear(const ViewColor& c) { return c.isRole() ? c.opacityFactor() <= 0 : c.fixed().alpha <= 0; }

// How many of a node's modifiers (the content first) lie under an opacity of 0.
std::size_t invisibleLevels(const NodeData& d) {
  std::size_t n = 0;
  for (std::size_t k = 0; k < d.modifiers.size(); ++k) {
    if (const auto* o = std::get_if<OpacityMod>(&d.modifiers[k].value); o && o->value <= 0) n = k + 1;
  }
  return n;
}

// Whether a node's own content takes touches; containers take them through what they hold.
bool contentTakesHits(const NodeData& d) {
  switch (d.kind) {
    case NodeKind::text:
    case NodeKind::image:
    case NodeKind::divider:
    case NodeKind::textField:
    case NodeKind::secureField:
    case NodeKind::textEditor:
    case NodeKind::platformTextField:
    case NodeKind::picker:
    case NodeKind::toggle:
    case NodeKind::progress:
    case NodeKind::webView:
    case NodeKind::scrollView:
    case NodeKind::screen:
    case NodeKind::navigationBar:
    case NodeKind::alert: return true;
    case NodeKind::shape: {
      const auto& s = *d.propsAs<ShapeProps>();
      if (s.fill) return !isClear(*s.fill);
      return !s.strokeColor;  // unfilled, unstroked shapes fill with the foreground
    }
    default: return false;
  }
}

// A colour background or overlay at modifier index k that is drawn and takes touches.
std::optional<bool> colourDecoration(const Modifier& m) {  // true: an overlay
  if (const auto* b = std::get_if<BackgroundMod>(&m.value); b && b->color && !isClear(*b->color)) return false;
  if (const auto* o = std::get_if<OverlayMod>(&m.value); o && o->color && !isClear(*o->color)) return true;
  return std::nullopt;
}

bool isDecoration(const Element& e) { return e.role == Role::background || e.role == Role::overlay; }

// The parts of `x`, and of all it holds, that take touches.
template <class F>
void hitParts(const Element& x, F& report) {
  if (!x.onscreen || x.hidden || !x.hitTesting) return;
  const NodeData& d = x.node.data();
  const std::size_t invisible = invisibleLevels(d);
  if (invisible == 0 && contentTakesHits(d)) report(HitPart{&x, 0});
  for (std::size_t k = invisible; k < d.modifiers.size(); ++k) {
    if (colourDecoration(d.modifiers[k]) || std::holds_alternative<ContentShapeMod>(d.modifiers[k].value)) {
      report(HitPart{&x, k + 1});
    }
  }
  for (const Element* c : x.children) {
    if (isDecoration(*c) ? c->decorationIndex >= invisible : invisible == 0) hitParts(*c, report);
  }
}

// Containers whose children are drawn over one another: ZStacks, and groups laid out in one.
bool layered(const Element& a) {
  if (a.kind == NodeKind::zstack) return true;
  if (a.kind != NodeKind::group) return false;
  for (const Element* p = a.parent; p; p = p->parent) {
    if (p->kind == NodeKind::zstack) return true;
    if (p->kind != NodeKind::group && p->kind != NodeKind::view && p->kind != NodeKind::environmentReader &&
        p->kind != NodeKind::scrollReader) {
      return false;
    }
  }
  return false;
}

double zIndexOf(const Element& e) {
  const auto* z = e.node.data().first<ZIndexMod>();
  return z ? z->z : 0;
}

// The parts drawn above `e` in its layer that take touches: its own overlays, later layers
// (in zIndex order) of the layered containers around it, and the overlays of the nodes around
// it (for a background, also the node it backs and the decorations put on before it).
template <class F>
void partsAbove(const Element& e, F& report) {
  const Element* child = nullptr;  // first `e`'s own content
  for (const Element* a = &e; a; child = a, a = a->parent) {
    const NodeData& d = a->node.data();
    const std::size_t invisible = invisibleLevels(d);
    const bool underlay = child && child->role == Role::background;
    const bool overlay = child && child->role == Role::overlay;
    auto decorationAbove = [&](std::size_t k, bool isOverlay) {
      if (k < invisible) return false;
      if (underlay) return k < child->decorationIndex || (isOverlay && k > child->decorationIndex);
      if (overlay) return isOverlay && k > child->decorationIndex;
      return isOverlay;
    };
    for (std::size_t k = 0; k < d.modifiers.size(); ++k) {
      if (auto isOverlay = colourDecoration(d.modifiers[k]); isOverlay && decorationAbove(k, *isOverlay)) {
        report(HitPart{a, k + 1});
      }
    }
    if (underlay && invisible == 0 && contentTakesHits(d)) report(HitPart{a, 0});
    const auto& siblings = a->children;
    const auto at = std::find(siblings.begin(), siblings.end(), child) - siblings.begin();
    for (std::size_t i = 0; i < siblings.size(); ++i) {
      const Element* c = siblings[i];
      if (c == child) continue;
      bool above = false;
      if (isDecoration(*c)) {
        above = decorationAbove(c->decorationIndex, c->role == Role::overlay);
      } else if (underlay) {
        above = invisible == 0;
      } else if (child && !overlay && layered(*a)) {
        const double zc = zIndexOf(*c);
        const double zChild = zIndexOf(*child);
        above = zc > zChild || (zc == zChild && static_cast<std::ptrdiff_t>(i) > at);
      }
      if (above) hitParts(*c, report);
    }
  }
}

// Whether `rects` leave no part of `target` open to a touch. Gaps under a point, as rounding
// leaves between neighbours, do not count; a node without area is covered at its centre.
bool coversAll(const Rect& target, const std::vector<Rect>& rects) {
  constexpr double slack = 0.5;
  std::vector<Rect> inside;
  std::vector<double> xs{target.x, target.maxX()};
  std::vector<double> ys{target.y, target.maxY()};
  const bool point = !(target.width > 0 && target.height > 0);
  for (const Rect& r : rects) {
    const double x0 = std::max(r.x - slack, target.x);
    const double x1 = std::min(r.maxX() + slack, target.maxX());
    const double y0 = std::max(r.y - slack, target.y);
    const double y1 = std::min(r.maxY() + slack, target.maxY());
    if (point ? !(x0 <= x1 && y0 <= y1) : !(x0 < x1 && y0 < y1)) continue;
    if (x0 <= target.x && x1 >= target.maxX() && y0 <= target.y && y1 >= target.maxY()) return true;
    if (point) continue;
    inside.push_back({x0, y0, x1 - x0, y1 - y0});
    xs.insert(xs.end(), {x0, x1});
    ys.insert(ys.end(), {y0, y1});
  }
  if (inside.empty()) return false;
  for (auto* v : {&xs, &ys}) {
    std::sort(v->begin(), v->end());
    v->erase(std::unique(v->begin(), v->end()), v->end());
  }
  for (std::size_t i = 0; i + 1 < xs.size(); ++i) {
    for (std::size_t j = 0; j + 1 < ys.size(); ++j) {
      const double mx = (xs[i] + xs[i + 1]) / 2;
      const double my = (ys[j] + ys[j + 1]) / 2;
      if (std::none_of(inside.begin(), inside.end(), [&](const Rect& r) { return r.contains(mx, my); })) {
        return false;
      }
    }
  }
  return true;
}

// Whether a touch on `e` lands on something that takes it, looking no further out than the
// gesture's own view `handler`: what `e` draws, or a hit shape or drawn background around it.
bool landsOn(const Element& e, const Element& handler) {
  bool hit = false;
  auto any = [&hit](const HitPart&) { hit = true; };
  hitParts(e, any);
  for (const Element* a = e.parent; !hit && a; a = a->parent) {
    const NodeData& d = a->node.data();
    for (std::size_t k = invisibleLevels(d); k < d.modifiers.size(); ++k) {
      if (colourDecoration(d.modifiers[k]) || std::holds_alternative<ContentShapeMod>(d.modifiers[k].value)) {
        hit = true;
      }
    }
    for (const Element* c : a->children) {
      if (!hit && isDecoration(*c)) hitParts(*c, any);
    }
    if (a == &handler) break;
  }
  return hit;
}

// The index-th link of a text.
const TextLink* linkAt(const Element& e, std::size_t index) {
  const auto* t = e.node.data().propsAs<TextProps>();
  if (!t) return nullptr;
  std::size_t n = 0;
  for (const auto& s : t->spans) {
    if (s.link && n++ == index) return &*s.link;
  }
  return nullptr;
}

}  // namespace

// ---- whether a touch reaches an element

bool ViewHost::Impl::reachable(const Element& e) {
  return e.onscreen && !e.disabled && !e.hidden && e.hitTesting && e.layer == topLayer() && !covered(e);
}

// Whether what is drawn above `e` takes the touches over all of it. Lays out only when
// something above could take touches at all.
bool ViewHost::Impl::covered(const Element& e) {
  std::vector<HitPart> parts;
  auto add = [&](const HitPart& p) { parts.push_back(p); };
  partsAbove(e, add);
  if (parts.empty()) return false;
  ensureLayout();
  if (!e.layout || e.layout->levels.empty()) return false;
  std::vector<Rect> rects;
  for (const auto& p : parts) {
    const LayoutItem* item = p.element->layout;
    if (!item || item->levels.empty()) continue;
    rects.push_back(item->levels[std::min(p.level, item->levels.size() - 1)]);
  }
  return coversAll(e.layout->frame(), rects);
}

// ---- taps and long presses

void ViewHost::Impl::deliverTapToWindow() {
  if (auto* w = app->keyWindow()) w->deliverTap();
}

bool ViewHost::Impl::tapElement(Element* e) {
  deliverTapToWindow();
  if (!reachable(*e)) {
    settle();
    return false;
  }
  for (Element* x = e; x; x = x->parent) {
    if (x->tapGesture || x->action) {
      // A tap gesture sees only touches on what its view draws or on a shape given to take
      // them: a touch on empty space (a spacer, a gap of a stack) goes past it.
      if (!x->action && !landsOn(*e, *x)) {
        settle();
        return false;
      }
      auto action = x->tapGesture ? x->tapGesture : x->action;
      action();
      settle();
      return true;
    }
    if (x->field) {
      const bool ok = focusField(x->field);
      settle();
      return ok;
    }
  }
  settle();
  return false;
}

bool ViewHost::Impl::longPressElement(Element* e) {
  if (!reachable(*e)) return false;
  for (Element* x = e; x; x = x->parent) {
    if (x->longPress) {
      auto action = x->longPress;
      action();
      settle();
      return true;
    }
  }
  return false;
}

// ---- links and pickers

bool ViewHost::Impl::tapLink(Element& e, std::size_t index) {
  deliverTapToWindow();
  const TextLink* link = linkAt(e, index);
  if (!link || !reachable(e)) return false;
  const TextLink copy = *link;
  if (copy.onTap) {
    copy.onTap();
  } else if (!copy.url.empty() && services.urlOpener) {
    services.urlOpener->open(copy.url);
  }
  settle();
  return true;
}

bool ViewHost::Impl::longPressLink(Element& e, std::size_t index) {
  const TextLink* link = linkAt(e, index);
  if (!link || !link->onLongPress || !reachable(e)) return false;
  auto action = link->onLongPress;
  action();
  settle();
  return true;
}

bool ViewHost::Impl::selectOption(Element& e, int option) {
  const auto* p = e.node.data().propsAs<PickerProps>();
  if (!p || !reachable(e) || option < 0 || option >= static_cast<int>(p->options.size())) return false;
  p->selection.set(option);
  settle();
  return true;
}

bool ViewHost::Impl::selectWheelRow(Element* e, int row) {
  auto& f = *fieldOf(e).field;
  if (!f.isFirstResponder() || !f.inputPicker || row < 0 || row >= static_cast<int>(f.inputPicker->rows.size())) {
    return false;
  }
  if (f.inputPicker->onSelectRow) f.inputPicker->onSelectRow(row);
  settle();
  return true;
}

// ---- focus and typing

bool ViewHost::Impl::focusField(std::shared_ptr<FieldRec> rec) {
  auto& f = *rec->field;
  if (f.isFirstResponder()) return true;
  if (!f.enabled) return false;
  if (f.delegate && !f.delegate->shouldBeginEditing(f)) return false;
  if (focused && focused != rec) blurField(focused);
  focused = rec;
  FieldAccess::setFocused(f, true);
  if (f.delegate) f.delegate->didBeginEditing(f);
  if (rec->focusBinding && !rec->focusBinding->get()) rec->focusBinding->set(true);
  if (rec->onFocusChange) rec->onFocusChange(true);
  return true;
}

// `rec` by value: callers may pass `focused` itself.
void ViewHost::Impl::blurField(std::shared_ptr<FieldRec> rec) {
  auto& f = *rec->field;
  if (!f.isFirstResponder()) return;
  FieldAccess::setFocused(f, false);
  if (focused == rec) focused.reset();
  if (f.delegate) f.delegate->didEndEditing(f);
  if (rec->focusBinding && rec->focusBinding->get()) rec->focusBinding->set(false);
  if (rec->onFocusChange) rec->onFocusChange(false);
}

void ViewHost::Impl::hideKeyboard() {
  if (auto f = focused) blurField(f);
}

FieldRec& ViewHost::Impl::fieldOf(Element* e) {
  if (!e->field) throw std::logic_error(std::string("not a text field: ") + kindName(e->kind) + " " + e->path);
  return *e->field;
}

bool ViewHost::Impl::canEdit(Element* e) {
  auto& rec = fieldOf(e);
  if (!e->onscreen || e->disabled || e->hidden || e->layer != topLayer() || !rec.field->enabled) return false;
  return rec.field->isFirstResponder() || focusField(e->field);
}

// One user edit: the delegate may refuse it; accepted edits update the field and its binding
// and post the text-change notification.
bool ViewHost::Impl::edit(Element* e, Utf16Range range, const std::string& replacement) {
  if (!canEdit(e)) {
    settle();
    return false;
  }
  auto rec = e->field;
  auto& f = *rec->field;
  if (f.delegate && !f.delegate->shouldChangeCharacters(f, range, replacement)) {
    settle();
    return false;
  }
  std::string next = replacingUtf16Range(f.text(), range, replacement);
  FieldAccess::setText(f, next);
  if (rec->text) rec->text->set(next);
  (f.multiline ? app->textViewDidChange() : app->textFieldDidChange()).notify();
  settle();
  return true;
}

bool ViewHost::Impl::submit(Element* e) {
  auto rec = e->field;
  fieldOf(e);
  auto& f = *rec->field;
  if (!f.isFirstResponder()) return false;
  if (f.multiline) return edit(e, Utf16Range{utf16Length(f.text()), 0}, "\n");
  if (f.delegate) {
    f.delegate->shouldReturn(f);
  } else {
    if (rec->onSubmit) rec->onSubmit();
    blurField(rec);
  }
  settle();
  return true;
}

bool ViewHost::Impl::pressKeyboardDone() {
  auto rec = focused;
  if (!rec) return false;
  auto& f = *rec->field;
  if (!f.accessoryDone) return false;
  if (f.accessoryDone->action) {
    auto action = f.accessoryDone->action;
    action();
  } else {
    blurField(rec);
  }
  settle();
  return true;
}

// ---- ViewHost: acting on what is shown

bool ViewHost::goBack() {
  auto rec = impl_->topScreenRec();
  if (!rec || !rec->hasSystemBack || rec->layer != impl_->topLayer() || !rec->element) return false;
  std::vector<Element*> found;
  impl_->collect(rec->element, byId("navigationBarBackButton"), found);
  if (found.empty()) return false;
  return impl_->tapElement(found.front());
}

bool ViewHost::swipeDownSheet() {
  impl_->render();
  auto& layers = impl_->frame->layers;
  if (layers.size() < 2) return false;
  const auto& top = layers.back();
  if (top.info.kind != PresentationKind::sheet || top.info.interactiveDismissDisabled) return false;
  auto binding = top.binding;
  binding.set(false);
  impl_->settle();
  return true;
}

bool ViewHost::tapAlertButton(const std::string& title) {
  impl_->render();
  const auto& layers = impl_->frame->layers;
  if (layers.size() < 2 || layers.back().info.kind != PresentationKind::alert || layers.back().roots.empty()) {
    return false;
  }
  std::vector<Element*> found;
  impl_->collect(layers.back().roots.front(), byKind(NodeKind::button), found);
  for (auto* button : found) {
    if (Impl::joinedText(*button) == title) return impl_->tapElement(button);
  }
  return false;
}

bool ViewHost::pressKeyboardDone() {
  impl_->render();
  return impl_->pressKeyboardDone();
}

void ViewHost::hideKeyboard() {
  impl_->hideKeyboard();
  impl_->settle();
}

void ViewHost::pan(std::vector<PanState> states) {
  if (auto* w = impl_->app->keyWindow()) {
    for (auto s : states) w->deliverPan(s);
  }
  impl_->settle();
}

}  // namespace tivaro::platform
