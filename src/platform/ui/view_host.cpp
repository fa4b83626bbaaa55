#include "platform/ui/view_host.hpp"

#include <cxxabi.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <stdexcept>
#include <unordered_map>
#include <utility>

#include "platform/async/immediate_scheduler.hpp"
#include "platform/ui/layout.hpp"
#include "platform/ui/node_data.hpp"
#include "platform/ui/renderer.hpp"
#include "platform/ui/text_field.hpp"
#include "platform/ui/view_access.hpp"

namespace tivaro::platform {

namespace detail {
struct FieldAccess {
  static void setText(PlatformTextField& f, std::string text) { f.text_ = std::move(text); }
  static void setFocused(PlatformTextField& f, bool on) { f.focused_ = on; }
  static void setHook(PlatformTextField& f, std::function<bool(PlatformTextField&, bool)> hook) {
    f.focusHook_ = std::move(hook);
  }
};
}  // namespace detail

using namespace detail;

namespace {

enum class Role : std::uint8_t { content, label, background, overlay, navigationBar };

std::string typeName(const std::type_info& type) {
  int status = 0;
  char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
  std::string name = status == 0 && demangled ? demangled : type.name();
  std::free(demangled);
  return name;
}

std::string shortTypeName(const std::type_info& type) {
  std::string name = typeName(type);
  // Drop namespaces (but not inside template arguments).
  const auto lt = name.find('<');
  const auto cut = name.rfind("::", lt == std::string::npos ? std::string::npos : lt);
  return cut == std::string::npos ? name : name.substr(cut + 2);
}

std::string num(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", v);
  return buf;
}

std::string quoted(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '\n') {
      out += "\\n";
    } else if (c == '"') {
      out += "\\\"";
    } else {
      out += c;
    }
  }
  return out + "\"";
}

}  // namespace

// ---- the rendered tree ------------------------------------------------------------------------

namespace render_tree {

struct FieldRec {
  std::shared_ptr<PlatformTextField> field = std::make_shared<PlatformTextField>();
  std::string path;
  NodeKind kind = NodeKind::textField;
  std::optional<Binding<std::string>> text;
  std::optional<Binding<bool>> focusBinding;
  std::function<void(bool)> onFocusChange;
  std::function<void()> onSubmit;
  bool keyboardDone = false;
};

struct WebState {
  bool created = false;
  WebViewOptions options;  // the copy taken when the web view was made; later values do not reach it
  std::vector<std::string> history;
};

struct ScreenRec {
  std::size_t depth = 0;
  std::optional<NavigationPath::Element> step;
  std::shared_ptr<View> view;
  std::optional<std::string> title;
  std::optional<TitleDisplayMode> mode;
  std::optional<bool> backHidden;
  std::optional<bool> barHidden;
  std::optional<StatusBarStyle> statusBar;
  std::vector<std::pair<ToolbarPlacement, Node>> items;
  Binding<NavigationPath> path;
  bool hasSystemBack = false;
  int layer = 0;
  struct Element* element = nullptr;
};

struct Element {
  NodeKind kind = NodeKind::empty;
  Node node;
  std::string path;
  Element* parent = nullptr;
  std::vector<Element*> children;
  Role role = Role::content;
  int layer = 0;
  bool onscreen = true;
  bool disabled = false;
  bool hidden = false;
  bool hitTesting = true;
  std::shared_ptr<View> view;
  std::shared_ptr<FieldRec> field;
  std::shared_ptr<WebState> web;
  std::shared_ptr<ScreenRec> screen;
  std::optional<ScrollProxy> scroll;
  std::function<void()> action;
  std::function<void()> tapGesture;
  std::function<void()> longPress;
  std::function<void(Size)> onSize;
  std::size_t onSizeLevel = 0;      // how many of its modifiers the reported size includes
  std::size_t decorationIndex = 0;  // background/overlay content: the index of its modifier
  std::optional<Size> geometryGiven;  // geometry readers: the size their content was built for
  const Environment* env = nullptr;  // one of its frame's environments
  LayoutItem* layout = nullptr;  // in the host's current layout, once made

  // Back to a new element's state, keeping the capacity of its path and child list.
  void recycle() {
    kind = NodeKind::empty;
    node = Node();
    path.clear();
    parent = nullptr;
    children.clear();
    role = Role::content;
    layer = 0;
    onscreen = true;
    disabled = false;
    hidden = false;
    hitTesting = true;
    view.reset();
    field.reset();
    web.reset();
    screen.reset();
    scroll.reset();
    action = nullptr;
    tapGesture = nullptr;
    longPress = nullptr;
    onSize = nullptr;
    onSizeLevel = 0;
    decorationIndex = 0;
    geometryGiven.reset();
    env = nullptr;
    layout = nullptr;
  }
};

struct Layer {
  std::string key;
  bool isRoot = false;
  std::vector<Element*> roots;
  PresentationInfo info;
  Binding<bool> binding;
  std::optional<StatusBarStyle> statusBar;
  bool detentsFromContent = false;
  bool dismissFromContent = false;
};

struct RenderedFrame {
  detail::RecycledList<Element> elements;
  std::vector<Layer> layers;
  std::vector<std::shared_ptr<ScreenRec>> screens;  // onscreen screens, in the order found
  // The environments its elements were built in (a handful: the host's, and one per pushed
  // screen or presentation). Elements, and the layout items made from them, point into these
  // instead of each sharing ownership: thousands of reference counts went up and down per render.
  std::deque<std::shared_ptr<const Environment>> environments;

  const std::shared_ptr<const Environment>* keep(std::shared_ptr<const Environment> environment) {
    return &environments.emplace_back(std::move(environment));
  }

  // Lets go of everything the frame refers to; its elements wait for the next render.
  void recycle() {
    elements.recycle();
    layers.clear();
    screens.clear();
    environments.clear();
  }
};

struct NavState {
  struct Slot {
    NavigationPath::Element element;
    Node node;
    std::size_t generation = 0;
  };
  std::vector<Slot> screens;
  std::size_t generation = 0;
};

struct NavScope {
  std::vector<std::shared_ptr<const DestinationSpec>> destinations;
};

struct Lifecycle {
  std::vector<std::function<void()>> disappear;
};

struct Receiver {
  const void* source = nullptr;
  Cancellable subscription;
  std::function<void(const void*)> action;
};

struct PresentRecord {
  PresentationKind kind = PresentationKind::sheet;
  std::function<void()> onDismiss;
};

struct Ctx {
  int layer = 0;
  bool onscreen = true;
  bool disabled = false;
  bool hidden = false;
  bool hitTesting = true;
  const std::shared_ptr<const Environment>* env = nullptr;  // owned by the frame being built
  const ButtonStyle* buttonStyle = nullptr;
  ScreenRec* screen = nullptr;
  NavScope* stack = nullptr;
  int presentation = -1;
};

struct Pending {
  std::string key;
  PresentationKind kind = PresentationKind::sheet;
  Binding<bool> binding;
  std::function<Node()> content;
  SheetOptions sheet;
  CoverOptions cover;
  std::string title;
  std::optional<std::string> message;
  std::vector<AlertButton> buttons;
  bool animated = true;
  Ctx ctx;
};

// The paths of the elements a render made so far: open addressing over views of the elements'
// own paths, kept between renders (a new render starts a new generation instead of clearing).
// Until `trackAll()`, only the paths of keyed nodes are kept (see `pathFor`).
class PathSet {
 public:
  void startRender(std::size_t expected) {
    ++generation_;
    count_ = 0;
    tracksAll_ = false;
    std::size_t capacity = 64;
    while (capacity < 2 * expected) capacity *= 2;
    if (slots_.size() < capacity) slots_.assign(capacity, Slot{});
  }

  static std::size_t hashOf(std::string_view path) { return std::hash<std::string_view>{}(path); }

  bool tracksAll() const { return tracksAll_; }
  void trackAll() { tracksAll_ = true; }

  bool contains(std::string_view path) const { return contains(path, hashOf(path)); }
  bool contains(std::string_view path, std::size_t hash) const { return find(path, hash) != nullptr; }

  // `hash` is `hashOf(path)`: a path is hashed once, when it is worked out (paths run long).
  void insert(std::string_view path, std::size_t hash) {
    if (2 * (count_ + 1) > slots_.size()) grow();
    if (find(path, hash)) return;
    place(path, hash);
    ++count_;
  }

 private:
  struct Slot {
    std::string_view path;
    std::size_t hash = 0;
    std::uint64_t generation = 0;  // empty unless the current one
  };

  const Slot* find(std::string_view path, std::size_t hash) const {
    if (slots_.empty()) return nullptr;
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
      const Slot& slot = slots_[i];
      if (slot.generation != generation_) return nullptr;
      if (slot.hash == hash && slot.path == path) return &slot;
    }
  }

  void place(std::string_view path, std::size_t hash) {
    const std::size_t mask = slots_.size() - 1;
    std::size_t i = hash & mask;
    while (slots_[i].generation == generation_) i = (i + 1) & mask;
    slots_[i] = Slot{path, hash, generation_};
  }

  void grow() {
    std::vector<Slot> old(std::max<std::size_t>(64, 2 * slots_.size()));
    old.swap(slots_);
    for (const Slot& slot : old) {
      if (slot.generation == generation_) place(slot.path, slot.hash);
    }
  }

  std::vector<Slot> slots_;
  std::uint64_t generation_ = 0;
  std::size_t count_ = 0;
  bool tracksAll_ = false;
};

// What survives from one render to the next, keyed by identity path.
struct Persistent {
  std::unordered_map<std::string, std::shared_ptr<View>> views;
  std::unordered_map<std::string, std::shared_ptr<FieldRec>> fields;
  std::unordered_map<std::string, std::shared_ptr<WebState>> webs;
  std::unordered_map<std::string, ScrollProxy> scrollProxies;
  std::unordered_map<std::string, NavState> navs;
  std::unordered_map<std::string, std::shared_ptr<const OnChangeSpec>> changeValues;
  std::unordered_map<std::string, Lifecycle> lifecycle;
  std::unordered_map<std::string, PresentRecord> presented;
  std::unordered_map<std::string, Size> sizes;
  std::unordered_map<std::string, Size> geometry;  // measured sizes of geometry readers
  std::unordered_map<std::string, std::shared_ptr<Receiver>> receivers;
};

struct Build {
  std::unique_ptr<RenderedFrame> frame;
  Persistent next;
  // Paths of the elements made so far (views of their own `path`: elements keep their place).
  PathSet* usedPaths = nullptr;
  std::string path;  // the path being worked out
  std::vector<std::function<void()>> changes;
  std::vector<std::function<void()>> appears;
  std::vector<std::pair<std::shared_ptr<FieldRec>, bool>> focusRequests;
  std::vector<Pending> pending;
  std::vector<std::pair<std::shared_ptr<Receiver>, std::shared_ptr<const ReceiveSpec>>> subscriptions;
};

}  // namespace render_tree
using namespace render_tree;

// ---- the host ---------------------------------------------------------------------------------

struct ViewHost::Impl : std::enable_shared_from_this<ViewHost::Impl> {
  Impl(Scheduler& s, Options o) : scheduler(s), services(std::move(o.services)), app(std::move(o.application)) {}

  Scheduler& scheduler;
  PlatformServices services;
  std::shared_ptr<Application> app;
  Cancellable appObservation;
  std::function<std::optional<Color>(const ViewColor&, ColorScheme)> colorResolver;
  std::function<void()> rootDismiss;
  std::function<void()> settleHook;

  Node root;
  struct HostEntry {
    Node node;
    bool animated = true;
    std::size_t generation = 0;
  };
  std::vector<HostEntry> hostStack;
  std::size_t hostGeneration = 0;

  bool dirty = true;
  bool scheduled = false;
  bool rendering = false;
  std::size_t renderCount = 0;
  std::unique_ptr<RenderedFrame> frame = std::make_unique<RenderedFrame>();
  // The layout of `frame`, made when something asks for it (or after each render when measured
  // sizes feed listeners); dropped with the frame.
  std::unique_ptr<LayoutTree> layoutTree;
  std::vector<RenderLayer> layoutLayers;
  std::vector<std::pair<std::string, LayoutItem*>> layoutRoots;  // by the path of their element
  // The last layout of an earlier frame, stripped of its nodes: the next layout pairs with it and
  // takes the sizes and placement of what did not change.
  std::unique_ptr<LayoutTree> retainedLayout;
  std::vector<std::pair<std::string, LayoutItem*>> retainedRoots;
  // The frame and layout before those, emptied: the next render and layout fill them in again
  // instead of allocating thousands of strings and vectors and freeing as many.
  std::unique_ptr<RenderedFrame> spareFrame;
  std::unique_ptr<LayoutTree> spareLayout;
  PathSet usedPaths;
  bool reportsMeasuredSizes = true;
  Persistent cur;
  std::shared_ptr<FieldRec> focused;

  // ---- rendering

  std::function<void()> invalidator() {
    return [weak = weak_from_this()] {
      if (auto self = weak.lock()) self->setNeedsRender();
    };
  }

  void setNeedsRender() {
    dirty = true;
    if (scheduled || rendering) return;
    scheduled = true;
    scheduler.schedule([weak = weak_from_this()] {
      if (auto self = weak.lock()) {
        self->scheduled = false;
        self->render();
      }
    });
  }

  void render() {
    if (rendering) {
      dirty = true;
      return;
    }
    rendering = true;
    struct Reset {
      bool& flag;
      ~Reset() { flag = false; }
    } reset{rendering};
    int passes = 0;
    while (dirty) {
      dirty = false;
      renderPass();
      if (!dirty && reportsMeasuredSizes) reportMeasuredSizes();
      if (++passes > 100) throw std::runtime_error("ViewHost: every render changes state again (a render loop)");
    }
  }

  void settle() {
    for (int i = 0; i < 3; ++i) {
      if (settleHook) settleHook();
      render();
    }
  }

  std::shared_ptr<Environment> baseEnvironment() {
    auto env = std::make_shared<Environment>();
    env->colorScheme = app->colorScheme();
    if (services.screen) env->screenSize = services.screen->screenSize();
    env->services = &services;
    env->application = app.get();
    env->scheduler = &scheduler;
    env->colorResolver = colorResolver;
    env->hideKeyboard = [weak = weak_from_this()] {
      if (auto self = weak.lock()) self->hideKeyboard();
    };
    env->dismiss = [weak = weak_from_this()] {
      if (auto self = weak.lock(); self && self->rootDismiss) self->rootDismiss();
    };
    return env;
  }

  void renderPass() {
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

  void recycleLayout(std::unique_ptr<LayoutTree> tree) {
    tree->reset();
    spareLayout = std::move(tree);
  }

  Element& newElement(Build& b, NodeKind kind, Node node, std::string_view path, Element* parent, Role role,
                      const Ctx& ctx) {
    Element& e = b.frame->elements.next();
    e.kind = kind;
    e.node = std::move(node);
    e.path.assign(path);  // into the recycled element's own storage
    e.parent = parent;
    e.role = role;
    e.layer = ctx.layer;
    e.onscreen = ctx.onscreen;
    e.disabled = ctx.disabled;
    e.hidden = ctx.hidden;
    e.hitTesting = ctx.hitTesting;
    e.env = ctx.env->get();
    if (parent) parent->children.push_back(&e);
    return e;
  }

  void buildLayers(Build& b) {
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

  // Writes the path into `path` (a buffer kept between nodes: every node of every render gets
  // one, and lists make many) and returns its hash, or nothing for a path that need not be kept.
  //
  // Only keyed siblings can claim one path: an unkeyed node's path ends in its own position and
  // kind under its parent's path, and parents' paths (and the host's screen, bar, decoration and
  // presentation paths made from them) are distinct, as long as no key mimics path syntax. So
  // only keyed paths are kept and looked up (a long list's thousands of unkeyed paths each cost
  // a lookup in a large table); a key with path syntax in it, or a node with several keys, makes
  // the render keep and check every path from then on, those made so far included.
  std::optional<std::size_t> pathFor(Build& b, const NodeData& d, bool keyed, const std::string& parentPath,
                                     std::size_t index, std::string& path) {
    const char* kind = kindName(d.kind);
    const char* type = nullptr;
    if (const auto* v = d.propsAs<ViewProps>(); v && v->view) {
      const auto& view = *v->view;
      type = typeid(view).name();
    }
    path.clear();
    path += parentPath;
    path += '/';
    if (!keyed) {
      char digits[24];
      const auto end = std::to_chars(digits, digits + sizeof digits, index).ptr;
      path.append(digits, end);
    }
    path += kind;
    if (type) {
      path += ':';
      path += type;
    }
    if (keyed) {
      std::size_t keys = 0;
      bool pathSyntax = false;
      d.each<IdentityMod>([&](const IdentityMod& m) {
        path += '#';
        path += m.key;
        ++keys;
        pathSyntax = pathSyntax || m.key.find_first_of("/~#@") != std::string::npos;
      });
      if ((pathSyntax || keys > 1) && !b.usedPaths->tracksAll()) trackAllPaths(b);
    } else if (!b.usedPaths->tracksAll()) {
      return std::nullopt;
    }
    std::size_t hash = PathSet::hashOf(path);
    if (b.usedPaths->contains(path, hash)) {
      // Two siblings claim one identity: keep them apart by position.
      std::string unique = path + "@" + std::to_string(index);
      for (int n = 1; b.usedPaths->contains(unique); ++n) unique = path + "@" + std::to_string(index) + "." + std::to_string(n);
      path = unique;
      hash = PathSet::hashOf(path);
    }
    return hash;
  }

  // From now on every path of this render is kept and checked, those of the elements made so far
  // too (the screens a navigation stack makes are left out, as they always were).
  static void trackAllPaths(Build& b) {
    b.usedPaths->trackAll();
    b.frame->elements.forEach([&](Element& e) {
      if (e.kind != NodeKind::screen) b.usedPaths->insert(e.path, PathSet::hashOf(e.path));
    });
  }

  // What a node's modifiers ask of the host, found in one walk over them: most nodes of a long
  // list carry a few look and layout modifiers and nothing else, and the walks that follow
  // (identity, lifecycle, presentations and handlers) are skipped for them.
  struct ModifierScan {
    bool removed = false;
    bool keyed = false;
    bool lifecycle = false;  // appear, disappear, change or receive actions
    bool hostWork = false;   // anything `processModifiers` acts on
  };

  static ModifierScan scanModifiers(const NodeData& d, Ctx& ctx) {
    ModifierScan scan;
    const ButtonStyle* buttonStyle = nullptr;
    for (const auto& m : d.modifiers) {
      std::visit(
          [&](const auto& x) {
            using M = std::decay_t<decltype(x)>;
            if constexpr (std::is_same_v<M, RemovedMod>) {
              if (x.on) scan.removed = true;
            } else if constexpr (std::is_same_v<M, DisabledMod>) {
              if (x.on) ctx.disabled = true;
            } else if constexpr (std::is_same_v<M, HiddenMod>) {
              if (x.on) ctx.hidden = true;
            } else if constexpr (std::is_same_v<M, HitTestingMod>) {
              if (!x.on) ctx.hitTesting = false;
            } else if constexpr (std::is_same_v<M, ButtonStyleMod>) {
              if (!buttonStyle) buttonStyle = &x.style;  // the innermost one
            } else if constexpr (std::is_same_v<M, IdentityMod>) {
              scan.keyed = true;
            } else if constexpr (std::is_same_v<M, OnChangeMod> || std::is_same_v<M, OnAppearMod> ||
                                 std::is_same_v<M, OnDisappearMod> || std::is_same_v<M, OnReceiveMod>) {
              scan.lifecycle = true;
            } else if constexpr (std::is_same_v<M, BackgroundMod> || std::is_same_v<M, OverlayMod> ||
                                 std::is_same_v<M, TapGestureMod> || std::is_same_v<M, LongPressMod> ||
                                 std::is_same_v<M, OnSizeChangeMod> || std::is_same_v<M, SheetMod> ||
                                 std::is_same_v<M, CoverMod> || std::is_same_v<M, AlertMod> ||
                                 std::is_same_v<M, DestinationMod> || std::is_same_v<M, NavTitleMod> ||
                                 std::is_same_v<M, TitleDisplayModeMod> || std::is_same_v<M, BackButtonHiddenMod> ||
                                 std::is_same_v<M, NavBarHiddenMod> || std::is_same_v<M, ToolbarItemMod> ||
                                 std::is_same_v<M, StatusBarMod> || std::is_same_v<M, DetentsMod> ||
                                 std::is_same_v<M, InteractiveDismissMod> ||
                                 std::is_same_v<M, PresentationBackgroundMod>) {
              scan.hostWork = true;
            }
          },
          m.value);
    }
    if (buttonStyle) ctx.buttonStyle = buttonStyle;
    return scan;
  }

  Element* expand(Build& b, const Node& node, Element* parent, const std::string& parentPath, std::size_t index,
                  Role role, Ctx ctx) {
    const NodeData& d = node.data();
    const ModifierScan scan = scanModifiers(d, ctx);
    if (scan.removed) return nullptr;
    const std::optional<std::size_t> pathHash = pathFor(b, d, scan.keyed, parentPath, index, b.path);

    Element& e = newElement(b, d.kind, node, b.path, parent, role, ctx);
    if (pathHash) b.usedPaths->insert(e.path, *pathHash);
    if (scan.lifecycle) registerLifecycle(b, e, d, ctx);

    switch (d.kind) {
      case NodeKind::view: expandView(b, e, d, ctx); break;
      case NodeKind::environmentReader:
        expand(b, d.propsAs<ReaderProps>()->environment(**ctx.env), &e, e.path, 0, Role::content, ctx);
        break;
      case NodeKind::geometryReader: {
        // The size the last layout gave the reader (the screen's until one has).
        Size given = (*ctx.env)->screenSize;
        if (auto it = cur.geometry.find(e.path); reportsMeasuredSizes && it != cur.geometry.end()) given = it->second;
        if (reportsMeasuredSizes) b.next.geometry[e.path] = given;
        e.geometryGiven = given;
        expand(b, d.propsAs<ReaderProps>()->geometry(GeometryProxy{given}), &e, e.path, 0, Role::content, ctx);
        break;
      }
      case NodeKind::scrollReader: {
        auto it = cur.scrollProxies.find(e.path);
        ScrollProxy proxy = it != cur.scrollProxies.end() ? it->second : ScrollProxy();
        b.next.scrollProxies.insert_or_assign(e.path, proxy);
        e.scroll = proxy;
        expand(b, d.propsAs<ReaderProps>()->scroll(proxy), &e, e.path, 0, Role::content, ctx);
        break;
      }
      case NodeKind::navigationStack: expandNavStack(b, e, d, ctx); break;
      case NodeKind::button: {
        const auto& p = *d.propsAs<ButtonProps>();
        e.action = p.action;
        Node label = ctx.buttonStyle && *ctx.buttonStyle ? (*ctx.buttonStyle)(p.label, false) : p.label;
        expand(b, label, &e, e.path, 0, Role::label, ctx);
        break;
      }
      case NodeKind::toggle: {
        const auto& p = *d.propsAs<ToggleProps>();
        e.action = [isOn = p.isOn] { isOn.set(!isOn.get()); };
        expand(b, p.label, &e, e.path, 0, Role::label, ctx);
        break;
      }
      case NodeKind::textField:
      case NodeKind::secureField:
      case NodeKind::textEditor:
      case NodeKind::platformTextField: expandField(b, e, d, ctx); break;
      case NodeKind::webView: {
        auto it = cur.webs.find(e.path);
        auto web = it != cur.webs.end() ? it->second : std::make_shared<WebState>();
        b.next.webs[e.path] = web;
        e.web = web;
        if (!web->created && ctx.onscreen) {  // made, and its page requested, when first shown
          web->created = true;
          web->options = d.propsAs<WebViewProps>()->options;
          if (isWellFormedUrl(web->options.url)) web->history.push_back(web->options.url);
        }
        break;
      }
      default:
        for (std::size_t i = 0; i < d.children.size(); ++i) {
          expand(b, d.children[i], &e, e.path, i, Role::content, ctx);
        }
        break;
    }
    if (scan.hostWork) processModifiers(b, e, d, ctx);
    return &e;
  }

  void registerLifecycle(Build& b, Element& e, const NodeData& d, const Ctx& ctx) {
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

  void expandView(Build& b, Element& e, const NodeData& d, const Ctx& ctx) {
    auto view = d.propsAs<ViewProps>()->view;
    if (auto it = cur.views.find(e.path); it != cur.views.end() && it->second != view) {
      ViewAccess::adoptState(*view, *it->second);
    }
    b.next.views[e.path] = view;
    ViewAccess::setSignalHandler(*view, invalidator());
    ViewAccess::setEnvironment(*view, *ctx.env);
    e.view = view;
    Node content = ViewAccess::renderBody(*view);
    expand(b, content, &e, e.path, 0, Role::content, ctx);
  }

  void expandField(Build& b, Element& e, const NodeData& d, const Ctx& ctx) {
    const auto& p = *d.propsAs<FieldProps>();
    std::shared_ptr<FieldRec> rec;
    if (auto it = cur.fields.find(e.path); it != cur.fields.end()) {
      rec = it->second;
    } else {
      rec = std::make_shared<FieldRec>();
      rec->path = e.path;
      rec->kind = d.kind;
      FieldAccess::setHook(*rec->field, [weak = weak_from_this(), weakRec = std::weak_ptr<FieldRec>(rec)](
                                            PlatformTextField&, bool on) {
        auto self = weak.lock();
        auto r = weakRec.lock();
        if (!self || !r) return false;
        if (on) return self->focusField(r);
        self->blurField(r);
        return true;
      });
      if (d.kind == NodeKind::platformTextField && p.make) p.make(*rec->field);
    }
    b.next.fields[e.path] = rec;
    e.field = rec;
    auto& f = *rec->field;
    if (d.kind != NodeKind::platformTextField) {
      rec->text = p.text;
      if (p.text) FieldAccess::setText(f, p.text->get());
      f.placeholder = p.placeholder;
      f.secure = d.kind == NodeKind::secureField;
      f.multiline = d.kind == NodeKind::textEditor;
      f.enabled = !ctx.disabled;
    } else if (p.update) {
      p.update(f);
    }
    rec->focusBinding.reset();
    rec->onFocusChange = nullptr;
    rec->onSubmit = nullptr;
    rec->keyboardDone = false;
    for (const auto& m : d.modifiers) {
      std::visit(Overloaded{
                     [&](const KeyboardMod& x) { f.keyboard = x.kind; },
                     [&](const SubmitLabelMod& x) { f.returnKey = x.key; },
                     [&](const KeyboardDoneMod& x) {
                       rec->keyboardDone = true;
                       if (!f.accessoryDone) f.accessoryDone = PlatformTextField::AccessoryButton{x.title, nullptr};
                     },
                     [&](const AutocorrectionMod& x) { f.autocorrection = !x.disabled; },
                     [&](const FocusedMod& x) {
                       if (!rec->focusBinding) rec->focusBinding = x.isFocused;
                     },
                     [&](const OnSubmitMod& x) {
                       if (!rec->onSubmit) rec->onSubmit = x.action;
                     },
                     [&](const OnFocusChangeMod& x) {
                       if (!rec->onFocusChange) rec->onFocusChange = x.action;
                     },
                     [](const auto&) {},
                 },
                 m.value);
    }
    if (rec->focusBinding && ctx.onscreen) {
      const bool want = rec->focusBinding->get();
      if (want != f.isFirstResponder()) b.focusRequests.emplace_back(rec, want);
    }
  }

  void expandNavStack(Build& b, Element& e, const NodeData& d, const Ctx& ctx) {
    const auto& props = *d.propsAs<NavStackProps>();
    NavState state;
    if (auto it = cur.navs.find(e.path); it != cur.navs.end()) state = it->second;
    NavScope scope;
    d.each<DestinationMod>([&](const DestinationMod& m) { scope.destinations.push_back(m.spec); });
    const Binding<NavigationPath> binding = props.path;
    const NavigationPath navPath = binding.get();
    const std::size_t top = navPath.count();

    for (std::size_t depth = 0; depth <= top; ++depth) {
      auto rec = std::make_shared<ScreenRec>();
      rec->depth = depth;
      rec->path = binding;
      rec->layer = ctx.layer;
      Ctx cs = ctx;
      cs.onscreen = ctx.onscreen && depth == top;
      cs.screen = rec.get();
      cs.stack = &scope;
      Node content;
      std::string screenPath;
      if (depth == 0) {
        content = d.children.empty() ? EmptyView() : d.children[0];
        screenPath = e.path + "/screen0";
      } else {
        const auto& element = navPath.element(depth - 1);
        rec->step = element;
        if (state.screens.size() >= depth && state.screens[depth - 1].element == element) {
          // The same step as before: the same screen (its view object lives on).
        } else {
          state.screens.resize(depth - 1);
          Node built = EmptyView();  // a step nobody can build shows a blank screen
          for (const auto& spec : scope.destinations) {
            if (*spec->type == *element.type) {
              built = spec->build(element.value.get());
              break;
            }
          }
          state.screens.push_back({element, std::move(built), ++state.generation});
        }
        const auto& slot = state.screens[depth - 1];
        content = slot.node;
        screenPath = e.path + "/screen" + std::to_string(depth) + "g" + std::to_string(slot.generation);
        auto env = std::make_shared<Environment>(**ctx.env);
        env->dismiss = [binding, depth] {
          NavigationPath p = binding.get();
          if (p.count() >= depth) {
            p.removeLast(p.count() - (depth - 1));
            binding.set(p);
          }
        };
        cs.env = b.frame->keep(std::move(env));
      }
      Element& s = newElement(b, NodeKind::screen, makeNode(NodeKind::screen), screenPath, &e, Role::content, cs);
      s.screen = rec;
      rec->element = &s;
      Element* c = expand(b, content, &s, s.path, 0, Role::content, cs);
      if (c && c->view) rec->view = c->view;
      if (cs.onscreen) {
        b.frame->screens.push_back(rec);
        expandNavigationBar(b, s, *rec, cs);
      }
    }
    state.screens.resize(top);
    b.next.navs[e.path] = std::move(state);
  }

  void expandNavigationBar(Build& b, Element& screen, ScreenRec& rec, const Ctx& cs) {
    if (rec.barHidden.value_or(false)) return;
    std::vector<Node> items;
    rec.hasSystemBack = rec.depth > 0 && !rec.backHidden.value_or(false);
    if (rec.hasSystemBack) {
      items.push_back(Button("Back",
                             [binding = rec.path] {
                               NavigationPath p = binding.get();
                               p.removeLast();
                               binding.set(p);
                             })
                          .accessibilityIdentifier("navigationBarBackButton"));
    }
    for (const auto& [placement, node] : rec.items) {
      if (placement == ToolbarPlacement::leading) items.push_back(node);
    }
    const std::string title = rec.title.value_or("");
    if (!title.empty()) items.push_back(Text(title));
    for (const auto& [placement, node] : rec.items) {
      if (placement == ToolbarPlacement::principal) items.push_back(node);
    }
    for (const auto& [placement, node] : rec.items) {
      if (placement == ToolbarPlacement::trailing) items.push_back(node);
    }
    SyntheticProps props;
    props.title = title;
    Node bar = makeNode(NodeKind::navigationBar, std::move(props), std::move(items));
    expand(b, bar, &screen, screen.path + "~bar", 0, Role::navigationBar, cs);
  }

  void processModifiers(Build& b, Element& e, const NodeData& d, const Ctx& ctx) {
    Layer& layer = b.frame->layers[static_cast<std::size_t>(ctx.layer)];
    Layer* presentation =
        ctx.presentation >= 0 ? &b.frame->layers[static_cast<std::size_t>(ctx.presentation)] : nullptr;
    bool animated = true;
    d.each<TransactionMod>([&](const TransactionMod& t) {
      if (t.transaction.disablesAnimations) animated = false;
    });
    // A presentation its flag asks for, queued for the caller to fill in; null while the flag is
    // off or the element is off screen.
    auto queuePresentation = [&](const Binding<bool>& isPresented, PresentationKind kind,
                                 const std::string& suffix) -> Pending* {
      if (!ctx.onscreen || !isPresented.get()) return nullptr;
      Pending& p = b.pending.emplace_back();
      p.key = e.path + suffix;
      p.kind = kind;
      p.binding = isPresented;
      p.animated = animated;
      p.ctx = ctx;
      return &p;
    };
    int k = 0;
    for (const auto& m : d.modifiers) {
      ++k;
      auto tag = [k] { return std::to_string(k); };  // only the modifiers that make paths need it
      std::visit(
          Overloaded{
              [&](const BackgroundMod& x) {
                if (!x.content) return;
                if (Element* deco = expand(b, *x.content, &e, e.path + "~bg" + tag(), 0, Role::background, ctx)) {
                  deco->decorationIndex = static_cast<std::size_t>(k - 1);
                }
              },
              [&](const OverlayMod& x) {
                if (!x.content) return;
                if (Element* deco = expand(b, *x.content, &e, e.path + "~overlay" + tag(), 0, Role::overlay, ctx)) {
                  deco->decorationIndex = static_cast<std::size_t>(k - 1);
                }
              },
              [&](const TapGestureMod& x) {
                if (!e.tapGesture) e.tapGesture = x.action;
              },
              [&](const LongPressMod& x) {
                if (!e.longPress) e.longPress = x.action;
              },
              [&](const OnSizeChangeMod& x) {
                e.onSize = x.action;
                e.onSizeLevel = static_cast<std::size_t>(k - 1);
                if (auto it = cur.sizes.find(e.path); it != cur.sizes.end()) b.next.sizes[e.path] = it->second;
              },
              [&](const SheetMod& x) {
                if (Pending* p = queuePresentation(x.isPresented, PresentationKind::sheet, "#sheet" + tag())) {
                  p->content = x.content;
                  p->sheet = x.options;
                }
              },
              [&](const CoverMod& x) {
                if (Pending* p = queuePresentation(x.isPresented, PresentationKind::fullScreenCover, "#cover" + tag())) {
                  p->content = x.content;
                  p->cover = x.options;
                }
              },
              [&](const AlertMod& x) {
                if (Pending* p = queuePresentation(x.isPresented, PresentationKind::alert, "#alert" + tag())) {
                  p->title = x.title;
                  p->message = x.message;
                  p->buttons = x.buttons;
                }
              },
              [&](const DestinationMod& x) {
                // A stack's own destinations were taken when it was expanded.
                if (ctx.stack && d.kind != NodeKind::navigationStack) ctx.stack->destinations.push_back(x.spec);
              },
              [&](const NavTitleMod& x) {
                if (ctx.screen && !ctx.screen->title) ctx.screen->title = x.title;
              },
              [&](const TitleDisplayModeMod& x) {
                if (ctx.screen && !ctx.screen->mode) ctx.screen->mode = x.mode;
              },
              [&](const BackButtonHiddenMod& x) {
                if (ctx.screen && !ctx.screen->backHidden) ctx.screen->backHidden = x.on;
              },
              [&](const NavBarHiddenMod& x) {
                if (ctx.screen && !ctx.screen->barHidden) ctx.screen->barHidden = x.on;
              },
              [&](const ToolbarItemMod& x) {
                if (ctx.screen) ctx.screen->items.emplace_back(x.placement, x.content);
              },
              [&](const StatusBarMod& x) {
                if (!ctx.onscreen) return;
                if (ctx.screen && !ctx.screen->statusBar) ctx.screen->statusBar = x.style;
                if (!layer.statusBar) layer.statusBar = x.style;
              },
              [&](const DetentsMod& x) {
                if (presentation && !presentation->detentsFromContent) {
                  presentation->info.detents = x.detents;
                  presentation->detentsFromContent = true;
                }
              },
              [&](const InteractiveDismissMod& x) {
                if (presentation && !presentation->dismissFromContent) {
                  presentation->info.interactiveDismissDisabled = x.disabled;
                  presentation->dismissFromContent = true;
                }
              },
              [&](const PresentationBackgroundMod& x) {
                if (presentation && !presentation->info.background) presentation->info.background = x.color;
              },
              [](const auto&) {},
          },
          m.value);
    }
  }

  // ---- layout

  LayoutItem* layoutItemFor(LayoutTree& tree, Element* e) {
    LayoutItem& item = tree.make(e->node, e->env);
    item.owner = e;
    e->layout = &item;
    if (e->kind == NodeKind::platformTextField && e->field) {
      item.fieldText = e->field->field->text();
      item.fieldPlaceholder = e->field->field->placeholder;
      item.fieldFont = e->field->field->font;
      item.fieldTextColor = e->field->field->textColor;
    }
    item.children.reserve(e->children.size());
    for (Element* c : e->children) {
      if (!c->onscreen) continue;  // covered screens of a stack take no part
      LayoutItem* ci = layoutItemFor(tree, c);
      switch (c->role) {
        case Role::background:
        case Role::overlay: item.decorations.emplace_back(c->decorationIndex, ci); break;
        case Role::navigationBar: item.navigationBar = ci; break;
        default: item.children.push_back(ci); break;
      }
    }
    return &item;
  }

  Size currentScreenSize() const { return services.screen ? services.screen->screenSize() : Size{390, 844}; }

  // A sheet starts at its smallest detent; the large one leaves the top of the screen uncovered.
  static double sheetHeight(const std::vector<Detent>& detents, double screenHeight) {
    const double large = std::max(0.0, screenHeight - 54);
    if (detents.empty()) return large;
    double smallest = infinity;
    for (const auto& d : detents) {
      double h = large;
      switch (d.kind) {
        case Detent::Kind::medium: h = screenHeight / 2; break;
        case Detent::Kind::large: h = large; break;
        case Detent::Kind::fraction: h = d.value * screenHeight; break;
        case Detent::Kind::height: h = d.value; break;
      }
      smallest = std::min(smallest, h);
    }
    return std::clamp(smallest, 0.0, screenHeight);
  }

  // Lays out what the current frame shows, layer by layer, at the screen size.
  void ensureLayout() {
    if (layoutTree) return;
    layoutTree = spareLayout ? std::move(spareLayout) : std::make_unique<LayoutTree>();
    layoutLayers.clear();
    const Size screen = currentScreenSize();
    const auto env = baseEnvironment();
    const Rect full{0, 0, screen.width, screen.height};
    for (const auto& layer : frame->layers) {
      bool first = true;
      for (Element* r : layer.roots) {
        if (!r || !r->onscreen) continue;
        RenderLayer rl;
        LayoutItem* item = layoutItemFor(*layoutTree, r);
        rl.root = item;
        Rect rect = full;
        if (!layer.isRoot) {
          const Color background =
              layer.info.background ? env->resolve(*layer.info.background) : env->resolve(SystemColor::background);
          switch (layer.info.kind) {
            case PresentationKind::sheet: {
              const double h = sheetHeight(layer.info.detents, screen.height);
              rect = {0, screen.height - h, screen.width, h};
              if (first) {
                rl.dimBelow = Color::black().withAlpha(0.2);
                rl.background = background;
                rl.rect = rect;
                rl.topCornerRadius = 10;
              }
              break;
            }
            case PresentationKind::fullScreenCover:
              if (first) {
                rl.background = background;
                rl.rect = rect;
              }
              break;
            case PresentationKind::alert:
              if (first) rl.dimBelow = Color::black().withAlpha(0.2);
              break;
          }
        }
        LayoutItem* previous = nullptr;
        for (const auto& [path, old] : retainedRoots) {
          if (path == r->path) previous = old;
        }
        layoutTree->layout(*item, rect, Alignment::center, std::nullopt, previous);
        layoutLayers.push_back(rl);
        layoutRoots.emplace_back(r->path, item);
        first = false;
      }
    }
    if (retainedLayout) recycleLayout(std::move(retainedLayout));
    retainedRoots.clear();
  }

  // Hands measured sizes to size listeners (on change only) and to geometry readers.
  void reportMeasuredSizes() {
    const bool any = frame->elements.any([](const Element& e) { return e.onscreen && (e.onSize || e.geometryGiven); });
    if (!any) return;
    ensureLayout();
    std::vector<std::function<void()>> actions;
    frame->elements.forEach([&](Element& e) {
      if (!e.onscreen || !e.layout || e.layout->levels.empty()) return;
      if (e.geometryGiven) {
        const Size measured = e.layout->contentFrame().size();
        if (!(measured == *e.geometryGiven)) {
          cur.geometry[e.path] = measured;
          dirty = true;
        }
      }
      if (e.onSize) {
        const Size size = e.layout->levels[std::min(e.onSizeLevel, e.layout->levels.size() - 1)].size();
        auto it = cur.sizes.find(e.path);
        if (it != cur.sizes.end() && it->second == size) return;
        cur.sizes[e.path] = size;
        actions.push_back([action = e.onSize, size] { action(size); });
      }
    });
    for (auto& action : actions) action();
  }

  std::optional<RasterImage> snapshot(double scale) {
    render();
    ensureLayout();
    RenderOptions options;
    options.scale = scale;
    options.background = baseEnvironment()->resolve(SystemColor::background);
    return renderScene(layoutLayers, currentScreenSize(), options);
  }

  // ---- host navigation

  void popHostEntry(std::size_t generation) {
    auto it = std::find_if(hostStack.begin(), hostStack.end(),
                           [&](const HostEntry& h) { return h.generation == generation; });
    if (it == hostStack.end()) return;
    hostStack.erase(it, hostStack.end());
    setNeedsRender();
  }

  // ---- input

  int topLayer() const { return static_cast<int>(frame->layers.size()) - 1; }

  bool reachable(const Element& e) {
    return e.onscreen && !e.disabled && !e.hidden && e.hitTesting && e.layer == topLayer() && !covered(e);
  }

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

  static bool isClear(const ViewColor& c) { return c.isRole() ? c.opacityFactor() <= 0 : c.fixed().alpha <= 0; }

  // How many of a node's modifiers (the content first) lie under an opacity of 0.
  static std::size_t invisibleLevels(const NodeData& d) {
    std::size_t n = 0;
    for (std::size_t k = 0; k < d.modifiers.size(); ++k) {
      if (const auto* o = std::get_if<OpacityMod>(&d.modifiers[k].value); o && o->value <= 0) n = k + 1;
    }
    return n;
  }

  // Whether a node's own content takes touches; containers take them through what they hold.
  static bool contentTakesHits(const NodeData& d) {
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
  static std::optional<bool> colourDecoration(const Modifier& m) {  // true: an overlay
    if (const auto* b = std::get_if<BackgroundMod>(&m.value); b && b->color && !isClear(*b->color)) return false;
    if (const auto* o = std::get_if<OverlayMod>(&m.value); o && o->color && !isClear(*o->color)) return true;
    return std::nullopt;
  }

  static bool isDecoration(const Element& e) { return e.role == Role::background || e.role == Role::overlay; }

  // The parts of `x`, and of all it holds, that take touches.
  template <class F>
  static void hitParts(const Element& x, F& report) {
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
  static bool layered(const Element& a) {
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

  static double zIndexOf(const Element& e) {
    const auto* z = e.node.data().first<ZIndexMod>();
    return z ? z->z : 0;
  }

  // The parts drawn above `e` in its layer that take touches: its own overlays, later layers
  // (in zIndex order) of the layered containers around it, and the overlays of the nodes around
  // it (for a background, also the node it backs and the decorations put on before it).
  template <class F>
  static void partsAbove(const Element& e, F& report) {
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
  static bool coversAll(const Rect& target, const std::vector<Rect>& rects) {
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

  // Whether what is drawn above `e` takes the touches over all of it. Lays out only when
  // something above could take touches at all.
  bool covered(const Element& e) {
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

  void deliverTapToWindow() {
    if (auto* w = app->keyWindow()) w->deliverTap();
  }

  bool tapElement(Element* e) {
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

  // Whether a touch on `e` lands on something that takes it, looking no further out than the
  // gesture's own view `handler`: what `e` draws, or a hit shape or drawn background around it.
  static bool landsOn(const Element& e, const Element& handler) {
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

  bool longPressElement(Element* e) {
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

  bool focusField(std::shared_ptr<FieldRec> rec) {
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

  void blurField(std::shared_ptr<FieldRec> rec) {  // by value: callers may pass `focused` itself
    auto& f = *rec->field;
    if (!f.isFirstResponder()) return;
    FieldAccess::setFocused(f, false);
    if (focused == rec) focused.reset();
    if (f.delegate) f.delegate->didEndEditing(f);
    if (rec->focusBinding && rec->focusBinding->get()) rec->focusBinding->set(false);
    if (rec->onFocusChange) rec->onFocusChange(false);
  }

  void hideKeyboard() {
    if (auto f = focused) blurField(f);
  }

  FieldRec& fieldOf(Element* e) {
    if (!e->field) throw std::logic_error(std::string("not a text field: ") + kindName(e->kind) + " " + e->path);
    return *e->field;
  }

  bool canEdit(Element* e) {
    auto& rec = fieldOf(e);
    if (!e->onscreen || e->disabled || e->hidden || e->layer != topLayer() || !rec.field->enabled) return false;
    return rec.field->isFirstResponder() || focusField(e->field);
  }

  // One user edit: the delegate may refuse it; accepted edits update the field and its binding
  // and post the text-change notification.
  bool edit(Element* e, Utf16Range range, const std::string& replacement) {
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

  bool submit(Element* e) {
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

  bool pressKeyboardDone() {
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

  // ---- finding

  static bool matches(const Element& e, const Query& q) {
    if (q.kind && e.kind != *q.kind) return false;
    if (q.id) {
      const auto* a = e.node.data().last<AccessibilityIdMod>();
      if (!a || a->id != *q.id) return false;
    }
    if (q.text || q.textContaining) {
      const auto* t = e.node.data().propsAs<TextProps>();
      if (!t) return false;
      if (q.text && t->text != *q.text) return false;
      if (q.textContaining && t->text.find(*q.textContaining) == std::string::npos) return false;
    }
    return true;
  }

  void collect(Element* e, const Query& q, std::vector<Element*>& out) {
    if (!e || !e->onscreen) return;
    if (matches(*e, q)) out.push_back(e);
    for (auto* c : e->children) collect(c, q, out);
  }

  std::vector<Element*> matchAll(const Query& q, Element* scope) {
    std::vector<Element*> out;
    if (scope) {
      for (auto* c : scope->children) collect(c, q, out);
      return out;
    }
    for (int i = topLayer(); i >= 0; --i) {
      for (auto* r : frame->layers[static_cast<std::size_t>(i)].roots) collect(r, q, out);
    }
    return out;
  }

  Element* resolve(const std::vector<Query>& chain) {
    render();
    Element* scope = nullptr;
    for (const auto& q : chain) {
      auto found = matchAll(q, scope);
      if (q.index >= found.size()) return nullptr;
      scope = found[q.index];
    }
    return scope;
  }

  Element* resolveOrThrow(const std::vector<Query>& chain) {
    if (auto* e = resolve(chain)) return e;
    std::string what;
    for (const auto& q : chain) what += (what.empty() ? "" : " > ") + q.describe();
    throw std::runtime_error("no node matches " + what + " in:\n" + dump(nullptr));
  }

  // ---- reading

  static std::string joinedText(const Element& e) {
    if (const auto* t = e.node.data().propsAs<TextProps>()) return t->text;
    std::string out;
    for (const auto* c : e.children) {
      if (c->role == Role::background || c->role == Role::overlay) continue;
      std::string part = joinedText(*c);
      if (part.empty()) continue;
      if (!out.empty()) out += " ";
      out += part;
    }
    return out;
  }

  template <class F>
  static auto inherited(const Element* e, F pick) -> decltype(pick(e->node.data())) {
    for (; e; e = e->parent) {
      if (auto v = pick(e->node.data())) return v;
    }
    return {};
  }

  static std::optional<ViewColor> foregroundOf(const Element* e) {
    return inherited(e, [](const NodeData& d) -> std::optional<ViewColor> {
      for (const auto& m : d.modifiers) {
        if (const auto* f = std::get_if<ForegroundMod>(&m.value)) return f->color;
        if (const auto* s = std::get_if<TextStyleMod>(&m.value); s && s->style.color) return s->style.color;
      }
      return std::nullopt;
    });
  }

  static std::optional<TextStyle> styleOf(const Element* e) {
    return inherited(e, [](const NodeData& d) -> std::optional<TextStyle> {
      if (const auto* s = d.first<TextStyleMod>()) return s->style;
      return std::nullopt;
    });
  }

  static std::optional<Font> fontOf(const Element* e) {
    return inherited(e, [](const NodeData& d) -> std::optional<Font> {
      for (const auto& m : d.modifiers) {
        if (const auto* f = std::get_if<FontMod>(&m.value)) return f->font;
        if (const auto* s = std::get_if<TextStyleMod>(&m.value)) return s->style.font;
      }
      return std::nullopt;
    });
  }

  std::shared_ptr<ScreenRec> topScreenRec() {
    render();
    return frame->screens.empty() ? nullptr : frame->screens.back();
  }

  // ---- dump

  std::string attributes(const Element& e) {
    const NodeData& d = e.node.data();
    std::string out;
    auto add = [&](const std::string& s) {
      if (!s.empty()) out += " " + s;
    };
    std::visit(Overloaded{
                   [&](const StackProps& p) {
                     if (d.kind == NodeKind::vstack && p.hAlignment != HAlign::center) {
                       add(p.hAlignment == HAlign::leading ? "leading" : "trailing");
                     }
                     if (d.kind == NodeKind::hstack && p.vAlignment != VAlign::center) {
                       add(p.vAlignment == VAlign::top ? "top" : p.vAlignment == VAlign::bottom ? "bottom" : "baseline");
                     }
                     if (p.spacing) add("spacing=" + num(*p.spacing));
                     if (p.lazy) add("lazy");
                   },
                   [&](const SpacerProps& p) {
                     if (p.minLength) add("min=" + num(*p.minLength));
                   },
                   [&](const TextProps& p) {
                     add(quoted(p.text));
                     std::size_t links = 0;
                     for (const auto& s : p.spans) links += s.link ? 1 : 0;
                     if (links) add("links=" + std::to_string(links));
                   },
                   [&](const ImageProps& p) {
                     add((p.systemSymbol ? "symbol:" : "image:") + p.name);
                     if (p.rendering == ImageRendering::asTemplate) add("template");
                     if (p.resizable) add("resizable");
                   },
                   [&](const ShapeProps& p) {
                     static const char* shapes[] = {"rectangle", "roundedRectangle", "capsule", "circle", "ellipse"};
                     if (!p.isColorView) add(shapes[static_cast<int>(p.shape.kind)]);
                     if (p.shape.kind == ShapeKind::roundedRectangle) add("radius=" + num(p.shape.cornerRadius));
                     if (p.fill) add("fill=" + p.fill->describe());
                     if (p.strokeColor) add("stroke=" + p.strokeColor->describe() + "/" + num(p.stroke.width));
                   },
                   [&](const ButtonProps& p) {
                     if (p.role == ButtonRole::cancel) add("cancel");
                     if (p.role == ButtonRole::destructive) add("destructive");
                   },
                   [&](const PickerProps& p) {
                     const int sel = p.selection.get();
                     add("selection=" + (sel >= 0 && sel < static_cast<int>(p.options.size()) ? quoted(p.options[sel])
                                                                                              : std::to_string(sel)));
                   },
                   [&](const ToggleProps& p) { add(p.isOn.get() ? "on" : "off"); },
                   [&](const ProgressProps& p) {
                     if (p.fraction) add(num(*p.fraction));
                   },
                   [&](const WebViewProps& p) { add(quoted(p.options.url)); },
                   [&](const ViewProps& p) {
                     const auto& view = *p.view;
                     add(shortTypeName(typeid(view)));
                   },
                   [&](const SyntheticProps& p) {
                     if (!p.title.empty()) add(quoted(p.title));
                   },
                   [](const auto&) {},
               },
               d.props);
    if (e.field) {
      const auto& f = *e.field->field;
      add("text=" + quoted(f.secure ? std::string(characterCount(f.text()), '*') : f.text()));
      if (!f.placeholder.empty()) add("placeholder=" + quoted(f.placeholder));
      if (f.isFirstResponder()) add("focused");
      if (!f.enabled) add("[field disabled]");
    }
    if (e.screen) {
      add("depth=" + std::to_string(e.screen->depth));
      if (e.screen->step) add("step=" + e.screen->step->describe(e.screen->step->value.get()));
      if (!e.onscreen) add("(covered)");
    }
    if (e.role == Role::background) add("(background)");
    if (e.role == Role::overlay) add("(overlay)");
    if (const auto* a = d.last<AccessibilityIdMod>()) add("#" + a->id);
    for (const auto& m : d.modifiers) {
      std::visit(Overloaded{
                     [&](const TextStyleMod& x) { add("style=" + x.style.name); },
                     [&](const FontMod& x) { add("font=" + quoted(x.font.describe())); },
                     [&](const ForegroundMod& x) { add("fg=" + x.color.describe()); },
                     [&](const BackgroundMod& x) {
                       if (x.color) add("bg=" + x.color->describe());
                     },
                     [&](const OverlayMod& x) {
                       if (x.color) add("overlay=" + x.color->describe());
                     },
                     [&](const PaddingMod& x) {
                       const auto& i = x.insets;
                       if (i.top == i.leading && i.top == i.bottom && i.top == i.trailing) {
                         add("padding=" + num(i.top));
                       } else {
                         add("padding=" + num(i.top) + "," + num(i.leading) + "," + num(i.bottom) + "," +
                             num(i.trailing));
                       }
                     },
                     [&](const FrameMod& x) {
                       std::string f;
                       auto part = [&](const char* name, const std::optional<double>& v) {
                         if (v) f += std::string(f.empty() ? "" : ",") + name + (std::isinf(*v) ? "inf" : num(*v));
                       };
                       part("w=", x.frame.width);
                       part("h=", x.frame.height);
                       part("minW=", x.frame.minWidth);
                       part("maxW=", x.frame.maxWidth);
                       part("minH=", x.frame.minHeight);
                       part("maxH=", x.frame.maxHeight);
                       add("frame(" + f + ")");
                     },
                     [&](const ClipMod& x) {
                       if (x.shape.kind == ShapeKind::roundedRectangle) add("corner=" + num(x.shape.cornerRadius));
                     },
                     [&](const BorderMod& x) { add("border=" + x.color.describe() + "/" + num(x.stroke.width)); },
                     [&](const OpacityMod& x) { add("opacity=" + num(x.value)); },
                     [&](const OffsetMod& x) { add("offset=" + num(x.x) + "," + num(x.y)); },
                     [&](const LineLimitMod& x) {
                       if (x.lines) add("lines=" + std::to_string(*x.lines));
                     },
                     [&](const UnderlineMod& x) {
                       if (x.on) add("underline");
                     },
                     [&](const BoldMod& x) {
                       if (x.on) add("bold");
                     },
                     [&](const DisabledMod& x) {
                       if (x.on) add("[disabled]");
                     },
                     [&](const HiddenMod& x) {
                       if (x.on) add("[hidden]");
                     },
                     [&](const HitTestingMod& x) {
                       if (!x.on) add("[no hit testing]");
                     },
                     [](const auto&) {},
                 },
                 m.value);
    }
    return out;
  }

  void dumpElement(const Element& e, int depth, std::string& out) {
    out += std::string(static_cast<std::size_t>(depth) * 2, ' ') + kindName(e.kind) + attributes(e) + "\n";
    if (!e.onscreen && e.screen) return;  // a covered screen: one line is enough
    for (const auto* c : e.children) dumpElement(*c, depth + 1, out);
  }

  std::string dump(const Element* scope) {
    render();
    std::string out;
    if (scope) {
      dumpElement(*scope, 0, out);
      return out;
    }
    for (std::size_t i = 0; i < frame->layers.size(); ++i) {
      const auto& layer = frame->layers[i];
      if (!layer.isRoot) {
        static const char* kinds[] = {"sheet", "fullScreenCover", "alert"};
        std::string header = std::string("== ") + kinds[static_cast<int>(layer.info.kind)];
        for (const auto& dt : layer.info.detents) {
          static const char* detentKinds[] = {"medium", "large", "fraction ", "height "};
          header += std::string(" ") + detentKinds[static_cast<int>(dt.kind)] +
                    (dt.kind == Detent::Kind::fraction || dt.kind == Detent::Kind::height ? num(dt.value) : "");
        }
        out += header + " ==\n";
      }
      for (const auto* r : layer.roots) {
        if (!r) continue;
        if (!r->onscreen) {
          out += kindName(r->kind) + std::string(" (under a pushed host screen)\n");
          continue;
        }
        dumpElement(*r, 0, out);
      }
    }
    return out;
  }
};

// ---- Query

std::string Query::describe() const {
  std::string out;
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

namespace {
Element* get(ViewHost::Impl& impl, const std::vector<Query>& chain) { return impl.resolveOrThrow(chain); }
}  // namespace

bool NodeHandle::exists() const { return host_->impl_->resolve(chain_) != nullptr; }
NodeKind NodeHandle::kind() const { return get(*host_->impl_, chain_)->kind; }
std::string NodeHandle::text() const {
  const Element* e = get(*host_->impl_, chain_);
  if (e->field) return e->field->field->text();
  return ViewHost::Impl::joinedText(*e);
}
std::optional<std::string> NodeHandle::accessibilityId() const {
  const auto* a = get(*host_->impl_, chain_)->node.data().last<AccessibilityIdMod>();
  return a ? std::optional<std::string>(a->id) : std::nullopt;
}
bool NodeHandle::disabled() const {
  const Element* e = get(*host_->impl_, chain_);
  return e->disabled || (e->field && !e->field->field->enabled);
}
bool NodeHandle::hidden() const { return get(*host_->impl_, chain_)->hidden; }
bool NodeHandle::hittable() const { return host_->impl_->reachable(*get(*host_->impl_, chain_)); }
std::optional<ViewColor> NodeHandle::foreground() const {
  return ViewHost::Impl::foregroundOf(get(*host_->impl_, chain_));
}
std::optional<ViewColor> NodeHandle::background() const {
  for (const auto& m : get(*host_->impl_, chain_)->node.data().modifiers) {
    if (const auto* b = std::get_if<BackgroundMod>(&m.value); b && b->color) return b->color;
  }
  return std::nullopt;
}
std::optional<TextStyle> NodeHandle::style() const { return ViewHost::Impl::styleOf(get(*host_->impl_, chain_)); }
std::optional<Font> NodeHandle::font() const { return ViewHost::Impl::fontOf(get(*host_->impl_, chain_)); }
std::optional<int> NodeHandle::lineLimit() const {
  return ViewHost::Impl::inherited(get(*host_->impl_, chain_), [](const NodeData& d) -> std::optional<int> {
    if (const auto* l = d.first<LineLimitMod>()) return l->lines;
    return std::nullopt;
  });
}
std::vector<TextSpan> NodeHandle::spans() const {
  const auto* t = get(*host_->impl_, chain_)->node.data().propsAs<TextProps>();
  return t ? t->spans : std::vector<TextSpan>{};
}
std::optional<std::string> NodeHandle::imageName() const {
  const auto* i = get(*host_->impl_, chain_)->node.data().propsAs<ImageProps>();
  return i ? std::optional<std::string>(i->name) : std::nullopt;
}
bool NodeHandle::isSystemImage() const {
  const auto* i = get(*host_->impl_, chain_)->node.data().propsAs<ImageProps>();
  return i && i->systemSymbol;
}
std::string NodeHandle::placeholder() const {
  const Element* e = get(*host_->impl_, chain_);
  return e->field ? e->field->field->placeholder : std::string();
}
bool NodeHandle::focused() const {
  const Element* e = get(*host_->impl_, chain_);
  return e->field && e->field->field->isFirstResponder();
}
std::optional<KeyboardKind> NodeHandle::keyboard() const {
  const Element* e = get(*host_->impl_, chain_);
  return e->field ? std::optional<KeyboardKind>(e->field->field->keyboard) : std::nullopt;
}
std::optional<bool> NodeHandle::isOn() const {
  const auto* t = get(*host_->impl_, chain_)->node.data().propsAs<ToggleProps>();
  return t ? std::optional<bool>(t->isOn.get()) : std::nullopt;
}
std::optional<int> NodeHandle::selection() const {
  const auto* p = get(*host_->impl_, chain_)->node.data().propsAs<PickerProps>();
  return p ? std::optional<int>(p->selection.get()) : std::nullopt;
}
std::shared_ptr<View> NodeHandle::view() const { return get(*host_->impl_, chain_)->view; }
PlatformTextField* NodeHandle::field() const {
  const Element* e = get(*host_->impl_, chain_);
  return e->field ? e->field->field.get() : nullptr;
}
const NodeData& NodeHandle::data() const { return get(*host_->impl_, chain_)->node.data(); }
std::string NodeHandle::dump() const { return host_->impl_->dump(get(*host_->impl_, chain_)); }
Rect NodeHandle::frame() const {
  auto& impl = *host_->impl_;
  Element* e = get(impl, chain_);
  impl.ensureLayout();
  return e->layout ? e->layout->frame() : Rect{};
}
int NodeHandle::lineCount() const {
  auto& impl = *host_->impl_;
  Element* e = get(impl, chain_);
  impl.ensureLayout();
  return e->layout && e->kind == NodeKind::text ? e->layout->text.lineCount : 0;
}
std::optional<RasterImage> NodeHandle::snapshot(double scale) const {
  auto& impl = *host_->impl_;
  Element* e = get(impl, chain_);
  impl.ensureLayout();
  if (!e->layout) return std::nullopt;
  RenderOptions options;
  options.scale = scale;
  return renderImage(*e->layout, e->layout->frame(), options);
}
std::optional<ScrollProxy::Target> NodeHandle::scrollTarget() const {
  const Element* e = get(*host_->impl_, chain_);
  return e->scroll ? e->scroll->lastTarget() : std::nullopt;
}

NodeHandle NodeHandle::find(Query q) const {
  auto chain = chain_;
  chain.push_back(std::move(q));
  return NodeHandle(host_, std::move(chain));
}
std::vector<NodeHandle> NodeHandle::findAll(Query q) const {
  Element* scope = get(*host_->impl_, chain_);
  const std::size_t n = host_->impl_->matchAll(q, scope).size();
  std::vector<NodeHandle> out;
  for (std::size_t i = 0; i < n; ++i) out.push_back(find(q.nth(i)));
  return out;
}

bool NodeHandle::tap() { return host_->impl_->tapElement(get(*host_->impl_, chain_)); }
bool NodeHandle::longPress() { return host_->impl_->longPressElement(get(*host_->impl_, chain_)); }

bool NodeHandle::type(std::string_view text) {
  bool all = true;
  const std::size_t n = characterCount(text);
  for (std::size_t i = 0; i < n; ++i) {
    Element* e = get(*host_->impl_, chain_);
    const std::size_t end = utf16Length(host_->impl_->fieldOf(e).field->text());
    all = host_->impl_->edit(e, Utf16Range{end, 0}, characterSlice(text, i, 1)) && all;
  }
  return all;
}
bool NodeHandle::paste(std::string_view text) {
  Element* e = get(*host_->impl_, chain_);
  const std::size_t end = utf16Length(host_->impl_->fieldOf(e).field->text());
  return host_->impl_->edit(e, Utf16Range{end, 0}, std::string(text));
}
bool NodeHandle::deleteBackward(std::size_t characters) {
  bool all = true;
  for (std::size_t i = 0; i < characters; ++i) {
    Element* e = get(*host_->impl_, chain_);
    const std::string& current = host_->impl_->fieldOf(e).field->text();
    if (current.empty()) return false;
    const std::size_t last = utf16Length(characterSuffix(current, 1));
    const std::size_t total = utf16Length(current);
    all = host_->impl_->edit(e, Utf16Range{total - last, last}, "") && all;
  }
  return all;
}
bool NodeHandle::replace(Utf16Range range, std::string_view replacement) {
  return host_->impl_->edit(get(*host_->impl_, chain_), range, std::string(replacement));
}
bool NodeHandle::focus() {
  Element* e = get(*host_->impl_, chain_);
  const bool ok = host_->impl_->canEdit(e);
  host_->impl_->settle();
  return ok;
}
void NodeHandle::blur() {
  Element* e = get(*host_->impl_, chain_);
  host_->impl_->fieldOf(e);
  host_->impl_->blurField(e->field);
  host_->impl_->settle();
}
bool NodeHandle::submit() { return host_->impl_->submit(get(*host_->impl_, chain_)); }
bool NodeHandle::pressKeyboardDone() {
  Element* e = get(*host_->impl_, chain_);
  if (!host_->impl_->fieldOf(e).field->isFirstResponder()) return false;
  return host_->impl_->pressKeyboardDone();
}

namespace {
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

bool NodeHandle::tapLink(std::size_t index) {
  auto& impl = *host_->impl_;
  Element* e = get(impl, chain_);
  impl.deliverTapToWindow();
  const TextLink* link = linkAt(*e, index);
  if (!link || !impl.reachable(*e)) return false;
  const TextLink copy = *link;
  if (copy.onTap) {
    copy.onTap();
  } else if (!copy.url.empty() && impl.services.urlOpener) {
    impl.services.urlOpener->open(copy.url);
  }
  impl.settle();
  return true;
}
bool NodeHandle::longPressLink(std::size_t index) {
  auto& impl = *host_->impl_;
  Element* e = get(impl, chain_);
  const TextLink* link = linkAt(*e, index);
  if (!link || !link->onLongPress || !impl.reachable(*e)) return false;
  auto action = link->onLongPress;
  action();
  impl.settle();
  return true;
}
bool NodeHandle::select(int option) {
  auto& impl = *host_->impl_;
  Element* e = get(impl, chain_);
  const auto* p = e->node.data().propsAs<PickerProps>();
  if (!p || !impl.reachable(*e) || option < 0 || option >= static_cast<int>(p->options.size())) return false;
  p->selection.set(option);
  impl.settle();
  return true;
}
bool NodeHandle::selectWheelRow(int row) {
  auto& impl = *host_->impl_;
  Element* e = get(impl, chain_);
  auto& f = *impl.fieldOf(e).field;
  if (!f.isFirstResponder() || !f.inputPicker || row < 0 || row >= static_cast<int>(f.inputPicker->rows.size())) {
    return false;
  }
  if (f.inputPicker->onSelectRow) f.inputPicker->onSelectRow(row);
  impl.settle();
  return true;
}
void NodeHandle::reportSize(Size size) {
  auto& impl = *host_->impl_;
  Element* e = get(impl, chain_);
  if (!e->onSize) return;
  auto it = impl.cur.sizes.find(e->path);
  if (it != impl.cur.sizes.end() && it->second == size) return;
  impl.cur.sizes[e->path] = size;
  auto action = e->onSize;
  action(size);
  impl.settle();
}

std::optional<std::string> NodeHandle::loadedUrl() const {
  const Element* e = get(*host_->impl_, chain_);
  if (!e->web || e->web->history.empty()) return std::nullopt;
  return e->web->history.back();
}
NavigationPolicy NodeHandle::simulateNavigation(std::optional<std::string> url) {
  auto& impl = *host_->impl_;
  Element* e = get(impl, chain_);
  if (!e->web) throw std::logic_error("not a web view: " + e->path);
  auto web = e->web;
  NavigationPolicy decision = NavigationPolicy::allow;
  if (url && web->options.onNavigation) decision = web->options.onNavigation(*url);
  if (url && decision == NavigationPolicy::allow) web->history.push_back(*url);
  impl.settle();
  return decision;
}
PermissionDecision NodeHandle::simulatePermissionRequest(std::optional<std::string> host) {
  auto& impl = *host_->impl_;
  Element* e = get(impl, chain_);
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

// ---- ViewHost

ViewHost::ViewHost(Scheduler& mainScheduler) : ViewHost(mainScheduler, Options{}) {}

ViewHost::ViewHost(Scheduler& mainScheduler, Options options) {
  if (!options.application) options.application = std::make_shared<Application>();
  auto defaults = PlatformServices::linuxDefaults(std::filesystem::temp_directory_path() / "tivaro-photos");
  auto& s = options.services;
  if (!s.pasteboard) s.pasteboard = defaults.pasteboard;
  if (!s.urlOpener) s.urlOpener = defaults.urlOpener;
  if (!s.photoAlbum) s.photoAlbum = defaults.photoAlbum;
  if (!s.camera) s.camera = defaults.camera;
  if (!s.haptics) s.haptics = defaults.haptics;
  if (!s.sound) s.sound = defaults.sound;
  if (!s.images) s.images = defaults.images;
  if (!s.screen) s.screen = defaults.screen;
  impl_ = std::make_shared<Impl>(mainScheduler, std::move(options));
  impl_->appObservation = impl_->app->appearanceChanged().observe(impl_->invalidator());
}

ViewHost::~ViewHost() = default;

void ViewHost::show(Node root) {
  impl_->root = std::move(root);
  impl_->setNeedsRender();
}
void ViewHost::setRootDismissHandler(std::function<void()> handler) { impl_->rootDismiss = std::move(handler); }
void ViewHost::push(Node view, bool animated) {
  impl_->hostStack.push_back({std::move(view), animated, ++impl_->hostGeneration});
  impl_->setNeedsRender();
}
void ViewHost::pop(bool) {
  if (impl_->hostStack.empty()) return;
  impl_->hostStack.pop_back();
  impl_->setNeedsRender();
}
std::size_t ViewHost::hostStackDepth() const { return impl_->hostStack.size(); }
bool ViewHost::lastPushAnimated() const { return !impl_->hostStack.empty() && impl_->hostStack.back().animated; }

void ViewHost::setColorResolver(std::function<std::optional<Color>(const ViewColor&, ColorScheme)> resolver) {
  impl_->colorResolver = std::move(resolver);
  impl_->setNeedsRender();
}
Color ViewHost::resolve(const ViewColor& color) const { return impl_->baseEnvironment()->resolve(color); }
ColorScheme ViewHost::colorScheme() const { return impl_->app->colorScheme(); }
Size ViewHost::screenSize() const { return impl_->services.screen->screenSize(); }
Application& ViewHost::application() { return *impl_->app; }
const PlatformServices& ViewHost::services() const { return impl_->services; }
Scheduler& ViewHost::scheduler() { return impl_->scheduler; }

void ViewHost::setNeedsRender() { impl_->setNeedsRender(); }
void ViewHost::render() { impl_->render(); }
void ViewHost::settle() { impl_->settle(); }
void ViewHost::setSettleHook(std::function<void()> hook) { impl_->settleHook = std::move(hook); }
std::size_t ViewHost::renderCount() const { return impl_->renderCount; }
void ViewHost::setReportsMeasuredSizes(bool on) {
  const bool turnedOn = on && !impl_->reportsMeasuredSizes;
  impl_->reportsMeasuredSizes = on;
  if (turnedOn) impl_->setNeedsRender();
}
bool ViewHost::reportsMeasuredSizes() const { return impl_->reportsMeasuredSizes; }

std::optional<RasterImage> ViewHost::snapshot(double scale) { return impl_->snapshot(scale); }
std::vector<std::uint8_t> ViewHost::snapshotPng(double scale) {
  auto image = impl_->snapshot(scale);
  return image ? image->png() : std::vector<std::uint8_t>{};
}
bool ViewHost::saveSnapshot(const std::filesystem::path& path, double scale) {
  auto image = impl_->snapshot(scale);
  return image && image->writePng(path);
}

std::optional<RasterImage> ViewHost::snapshotRoot(std::optional<double> width, double scale) {
  auto& impl = *impl_;
  impl.render();
  impl.ensureLayout();
  if (impl.layoutLayers.empty() || !impl.layoutLayers.front().root) return std::nullopt;
  LayoutItem& root = const_cast<LayoutItem&>(*impl.layoutLayers.front().root);
  // The ideal size, with the height the width leaves it.
  const ProposedSize proposal(width, std::nullopt);
  const Size size = impl.layoutTree->measure(root, proposal);
  if (!(size.width > 0) || !(size.height > 0)) return std::nullopt;
  impl.layoutTree->layout(root, Rect{0, 0, size.width, size.height}, Alignment::topLeading, proposal);
  RenderOptions options;
  options.scale = scale;
  return renderImage(root, Rect{0, 0, size.width, size.height}, options);
}

std::optional<RasterImage> snapshotView(Node view, const SnapshotOptions& options) {
  ImmediateScheduler scheduler;
  ViewHost host(scheduler);
  host.setReportsMeasuredSizes(false);
  host.application().setHasKeyWindow(true);
  host.application().keyWindow()->setOverrideUserInterfaceStyle(
      options.colorScheme == ColorScheme::dark ? InterfaceStyle::dark : InterfaceStyle::light);
  if (options.colorResolver) host.setColorResolver(options.colorResolver);
  host.show(std::move(view));
  return host.snapshotRoot(options.width, options.scale);
}

std::string ViewHost::dump() { return impl_->dump(nullptr); }
NodeHandle ViewHost::find(Query q) { return NodeHandle(this, {std::move(q)}); }
std::vector<NodeHandle> ViewHost::findAll(Query q) {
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
  if (!rec) return info;
  info.depth = rec->depth;
  info.step = rec->step;
  info.view = rec->view;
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
