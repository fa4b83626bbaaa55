#pragma once
// The layout pass: sizes and places a tree of nodes in points, the way declarative layouts do.
// A parent proposes a size to each child (a width and height, either of which may be left open
// for "your ideal size" or be infinite for "as much as you like"), the child chooses its own size,
// and the parent places it. Stacks share their length among children from the least to the most
// flexible, frames fix or bound what they propose and report, padding shrinks the proposal,
// backgrounds and overlays take their view's size, hidden views keep their space and removed
// ones have none, and a scroll view leaves its content its ideal length along its axis.
//
// The view host lays out what it shows after each render (measured sizes feed `.onSizeChange`
// and `GeometryReader`), and tests read the result through `NodeHandle::frame()`. Plain node
// trees can be measured without a host:
//
//   Size s = measure(VStack({.spacing = 8}, {Text("a"), Text("b")}).padding(16), ProposedSize(Size{390, 844}));
//
// Coordinates: x grows to the trailing edge, y downwards; a LayoutItem's rects are absolute.
//
// A layout may be made against the one it replaces (the host does this on every render): items
// pair with the old ones at the same place (by identity key, or position and kind), and a
// subtree whose inputs are all unchanged (kinds, modifiers, texts, looks, images) takes the old
// sizes instead of measuring again, and its old placement where it is offered the same place.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "block_list.hpp"
#include "geometry.hpp"
#include "node.hpp"
#include "text_layout.hpp"
#include "view_color.hpp"

namespace tivaro::platform {

struct Environment;

struct Rect {
  double x = 0;
  double y = 0;
  double width = 0;
  double height = 0;
  Size size() const { return {width, height}; }
  double maxX() const { return x + width; }
  double maxY() const { return y + height; }
  bool contains(double px, double py) const { return px >= x && py >= y && px < maxX() && py < maxY(); }
  bool operator==(const Rect&) const = default;
};

// What a parent offers: nothing on an axis asks for the ideal length; `infinity` offers all.
struct ProposedSize {
  std::optional<double> width;
  std::optional<double> height;
  ProposedSize() = default;
  ProposedSize(std::optional<double> w, std::optional<double> h) : width(w), height(h) {}
  explicit ProposedSize(Size s) : width(s.width), height(s.height) {}
  static ProposedSize unspecified() { return {}; }
  bool operator==(const ProposedSize&) const = default;
};

// One node of the tree being laid out, as the host expanded it (view bodies, button labels and
// the top screen of each navigation stack already in place), with the results of the last pass.
struct LayoutItem {
  Node node;
  std::vector<LayoutItem*> children;  // the content, in order
  // Node contents of `.background(node)` / `.overlay(node)`, by the index of their modifier.
  std::vector<std::pair<std::size_t, LayoutItem*>> decorations;
  LayoutItem* navigationBar = nullptr;  // screens
  // Resolves colours when drawn. Whoever made the item keeps it alive as long as the tree (the
  // host: its frame; `LayoutTree::build`: the tree).
  const Environment* environment = nullptr;
  void* owner = nullptr;  // the host's record of this node
  // Classic text fields keep their own text: what the field holds now, filled in by the host.
  std::optional<std::string> fieldText;
  std::string fieldPlaceholder;
  std::optional<Font> fieldFont;  // the field's own font and text colour, over the inherited look
  std::optional<ViewColor> fieldTextColor;

  // ---- results
  // levels[k]: the rect of the node wrapped in its first k modifiers (levels[0] is the bare
  // content, levels.back() the whole node). Empty until placed.
  std::vector<Rect> levels;
  Rect frame() const { return levels.empty() ? Rect{} : levels.back(); }
  Rect contentFrame() const { return levels.empty() ? Rect{} : levels.front(); }
  // Texts: the look the content is drawn with and its measured lines.
  TextLook look;
  std::optional<ViewColor> foreground;  // inherited foreground (text colour, symbol tint)
  TextMeasurement text;

  // ---- working state of a pass
  Axis stackAxis = Axis::both;  // the axis of the stack this item sits in (spacers, dividers)
  struct Measured {
    std::size_t level;
    ProposedSize proposal;
    Size size;
  };
  std::vector<Measured> cache;

  // ---- kept for the next layout
  std::uint64_t fingerprint = 0;  // the inputs of the subtree's sizes, from `prepare`
  std::uint64_t identity = 0;     // kind, view type and identity key (or position when it has none)
  std::optional<ProposedSize> placedWith;  // what the last placement offered
  LayoutItem* previous = nullptr;  // during a layout: the unchanged old subtree it pairs with
  // This layout took the whole subtree's placement from the old one: every item below is placed,
  // and none has an old counterpart left, so the walks after placing pass it by.
  bool placementTaken = false;

  // Back to a new item's state, keeping the capacity of its vectors (LayoutTree::reset).
  void recycle();
};

// Owns the items of one layout; the host builds a tree per render.
class LayoutTree {
 public:
  LayoutTree() = default;
  LayoutTree(const LayoutTree&) = delete;
  LayoutTree& operator=(const LayoutTree&) = delete;

  LayoutItem& make(Node node, const Environment* environment = nullptr);
  // Items for a plain node tree. View nodes are rendered once, without state or host; readers
  // get the screen size of the environment.
  LayoutItem& build(const Node& node, std::shared_ptr<const Environment> environment = nullptr);

  // Lays the root out in `bounds`: proposes the bounds' size (or `proposal`) and places the chosen
  // size at the alignment (the screen centres its content).
  // With `previous`, the root of the layout this one replaces (alive for the call; its
  // results are moved out of it), unchanged subtrees take their old sizes and placement.
  void layout(LayoutItem& root, Rect bounds, Alignment alignment = Alignment::center,
              std::optional<ProposedSize> proposal = std::nullopt, LayoutItem* previous = nullptr);
  // The size the item chooses for a proposal (after `prepare`).
  Size measure(LayoutItem& item, ProposedSize proposal);
  // Computes inherited looks (fonts, line limits, foreground) below the root; `layout` does it.
  void prepare(LayoutItem& root);

  std::size_t size() const { return items_.size(); }
  // Empties the tree for the next layout; its items are made again from what this one held.
  void reset() {
    items_.recycle();
    environments_.clear();
  }
  // Lets go of what the items were made from (nodes, environments, owners), keeping what a later
  // layout can reuse: sizes, placement and fingerprints.
  void releaseInputs();

 private:
  LayoutItem& buildItem(const Node& node, const std::shared_ptr<const Environment>& environment);

  detail::RecycledList<LayoutItem> items_;
  std::vector<std::shared_ptr<const Environment>> environments_;  // of the items `build` made
};

// The size a plain node tree chooses for a proposal.
Size measure(const Node& node, ProposedSize proposal);

namespace detail {
// Sizes worked out so far by layout passes (not answered from a pass's or an earlier layout's
// memo), and items whose placement was taken from an earlier layout (tests and benchmarks).
std::size_t layoutSizesComputed();
std::size_t layoutPlacementsReused();
}  // namespace detail

}  // namespace tivaro::platform
