// One render pass from start to commit, and what follows from it. `buildLayers` makes the layers
// of the new frame: the shown root and the screens pushed over it, then each presentation (sheet,
// cover, alert) whose flag is on, expanded in turn by view_host_render.cpp. `renderPass` then puts
// the new frame and the new per-path records in place of the old and runs, in this order: the end
// of editing of a focused field that went away, disappear actions of paths no longer on screen,
// the dismiss actions of presentations that went away, change actions, appear actions of paths
// new on screen (`registerLifecycle`), new subscriptions, and focus requests.
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/ui/view_host_internal.hpp"

namespace tivaro::platform {

namespace {

// An alert as a node: its title, message and buttons; each button also turns the flag off.
Node alertNode(const Pending& p) {
  std::vector<Node> children;
  children.push_back(Text(p.title));
  if (p.message) children.push_back(Text(*p.message));
  for (const auto& button : p.buttons) {
    children.push_back(Button(
        button.title,
        [action = button.action, binding = p.binding] {
          if (action) action();
          binding.set(false);
        },
        button.role));
  }
  SyntheticProps props;
  props.title = p.title;
  props.message = p.message;
  return makeNode(NodeKind::alert, std::move(props), std::move(children));
}

}  // namespace

void ViewHost::Impl::renderPass() {
  Build b;
  b.frame = spareFrame ? std::move(spareFrame) : std::make_unique<RenderedFrame>();
  // Room for about as much as the last render made: growing these one rehash at a time costs
  // large allocations in the middle of thousands of small ones.
  usedPaths.startRender(frame->elements.size());
  b.usedPaths = &usedPaths;
  b.next.views.reserve(cur.views.size());
  b.next.changeValues.reserve(cur.changeValues.size());
  b.next.lifecycle.reserve(cur.lifecycle.size());
  b.next.receivers.reserve(cur.receivers.size());
  buildLayers(b);

  std::vector<std::function<void()>> disappeared;
  for (auto& [path, lc] : cur.lifecycle) {
    if (!b.next.lifecycle.count(path)) {
      for (auto& fn : lc.disappear) disappeared.push_back(fn);
    }
  }
  std::vector<std::function<void()>> dismissed;
  for (auto& [key, rec] : cur.presented) {
    if (!b.next.presented.count(key) && rec.onDismiss) dismissed.push_back(rec.onDismiss);
  }
  std::shared_ptr<FieldRec> lostFocus;
  if (focused) {
    auto it = b.next.fields.find(focused->path);
    if (it == b.next.fields.end() || it->second != focused) {
      lostFocus = std::exchange(focused, nullptr);
      FieldAccess::setFocused(*lostFocus->field, false);
    }
  }

  // Commit, keeping what was dropped alive until the actions below have run (they may capture
  // views that are going away).
  Persistent previous = std::exchange(cur, std::move(b.next));
  std::unique_ptr<RenderedFrame> previousFrame = std::exchange(frame, std::move(b.frame));
  ++renderCount;
  if (layoutTree) {
    layoutTree->releaseInputs();
    if (retainedLayout) recycleLayout(std::move(retainedLayout));
    retainedLayout = std::move(layoutTree);
    retainedRoots = std::move(layoutRoots);
  }
  layoutRoots.clear();
  layoutLayers.clear();

  if (lostFocus && lostFocus->field->delegate) lostFocus->field->delegate->didEndEditing(*lostFocus->field);
  for (auto& fn : disappeared) fn();
  for (auto& fn : dismissed) fn();
  for (auto& fn : b.changes) fn();
  for (auto& fn : b.appears) fn();
  // New subscriptions start after the commit, so a source that answers at once does not act
  // in the middle of building the tree.
  for (auto& [receiver, spec] : b.subscriptions) {
    receiver->subscription = spec->subscribe([weak = std::weak_ptr<Receiver>(receiver)](const void* value) {
      if (auto r = weak.lock()) {
        auto action = r->action;
        action(value);
      }
    });
  }
  for (auto& [rec, on] : b.focusRequests) {
    if (on) {
      focusField(rec);
    } else {
      blurField(rec);
    }
  }
  previousFrame->recycle();
  spareFrame = std::move(previousFrame);
}

void ViewHost::Impl::buildLayers(Build& b) {
  const auto* env = b.frame->keep(baseEnvironment());
  Layer rootLayer;
  rootLayer.isRoot = true;
  b.frame->layers.push_back(std::move(rootLayer));

  // The shown root, then whatever the module pushed onto the host's navigation; only the top
  // one is on screen.
  const std::size_t count = hostStack.size() + 1;
  for (std::size_t i = 0; i < count; ++i) {
    Ctx ctx;
    ctx.env = env;
    ctx.onscreen = i + 1 == count;
    std::string path = "";
    const Node* node = &root;
    if (i > 0) {
      const auto& entry = hostStack[i - 1];
      node = &entry.node;
      path = "/host" + std::to_string(entry.generation);
      auto pushedEnv = std::make_shared<Environment>(**env);
      pushedEnv->dismiss = [weak = weak_from_this(), generation = entry.generation] {
        if (auto self = weak.lock()) self->popHostEntry(generation);
      };
      ctx.env = b.frame->keep(std::move(pushedEnv));
    }
    b.frame->layers[0].roots.push_back(expand(b, *node, nullptr, path, 0, Role::content, ctx));
  }

  for (std::size_t i = 0; i < b.pending.size(); ++i) {
    Pending p = b.pending[i];  // the queue grows while content is expanded
    const int index = static_cast<int>(b.frame->layers.size());
    Layer layer;
    layer.key = p.key;
    layer.binding = p.binding;
    layer.info.kind = p.kind;
    layer.info.animated = p.animated;
    layer.info.detents = p.sheet.detents;
    layer.info.interactiveDismissDisabled = p.sheet.interactiveDismissDisabled;
    layer.info.title = p.title;
    layer.info.message = p.message;
    for (const auto& button : p.buttons) layer.info.buttons.push_back(button.title);
    b.frame->layers.push_back(std::move(layer));

    Ctx ctx = p.ctx;
    ctx.layer = index;
    ctx.onscreen = true;
    ctx.disabled = false;
    ctx.hidden = false;
    ctx.hitTesting = true;
    ctx.buttonStyle = nullptr;
    ctx.screen = nullptr;
    ctx.stack = nullptr;
    ctx.presentation = index;
    auto presentedEnv = std::make_shared<Environment>(**p.ctx.env);
    presentedEnv->dismiss = [binding = p.binding] { binding.set(false); };
    ctx.env = b.frame->keep(std::move(presentedEnv));

    Node content = p.kind == PresentationKind::alert ? alertNode(p) : (p.content ? p.content() : EmptyView());
    Element* r = expand(b, content, nullptr, p.key, 0, Role::content, ctx);
    b.frame->layers[index].roots.push_back(r);
    if (r && r->view) b.frame->layers[index].info.view = r->view;

    PresentRecord rec;
    rec.kind = p.kind;
    rec.onDismiss = p.kind == PresentationKind::sheet ? p.sheet.onDismiss : p.cover.onDismiss;
    b.next.presented[p.key] = std::move(rec);
  }
}

void ViewHost::Impl::registerLifecycle(Build& b, Element& e, const NodeData& d, const Ctx& ctx) {
  std::vector<std::function<void()>> appear;
  std::vector<std::function<void()>> disappear;
  int k = 0;
  for (const auto& m : d.modifiers) {
    ++k;
    if (const auto* x = std::get_if<OnChangeMod>(&m.value)) {
      const std::string key = e.path + "#c" + std::to_string(k);
      auto spec = x->spec;
      auto it = cur.changeValues.find(key);
      if (it != cur.changeValues.end() && *it->second->type == *spec->type &&
          !spec->equal(it->second->value.get(), spec->value.get())) {
        b.changes.push_back([old = it->second, spec] { spec->fire(old->value.get(), spec->value.get()); });
      }
      b.next.changeValues[key] = spec;
    } else if (const auto* a = std::get_if<OnAppearMod>(&m.value)) {
      if (a->action) appear.push_back(a->action);
    } else if (const auto* dis = std::get_if<OnDisappearMod>(&m.value)) {
      if (dis->action) disappear.push_back(dis->action);
    } else if (const auto* r = std::get_if<OnReceiveMod>(&m.value)) {
      const std::string key = e.path + "#r" + std::to_string(k);
      auto it = cur.receivers.find(key);
      if (it != cur.receivers.end() && it->second->source == r->spec->source) {
        it->second->action = r->spec->action;  // the latest closure, same subscription
        b.next.receivers[key] = it->second;
      } else {
        auto receiver = std::make_shared<Receiver>();
        receiver->source = r->spec->source;
        receiver->action = r->spec->action;
        b.next.receivers[key] = receiver;
        b.subscriptions.emplace_back(receiver, r->spec);
      }
    }
  }
  if (!ctx.onscreen || (appear.empty() && disappear.empty())) return;
  b.next.lifecycle[e.path].disappear = std::move(disappear);
  if (!cur.lifecycle.count(e.path)) {
    for (auto& fn : appear) b.appears.push_back(std::move(fn));
  }
}

}  // namespace tivaro::platform
