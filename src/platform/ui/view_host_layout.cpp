// The current frame laid out at the screen size, layer by layer (a sheet at its smallest detent,
// dimming what is below), made when something asks for it: the size listeners and geometry
// readers after each render (`reportMeasuredSizes`, called by `render` in view_host.cpp), hit
// testing in view_host_input.cpp, the frames tests read, and the pictures drawn here. A layout
// pairs with the one before it, so what did not change keeps its sizes and placement.
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/async/immediate_scheduler.hpp"
#include "platform/ui/renderer.hpp"
#include "platform/ui/view_host_internal.hpp"

namespace tivaro::platform {

namespace {

// The layout items of an element and of what it shows, decorations and bars in their places.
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

// A sheet starts at its smallest detent; the large one leaves the top of the screen uncovered.
double sheetHeight(const std::vector<Detent>& detents, double screenHeight) {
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

}  // namespace

// Lays out what the current frame shows, layer by layer, at the screen size.
void ViewHost::Impl::ensureLayout() {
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
void ViewHost::Impl::reportMeasuredSizes() {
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

std::optional<RasterImage> ViewHost::Impl::snapshot(double scale) {
  render();
  ensureLayout();
  RenderOptions options;
  options.scale = scale;
  options.background = baseEnvironment()->resolve(SystemColor::background);
  return renderScene(layoutLayers, currentScreenSize(), options);
}

// ---- pictures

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

}  // namespace tivaro::platform
