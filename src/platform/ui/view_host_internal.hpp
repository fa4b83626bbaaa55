#pragma once
// Internal to the view host (not installed): the records of a rendered frame and the state of
// ViewHost::Impl, whose work is spread over files that each answer one question (README.md here
// walks one render and one tap through them):
//   view_host.cpp            what the host shows, the environment its views get, when it renders
//   view_host_lifecycle.cpp  one render: its layers (the root, pushed screens, presentations), the
//                            commit, and the actions that follow it (appear, disappear, change,
//                            dismiss, focus)
//   view_host_render.cpp     the render pass: nodes into elements, their identity paths, and what
//                            each element keeps by its path from the render before
//   view_host_layout.cpp     the frame laid out: measured sizes for listeners, pictures
//   view_host_input.cpp      which element a touch reaches, and taps, long presses, links, pickers,
//                            typing, focus and keyboard, back, sheet swipes, alert buttons, pans
//   view_host_driver.cpp     Query and NodeHandle: finding and reading what is shown
//   view_host_dump.cpp       the text dump of what is shown
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/ui/block_list.hpp"
#include "platform/ui/layout.hpp"
#include "platform/ui/node_data.hpp"
#include "platform/ui/text_field.hpp"
#include "platform/ui/view_host.hpp"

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

// ---- the rendered tree ------------------------------------------------------------------------

namespace render_tree {

// What an element is to its parent.
enum class Role : std::uint8_t { content, label, background, overlay, navigationBar };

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
// Until `trackAll()`, only the paths of keyed nodes are kept (see `identityPath` in
// view_host_render.cpp).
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

// Hidden like the rest of the platform's internals: only ViewHost itself is exported.
struct __attribute__((visibility("hidden"))) ViewHost::Impl : std::enable_shared_from_this<ViewHost::Impl> {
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

  // ---- rendering (view_host.cpp)

  std::function<void()> invalidator() {
    return [weak = weak_from_this()] {
      if (auto self = weak.lock()) self->setNeedsRender();
    };
  }
  void setNeedsRender();
  void render();
  void settle();
  std::shared_ptr<Environment> baseEnvironment();
  void popHostEntry(std::size_t generation);

  // ---- one render: its layers, the commit, lifecycle actions (view_host_lifecycle.cpp)

  void renderPass();
  void buildLayers(Build& b);
  void registerLifecycle(Build& b, Element& e, const NodeData& d, const Ctx& ctx);

  // ---- the render pass (view_host_render.cpp)
  // The `inline` ones run for a node each and are called only there: defined in that file, they
  // may be folded into `expand` as when the host was one file.

  Element* expand(Build& b, const Node& node, Element* parent, const std::string& parentPath, std::size_t index,
                  Role role, Ctx ctx);
  inline void expandView(Build& b, Element& e, const NodeData& d, const Ctx& ctx);
  inline void expandField(Build& b, Element& e, const NodeData& d, const Ctx& ctx);
  inline void expandNavStack(Build& b, Element& e, const NodeData& d, const Ctx& ctx);
  inline void expandNavigationBar(Build& b, Element& screen, ScreenRec& rec, const Ctx& cs);
  inline void processModifiers(Build& b, Element& e, const NodeData& d, const Ctx& ctx);

  // ---- layout, measured sizes, pictures (view_host_layout.cpp)

  void recycleLayout(std::unique_ptr<LayoutTree> tree) {
    tree->reset();
    spareLayout = std::move(tree);
  }
  Size currentScreenSize() const { return services.screen ? services.screen->screenSize() : Size{390, 844}; }
  void ensureLayout();
  void reportMeasuredSizes();
  std::optional<RasterImage> snapshot(double scale);

  // ---- input (view_host_input.cpp)

  int topLayer() const { return static_cast<int>(frame->layers.size()) - 1; }
  void deliverTapToWindow();
  bool reachable(const Element& e);
  bool covered(const Element& e);
  bool tapElement(Element* e);
  bool longPressElement(Element* e);
  bool focusField(std::shared_ptr<FieldRec> rec);
  void blurField(std::shared_ptr<FieldRec> rec);
  void hideKeyboard();
  FieldRec& fieldOf(Element* e);
  bool canEdit(Element* e);
  bool edit(Element* e, Utf16Range range, const std::string& replacement);
  bool submit(Element* e);
  bool pressKeyboardDone();
  bool tapLink(Element& e, std::size_t index);
  bool longPressLink(Element& e, std::size_t index);
  bool selectOption(Element& e, int option);
  bool selectWheelRow(Element* e, int row);

  // ---- finding and reading (view_host_driver.cpp)

  void collect(Element* e, const Query& q, std::vector<Element*>& out);
  std::vector<Element*> matchAll(const Query& q, Element* scope);
  Element* resolve(const std::vector<Query>& chain);
  Element* resolveOrThrow(const std::vector<Query>& chain);
  static std::string joinedText(const Element& e);
  std::shared_ptr<ScreenRec> topScreenRec();

  // ---- the text dump (view_host_dump.cpp)

  std::string dump(const Element* scope);
};

}  // namespace tivaro::platform
