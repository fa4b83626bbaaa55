// The render pass proper: a layer's nodes into elements of the new frame. Each element gets an
// identity path (its parent's path, its position or key, its kind and view type), and by that
// path it takes over what it had in the render before: its view object's state, its text field,
// web view, scroll proxy, size and the screens of a navigation stack. The modifiers that ask the
// host for something are read here too: decorations, gestures, bar items and size listeners go on
// the element; presentations whose flag is on are queued for view_host_lifecycle.cpp to expand as
// layers, and lifecycle actions are registered with it (`registerLifecycle`). The finished
// elements are what layout, input and the driver read.
#include <charconv>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <variant>
#include <vector>

#include "platform/ui/view_access.hpp"
#include "platform/ui/view_host_internal.hpp"

namespace tivaro::platform {

namespace {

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

// From now on every path of this render is kept and checked, those of the elements made so far
// too (the screens a navigation stack makes are left out, as they always were).
void trackAllPaths(Build& b) {
  b.usedPaths->trackAll();
  b.frame->elements.forEach([&](Element& e) {
    if (e.kind != NodeKind::screen) b.usedPaths->insert(e.path, PathSet::hashOf(e.path));
  });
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
std::optional<std::size_t> identityPath(Build& b, const NodeData& d, bool keyed, const std::string& parentPath,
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

// What a node's modifiers ask of the host, found in one walk over them: most nodes of a long
// list carry a few look and layout modifiers and nothing else, and the walks that follow
// (identity, lifecycle, presentations and handlers) are skipped for them.
struct ModifierScan {
  bool removed = false;
  bool keyed = false;
  bool lifecycle = false;  // appear, disappear, change or receive actions
  bool hostWork = false;   // anything `processModifiers` acts on
};

ModifierScan scanModifiers(const NodeData& d, Ctx& ctx) {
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

}  // namespace

Element* ViewHost::Impl::expand(Build& b, const Node& node, Element* parent, const std::string& parentPath,
                                std::size_t index, Role role, Ctx ctx) {
  const NodeData& d = node.data();
  const ModifierScan scan = scanModifiers(d, ctx);
  if (scan.removed) return nullptr;
  const std::optional<std::size_t> pathHash = identityPath(b, d, scan.keyed, parentPath, index, b.path);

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

void ViewHost::Impl::expandView(Build& b, Element& e, const NodeData& d, const Ctx& ctx) {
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

void ViewHost::Impl::expandField(Build& b, Element& e, const NodeData& d, const Ctx& ctx) {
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

void ViewHost::Impl::expandNavStack(Build& b, Element& e, const NodeData& d, const Ctx& ctx) {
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

void ViewHost::Impl::expandNavigationBar(Build& b, Element& screen, ScreenRec& rec, const Ctx& cs) {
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

void ViewHost::Impl::processModifiers(Build& b, Element& e, const NodeData& d, const Ctx& ctx) {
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

}  // namespace tivaro::platform
