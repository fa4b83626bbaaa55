/*
 * Lays out a tree of LayoutItems built from Nodes in two steps: each item answers a proposed size
 * with a size it chooses, then parents place their children in rects. LayoutTree::build turns
 * nodes into items, rendering view bodies and turning background and overlay content into
 * decorations. prepare works out each item's inherited text look and a fingerprint of everything
 * its sizes depend on. layout can pair the new tree with the previous one, so unchanged subtrees
 * take its cached sizes and placements, then runs a Pass that measures the root, places it, fills
 * in rects for flattened items and drops the links to the old tree. Level 0 of an item is its
 * content, level k wraps it in modifier k-1, and sizes are cached per level and proposal.
 */
#include "platform/ui/layout.hpp"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>
#include <cstring>
#include <numeric>
#include <typeinfo>
#include <unordered_map>

#include "platform/ui/image_set.hpp"
#include "platform/ui/node_data.hpp"
#include "platform/ui/text_measurement_cache.hpp"
#include "platform/ui/view.hpp"
#include "platform/ui/view_access.hpp"

namespace tivaro::platform {

using namespace detail;

namespace {

// Spacing between stack children when a stack sets none, the minimum length of a spacer, and the
// gap between navigation bar items and between alert rows.
constexpr double kDefaultSpacing = 8;
constexpr double kShapeIdeal = 10;
constexpr double kNavigationBarHeight = 44;
constexpr double kAlertWidth = 270;
constexpr double kAlertPadding = 16;
constexpr double kSymbolBaseSize = 17;  // the symbol drawings are made for a 17-point font

// Every size sizeAt returns passes through this, as does the inset arithmetic, so padding larger
// than its proposal gives 0 rather than a negative length, and a NaN becomes 0.
double nonNegative(double v) { return std::isnan(v) ? 0 : std::max(v, 0.0); }

double alignOffset(double outer, double inner, HAlign a) {
  switch (a) {
    case HAlign::leading: return 0;
    case HAlign::center: return (outer - inner) / 2;
    case HAlign::trailing: return outer - inner;
  }
  return 0;
}
// Baseline alignments are placed like edges here: firstTextBaseline like top and lastTextBaseline
// like bottom.
double alignOffset(double outer, double inner, VAlign a) {
  switch (a) {
    case VAlign::top:
    case VAlign::firstTextBaseline: return 0;
    case VAlign::center: return (outer - inner) / 2;
    case VAlign::bottom:
    case VAlign::lastTextBaseline: return outer - inner;
  }
  return 0;
}
// Puts a size inside a rect at an alignment. Example: outer {0, 0, 100, 40}, inner 60x20, centre
// gives {20, 10, 60, 20}; an inner size larger than the outer one gives negative offsets.
Rect aligned(Rect outer, Size inner, Alignment a) {
  return {outer.x + alignOffset(outer.width, inner.width, a.horizontal),
          outer.y + alignOffset(outer.height, inner.height, a.vertical), inner.width, inner.height};
}

// These modifiers give an item a frame or drawn content of its own, so an item carrying one is
// neither collapsed nor flattened into its parent's stack.
bool hasLayoutModifier(const NodeData& d) {
  for (const auto& m : d.modifiers) {
    if (std::holds_alternative<PaddingMod>(m.value) || std::holds_alternative<FrameMod>(m.value) ||
        std::holds_alternative<BackgroundMod>(m.value) || std::holds_alternative<OverlayMod>(m.value) ||
        std::holds_alternative<BorderMod>(m.value) || std::holds_alternative<AspectRatioMod>(m.value)) {
      return true;
    }
  }
  return false;
}

// Kinds with no layout of their own; they stand for their children.
bool isTransparent(NodeKind k) {
  return k == NodeKind::group || k == NodeKind::view || k == NodeKind::environmentReader ||
         k == NodeKind::scrollReader;
}

// An item that takes no place at all: an empty view, or a container of nothing but empty views.
bool collapses(const LayoutItem& item) {
  const NodeData& d = item.node.data();
  if (hasLayoutModifier(d)) return false;
  if (d.kind == NodeKind::empty) return true;
  if (!isTransparent(d.kind)) return false;
  // A transparent item with no children collapses too, since all_of over nothing is true.
  return std::all_of(item.children.begin(), item.children.end(), [](const LayoutItem* c) { return collapses(*c); });
}

// The children a stack lays out: groups (and views whose body is a group) give their children.
void flatten(LayoutItem* item, std::vector<LayoutItem*>& out) {
  if (collapses(*item)) return;
  const NodeData& d = item->node.data();
  if (!hasLayoutModifier(d)) {
    // A group with no children or several is replaced by its own flattened children.
    if (d.kind == NodeKind::group && item->children.size() != 1) {
      for (auto* c : item->children) flatten(c, out);
      return;
    }
    // A transparent item around one group or transparent child gives that child's flattened
    // contents only when they come to none or several; when they come to exactly one, the wrapper
    // itself is kept as the stack's child.
    if (isTransparent(d.kind) && item->children.size() == 1) {
      const NodeData& inner = item->children[0]->node.data();
      if (inner.kind == NodeKind::group || (isTransparent(inner.kind) && !hasLayoutModifier(inner))) {
        std::vector<LayoutItem*> nested;
        flatten(item->children[0], nested);
        if (nested.size() != 1) {
          out.insert(out.end(), nested.begin(), nested.end());
          return;
        }
      }
    }
  }
  out.push_back(item);
}

// The stack's children after flattening; Pass keeps this per item in flatOf, since a stack is
// measured for many proposals.
std::vector<LayoutItem*> flatChildren(const LayoutItem& item) {
  std::vector<LayoutItem*> out;
  for (auto* c : item.children) flatten(c, out);
  return out;
}

// Returns whether the modifier is one that sets the look.
bool applyLook(const Modifier& m, TextLook& look, std::optional<ViewColor>& fg) {
  // False for foreground and for every non-look modifier, which lets prepareItem keep the
  // inherited look hash; a text style still counts as a look even when it also sets the colour.
  bool setsLook = true;
  std::visit(Overloaded{
                 [&](const FontMod& x) { look.font = x.font; },
                 [&](const TextStyleMod& x) {
                   look.font = x.style.font;
                   if (x.style.tracking) look.tracking = *x.style.tracking;
                   if (x.style.lineSpacing) look.lineSpacing = *x.style.lineSpacing;
                   if (x.style.underline) look.underline = true;
                   if (x.style.color) fg = x.style.color;
                 },
                 [&](const BoldMod& x) { look.bold = x.on; },
                 [&](const ItalicMod& x) { look.italic = x.on; },
                 [&](const UnderlineMod& x) {
                   look.underline = x.on;
                   look.underlineColor = x.color;
                 },
                 [&](const TrackingMod& x) { look.tracking = x.points; },
                 [&](const LineSpacingMod& x) { look.lineSpacing = x.points; },
                 [&](const LineHeightMod& x) { look.lineHeight = x.points; },
                 [&](const LineLimitMod& x) { look.lineLimit = x.lines; },
                 [&](const MultilineAlignmentMod& x) { look.alignment = x.alignment; },
                 [&](const ForegroundMod& x) {
                   fg = x.color;
                   setsLook = false;
                 },
                 [&](const auto&) { setsLook = false; },
             },
             m.value);
  return setsLook;
}


// Counters read by layoutSizesComputed and layoutPlacementsReused; relaxed order is enough because
// only the totals are read.
std::atomic<std::size_t> sizesComputed{0};
std::atomic<std::size_t> placementsReused{0};

// ---- fingerprints: what a subtree's sizes depend on, hashed

std::uint64_t mix(std::uint64_t h, std::uint64_t v) {
  // A hash-combine step; the order of the values mixed matters, so the same values mixed in
  // another order usually give another hash.
  h ^= v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
  return h;
}
// -0.0 is turned into 0.0 first because the two compare equal and must hash the same.
std::uint64_t mixDouble(std::uint64_t h, double v) { return mix(h, std::bit_cast<std::uint64_t>(v == 0 ? 0.0 : v)); }
// Presence is mixed in as 1 or 2 before the value, so an absent value does not hash like a present
// one.
std::uint64_t mixOptional(std::uint64_t h, const std::optional<double>& v) { return v ? mixDouble(mix(h, 1), *v) : mix(h, 2); }
std::uint64_t mixText(std::uint64_t h, std::string_view text) { return mix(h, std::hash<std::string_view>{}(text)); }
std::uint64_t mixFont(std::uint64_t h, const Font& f) {
  h = mixText(h, f.name);
  h = mixDouble(h, f.size);
  // Weight and italic share one word: weight 3 with italic gives 7, without it 6.
  return mix(h, static_cast<std::uint64_t>(f.weight) * 2 + static_cast<std::uint64_t>(f.italic));
}
std::uint64_t mixAlignment(std::uint64_t h, Alignment a) {
  // The horizontal case times 16 plus the vertical one; the vertical alignment has the five cases
  // alignOffset handles, so each pair gets its own number.
  return mix(h, static_cast<std::uint64_t>(a.horizontal) * 16 + static_cast<std::uint64_t>(a.vertical));
}

// Covers the look fields that feed text measurement; underlineColor is left out, and an absent
// line limit hashes as all ones.
std::uint64_t lookHash(const TextLook& look) {
  std::uint64_t h = mixFont(0, look.font);
  h = mix(h, static_cast<std::uint64_t>(look.bold) | static_cast<std::uint64_t>(look.italic) << 1 |
                 static_cast<std::uint64_t>(look.underline) << 2 | static_cast<std::uint64_t>(look.alignment) << 3);
  h = mixDouble(h, look.tracking);
  h = mixDouble(h, look.lineSpacing);
  h = mixOptional(h, look.lineHeight);
  return mix(h, look.lineLimit ? static_cast<std::uint64_t>(*look.lineLimit) : ~0ULL);
}

// Only the props that can change a size are mixed in; any kind not listed adds nothing of its
// props.
std::uint64_t propsHash(std::uint64_t h, const NodeData& d) {
  std::visit(Overloaded{
                 [&](const StackProps& x) {
                   h = mix(h, static_cast<std::uint64_t>(x.hAlignment) * 16 + static_cast<std::uint64_t>(x.vAlignment));
                   h = mixAlignment(h, x.zAlignment);
                   h = mixOptional(h, x.spacing);
                 },
                 [&](const SpacerProps& x) { h = mixOptional(h, x.minLength); },
                 [&](const TextProps& x) {
                   h = mixText(h, x.text);
                   for (const auto& sp : x.spans) {
                     // A span's range folds into one value as location times 31 plus length.
                     h = mix(h, sp.range.location * 31 + sp.range.length);
                     h = mix(h, static_cast<std::uint64_t>(sp.bold) | static_cast<std::uint64_t>(sp.italic) << 1 |
                                    static_cast<std::uint64_t>(sp.underline) << 2);
                     h = mixOptional(h, sp.tracking);
                     if (sp.font) h = mixFont(h, *sp.font);
                   }
                 },
                 [&](const ImageProps& x) {
                   h = mixText(h, x.name);
                   h = mix(h, static_cast<std::uint64_t>(x.systemSymbol) | static_cast<std::uint64_t>(x.resizable) << 1 |
                                  (x.contentMode ? static_cast<std::uint64_t>(*x.contentMode) + 1 : 0) << 2);
                 },
                 [&](const FieldProps& x) { h = mixText(h, x.placeholder); },
                 [&](const PickerProps& x) {
                   // The selection's current value is read here, because the option it picks is
                   // what a picker's width is measured from; the cast through int64 keeps a
                   // negative selection distinct.
                   h = mix(h, static_cast<std::uint64_t>(static_cast<std::int64_t>(x.selection.get())));
                   for (const auto& o : x.options) h = mixText(h, o);
                 },
                 [&](const ScrollProps& x) { h = mix(h, static_cast<std::uint64_t>(x.axis)); },
                 [&](const ProgressProps& x) { h = mix(h, x.fraction ? 1 : 2); },
                 [&](const SyntheticProps& x) {
                   h = mixText(h, x.title);
                   h = x.message ? mixText(mix(h, 1), *x.message) : mix(h, 2);
                 },
                 [](const auto&) {},
             },
             d.props);
  return h;
}

// The modifiers by kind, with what of them sizes and places (look modifiers count through the
// looks they leave).
std::uint64_t modifiersHash(std::uint64_t h, const NodeData& d) {
  for (const auto& m : d.modifiers) {
    // The variant's index marks the modifier's kind, so adding, removing or reordering any
    // modifier changes the hash, even one with no fields hashed below.
    h = mix(h, m.value.index());
    std::visit(Overloaded{
                   [&](const PaddingMod& x) {
                     h = mixDouble(mixDouble(h, x.insets.top), x.insets.leading);
                     h = mixDouble(mixDouble(h, x.insets.bottom), x.insets.trailing);
                   },
                   [&](const FrameMod& x) {
                     const Frame& f = x.frame;
                     // All eight optional frame lengths, each with its presence tagged.
                     for (const auto* v : {&f.width, &f.height, &f.minWidth, &f.idealWidth, &f.maxWidth, &f.minHeight,
                                           &f.idealHeight, &f.maxHeight}) {
                       h = mixOptional(h, *v);
                     }
                     h = mixAlignment(h, f.alignment);
                   },
                   [&](const FixedSizeMod& x) { h = mix(h, static_cast<std::uint64_t>(x.horizontal) * 2 + x.vertical); },
                   [&](const OffsetMod& x) { h = mixDouble(mixDouble(h, x.x), x.y); },
                   [&](const AspectRatioMod& x) { h = mix(mixOptional(h, x.ratio), static_cast<std::uint64_t>(x.mode)); },
                   [&](const LayoutPriorityMod& x) { h = mixDouble(h, x.priority); },
                   [&](const BackgroundMod& x) { h = mix(mixAlignment(h, x.alignment), x.content ? 1 : 2); },
                   [&](const OverlayMod& x) { h = mix(mixAlignment(h, x.alignment), x.content ? 1 : 2); },
                   [](const auto&) {},
               },
               m.value);
  }
  return h;
}

// Kind, view type and identity key, or the position among its siblings when it has no key.
std::uint64_t identityOf(const LayoutItem& item, std::size_t position) {
  const NodeData& d = item.node.data();
  std::uint64_t h = mix(0, static_cast<std::uint64_t>(d.kind));
  if (const auto* v = d.propsAs<ViewProps>(); v && v->view) {
    const auto& view = *v->view;
    // The view's dynamic type tells apart two different views of the same kind.
    h = mix(h, typeid(view).hash_code());
  }
  bool keyed = false;
  d.each<IdentityMod>([&](const IdentityMod& m) {
    keyed = true;
    h = mixText(h, m.key);
  });
  // A key and a position are tagged differently, so a keyed item and an unkeyed one do not share
  // an identity; an unkeyed row moved to another position gets another identity.
  return keyed ? mix(h, 1) : mix(mix(h, 2), position);
}

// Computes looks and fingerprints; `seed` stands for what all measurements depend on.
// `inheritedLookHash`, when known, is `lookHash(inheritedLook)`: most items set no look of their
// own, and hashing a font name for each of thousands of items costs more than the rest.
std::uint64_t prepareItem(LayoutItem& item, const TextLook& inheritedLook, const std::optional<ViewColor>& inheritedFg,
                          Axis axis, std::uint64_t seed, std::optional<std::uint64_t> inheritedLookHash = std::nullopt) {
  // Everything a previous layout left on the item is cleared here, because prepare runs before
  // each layout and pairing then decides afresh what may be reused.
  item.cache.clear();
  item.levels.clear();
  item.placedWith.reset();
  item.previous = nullptr;
  item.placementTaken = false;
  item.stackAxis = axis;
  std::uint64_t h = mix(seed, static_cast<std::uint64_t>(axis));
  const auto& mods = item.node.data().modifiers;
  // Worked out in place: a recycled item's look keeps its font name's storage.
  TextLook& look = item.look;
  look = inheritedLook;
  std::optional<ViewColor>& fg = item.foreground;
  fg = inheritedFg;
  // Outer modifiers first, so the innermost wins; a decoration sees only the modifiers outside it.
  for (std::size_t k = mods.size(); k-- > 0;) {
    for (auto& [index, deco] : item.decorations) {
      // A decoration is prepared with the look gathered so far and across both axes, with no
      // inherited hash, so its look is always hashed afresh; its fingerprint is tagged with its
      // modifier index.
      if (index == k) h = mix(mix(h, index), prepareItem(*deco, look, fg, Axis::both, seed));
    }
    // Once any modifier sets a look, the inherited hash no longer describes this item and is
    // recomputed below.
    if (applyLook(mods[k], look, fg)) inheritedLookHash.reset();
  }
  // A text field draws its text in its own font and colour.
  if (item.fieldFont) {
    look.font = *item.fieldFont;
    inheritedLookHash.reset();
  }
  if (item.fieldTextColor) fg = item.fieldTextColor;
  const NodeData& d = item.node.data();
  // Example: a list whose thousand rows set no look of their own reuses the parent's hash in each
  // row instead of hashing the font name a thousand times.
  const std::uint64_t ownLookHash = inheritedLookHash ? *inheritedLookHash : lookHash(item.look);
  h = mix(h, ownLookHash);
  h = modifiersHash(propsHash(mix(h, static_cast<std::uint64_t>(d.kind)), d), d);
  if (item.fieldText) h = mixText(mix(h, 1), *item.fieldText);
  h = mixText(h, item.fieldPlaceholder);
  const NodeKind kind = d.kind;
  // The axis spacers and dividers among the children are sized along: a vstack's children run
  // vertically, an hstack's horizontally, transparent kinds pass on their own axis and every other
  // kind gives both.
  const Axis childAxis = kind == NodeKind::vstack   ? Axis::vertical
                         : kind == NodeKind::hstack ? Axis::horizontal
                         : isTransparent(kind)      ? axis
                                                    : Axis::both;
  // The child count and each child's fingerprint and identity go in order, so inserting, removing
  // or reordering children changes the parent's fingerprint.
  h = mix(h, item.children.size());
  for (std::size_t i = 0; i < item.children.size(); ++i) {
    LayoutItem& c = *item.children[i];
    h = mix(h, prepareItem(c, item.look, item.foreground, childAxis, seed, ownLookHash));
    c.identity = identityOf(c, i);
    h = mix(h, c.identity);
  }
  // The navigation bar is prepared along the horizontal axis and tagged with 3 so its hash cannot
  // be taken for a child's.
  if (item.navigationBar) h = mix(mix(h, 3), prepareItem(*item.navigationBar, item.look, item.foreground, Axis::horizontal, seed, ownLookHash));
  item.fingerprint = h;
  return h;
}

// ---- pairing with the layout being replaced

bool sameShape(const LayoutItem& a, const LayoutItem& b) {
  // reuse and takePlacement walk both trees by position, so children, decorations and the
  // navigation bar must line up one to one, and decorations must sit on the same modifier indexes.
  if (a.children.size() != b.children.size() || a.decorations.size() != b.decorations.size() ||
      (a.navigationBar == nullptr) != (b.navigationBar == nullptr)) {
    return false;
  }
  for (std::size_t i = 0; i < a.decorations.size(); ++i) {
    if (a.decorations[i].first != b.decorations[i].first) return false;
  }
  return true;
}

// Every item of an unchanged subtree takes its old counterpart's sizes (found at the same places).
// An item keeps its old counterpart, whose placement it may take, only when all below it paired.
bool reuse(LayoutItem& item, LayoutItem& old) {
  // Equal fingerprints mean equal inputs to every size, so the old cached sizes are moved over;
  // the old item is left with an empty cache.
  if (item.fingerprint != old.fingerprint || !sameShape(item, old)) return false;
  item.cache = std::move(old.cache);
  bool whole = true;
  // The recursive call comes first, so every child is still offered its counterpart after an
  // earlier one failed, and unchanged children keep their sizes.
  for (std::size_t i = 0; i < item.children.size(); ++i) whole = reuse(*item.children[i], *old.children[i]) && whole;
  for (std::size_t i = 0; i < item.decorations.size(); ++i) {
    whole = reuse(*item.decorations[i].second, *old.decorations[i].second) && whole;
  }
  if (item.navigationBar) whole = reuse(*item.navigationBar, *old.navigationBar) && whole;
  // previous is set only when every item below paired, so takePlacement can later walk the old
  // subtree in step without meeting a mismatch.
  item.previous = whole ? &old : nullptr;
  return whole;
}

// Pairs the item with the one at its place in the old layout; where the subtree changed, its
// children pair by identity, so rows that were moved, or that follow a removed one, still pair.
void pair(LayoutItem& item, LayoutItem& old) {
  if (reuse(item, old)) return;
  const auto& olds = old.children;
  // Up to eight old children are searched directly; more are put in a multimap by identity. Either
  // way each old child pairs with at most one new one.
  if (olds.size() <= 8) {
    std::vector<bool> taken(olds.size(), false);
    for (auto* c : item.children) {
      for (std::size_t j = 0; j < olds.size(); ++j) {
        if (!taken[j] && olds[j]->identity == c->identity) {
          taken[j] = true;
          // Pairing goes on below a child whose own fingerprint differs, so unchanged parts deeper
          // down still find their sizes.
          pair(*c, *olds[j]);
          break;
        }
      }
    }
  } else {
    std::unordered_multimap<std::uint64_t, LayoutItem*> byIdentity;
    byIdentity.reserve(olds.size());
    for (auto* o : olds) byIdentity.emplace(o->identity, o);
    for (auto* c : item.children) {
      auto it = byIdentity.find(c->identity);
      // A child with no old counterpart is left unpaired and has its sizes computed afresh.
      if (it == byIdentity.end()) continue;
      LayoutItem* o = it->second;
      byIdentity.erase(it);
      pair(*c, *o);
    }
  }
  // Decorations pair with the old decoration on the same modifier index.
  for (auto& [index, deco] : item.decorations) {
    for (auto& [oldIndex, oldDeco] : old.decorations) {
      if (oldIndex == index) {
        pair(*deco, *oldDeco);
        break;
      }
    }
  }
  if (item.navigationBar && old.navigationBar) pair(*item.navigationBar, *old.navigationBar);
}

// The old placement of an unchanged subtree.
void takePlacement(LayoutItem& item, LayoutItem& old) {
  // Levels are moved, and the text measurement and proposal copied, from the old item; its
  // previous link is cleared since the placement is now its own.
  item.levels = std::move(old.levels);
  item.text = old.text;
  item.placedWith = old.placedWith;
  item.previous = nullptr;
  for (std::size_t i = 0; i < item.children.size(); ++i) takePlacement(*item.children[i], *old.children[i]);
  for (std::size_t i = 0; i < item.decorations.size(); ++i) {
    takePlacement(*item.decorations[i].second, *old.decorations[i].second);
  }
  if (item.navigationBar) takePlacement(*item.navigationBar, *old.navigationBar);
}

// The size an image or symbol document declares; `known` keeps them for one pass, by name (a
// list shows the same few pictures in every row).
Size intrinsicImageSize(const LayoutItem& item, const ImageProps& p,
                        std::unordered_map<std::string, std::optional<Size>>& known) {
  // The prefix keeps an image and a symbol of the same name apart in the shared map.
  const std::string key = (p.systemSymbol ? "s:" : "i:") + p.name;
  auto [it, added] = known.try_emplace(key);
  if (added) it->second = p.systemSymbol ? ImageSet::module().symbolSize(p.name) : ImageSet::module().imageSize(p.name);
  const std::optional<Size>& s = it->second;
  // A missing picture, or one whose document gives no size, measures 0x0.
  if (!s) return {};
  if (!p.systemSymbol) return *s;
  // Symbols scale with the item's font: a 17x17 symbol under a 34-point font gives scale 2 and
  // 34x34.
  const double scale = item.look.font.size / kSymbolBaseSize;
  return {s->width * scale, s->height * scale};
}

// ---- the pass

class Pass {
 public:
  // Looks up the item's cache by level and proposal; the cache can hold sizes moved from the old
  // layout, and text-by-width entries under kTextByWidth.
  Size sizeAt(LayoutItem& item, std::size_t level, ProposedSize p) {
    for (const auto& c : item.cache) {
      if (c.level == level && c.proposal == p) return c.size;
    }
    sizesComputed.fetch_add(1, std::memory_order_relaxed);
    Size s = computeAt(item, level, p);
    s.width = nonNegative(s.width);
    s.height = nonNegative(s.height);
    // Room for about two entries per modifier level plus a few, reserved on first use.
    if (item.cache.empty()) item.cache.reserve(2 * item.node.data().modifiers.size() + 4);
    item.cache.push_back({level, p, s});
    return s;
  }

  // The item's outermost level, the one wrapping all its modifiers.
  Size measure(LayoutItem& item, ProposedSize p) { return sizeAt(item, item.node.data().modifiers.size(), p); }

  // Places the item in `rect`, the size it chose for `proposal` (children are placed with the
  // proposals they were measured with, so what they choose does not change on the way down).
  void place(LayoutItem& item, Rect rect, ProposedSize proposal) {
    // An unchanged subtree offered what it was offered before, where it was before, lands as it
    // did. (One that moved is placed again from its kept sizes: moving the old rects would not
    // always give the very same numbers as adding up the new ones.)
    if (LayoutItem* old = item.previous; old && old->placedWith == proposal && !old->levels.empty() &&
                                         old->frame() == rect) {
      takePlacement(item, *old);
      item.placementTaken = true;
      placementsReused.fetch_add(1, std::memory_order_relaxed);
      return;
    }
    item.placedWith = proposal;
    // One rect per level; placeAt fills them from the outermost level down to the content.
    item.levels.assign(item.node.data().modifiers.size() + 1, Rect{});
    placeAt(item, item.node.data().modifiers.size(), rect, proposal);
  }

  // Items a stack or group flattened away get the union of what they hold.
  void fillUnplaced(LayoutItem& item, Rect fallback) {
    if (item.placementTaken) return;  // the old layout filled it in
    // A placed item's own rect is the fallback for anything further down that holds nothing
    // placed.
    if (!item.levels.empty()) fallback = item.frame();
    // Children of a placed item fall back to its contentFrame, children of an unplaced one to the
    // fallback inherited from above.
    for (auto* c : item.children) fillUnplaced(*c, item.levels.empty() ? fallback : item.contentFrame());
    for (auto& [index, deco] : item.decorations) fillUnplaced(*deco, fallback);
    if (item.navigationBar) fillUnplaced(*item.navigationBar, fallback);
    if (!item.levels.empty()) return;
    bool any = false;
    Rect u{};
    for (auto* c : item.children) {
      if (c->levels.empty()) continue;
      const Rect f = c->frame();
      if (!any) {
        u = f;
        any = true;
      } else {
        const double x = std::min(u.x, f.x);
        const double y = std::min(u.y, f.y);
        // Grows the union: {0, 0, 10, 10} and {20, 5, 10, 10} give {0, 0, 30, 15}.
        u = {x, y, std::max(u.maxX(), f.maxX()) - x, std::max(u.maxY(), f.maxY()) - y};
      }
    }
    // With no placed child the item gets a zero-sized rect at the fallback's origin.
    if (!any) u = {fallback.x, fallback.y, 0, 0};
    // Every level of a flattened item gets the same rect.
    item.levels.assign(item.node.data().modifiers.size() + 1, u);
  }

 private:
  // Within a pass a stack is asked about many proposals; what it holds and what its images
  // measure do not change, and a text's size depends on the width alone.
  std::unordered_map<const LayoutItem*, std::vector<LayoutItem*>> flat_;
  std::unordered_map<const LayoutItem*, Size> imageSizes_;
  std::unordered_map<std::string, std::optional<Size>> documentSizes_;
  // A level no modifier index reaches, so text sizes keyed by width share item.cache with the
  // level sizes without clashing.
  static constexpr std::size_t kTextByWidth = static_cast<std::size_t>(-1);

  const std::vector<LayoutItem*>& flatOf(const LayoutItem& item) {
    auto [it, added] = flat_.try_emplace(&item);
    if (added) it->second = flatChildren(item);
    return it->second;
  }

  Size imageSizeOf(const LayoutItem& item, const ImageProps& props) {
    auto [it, added] = imageSizes_.try_emplace(&item);
    if (added) it->second = intrinsicImageSize(item, props, documentSizes_);
    return it->second;
  }

  // Keyed by the proposed width only, with the height always empty, so two proposals that differ
  // only in height share one measurement.
  Size textSize(LayoutItem& item, const TextProps& t, std::optional<double> width) {
    const ProposedSize key(width, std::nullopt);
    for (const auto& c : item.cache) {
      if (c.level == kTextByWidth && c.proposal == key) return c.size;
    }
    const Size s = measureText(t.text, t.spans, item.look, width).size;
    item.cache.push_back({kTextByWidth, key, s});
    return s;
  }

  // ---- sizes

  Size computeAt(LayoutItem& item, std::size_t level, ProposedSize p) {
    // Level 0 is the content; any higher level is the modifier at index level minus 1 wrapped
    // around the level beneath it.
    if (level == 0) return content(item, p);
    const Modifier& m = item.node.data().modifiers[level - 1];
    if (const auto* x = std::get_if<PaddingMod>(&m.value)) {
      const auto& in = x->insets;
      const double h = in.leading + in.trailing;
      const double v = in.top + in.bottom;
      // Padding shrinks the proposal and adds the insets back: 100 wide with 10 on each side
      // offers 80, and a child choosing 60 makes the padding 80.
      ProposedSize inner{p.width ? std::optional<double>(nonNegative(*p.width - h)) : std::nullopt,
                         p.height ? std::optional<double>(nonNegative(*p.height - v)) : std::nullopt};
      const Size s = sizeAt(item, level - 1, inner);
      return {s.width + h, s.height + v};
    }
    if (const auto* x = std::get_if<FrameMod>(&m.value)) return frameSize(item, level, x->frame, p).first;
    if (const auto* x = std::get_if<FixedSizeMod>(&m.value)) {
      // A fixed axis is offered no length, so the child answers with its ideal length there.
      return sizeAt(item, level - 1, fixedProposal(*x, p));
    }
    if (const auto* x = std::get_if<AspectRatioMod>(&m.value)) {
      // An image's aspect-ratio modifier without a ratio passes the proposal through unchanged.
      if (item.node.kind() == NodeKind::image && !x->ratio) return sizeAt(item, level - 1, p);
      return sizeAt(item, level - 1, ratioProposal(item, level, *x, p));
    }
    return sizeAt(item, level - 1, p);
  }

  static ProposedSize fixedProposal(const FixedSizeMod& x, ProposedSize p) {
    return {x.horizontal ? std::nullopt : p.width, x.vertical ? std::nullopt : p.height};
  }

  ProposedSize ratioProposal(LayoutItem& item, std::size_t level, const AspectRatioMod& x, ProposedSize p) {
    double r = x.ratio.value_or(0);
    if (r <= 0) {
      const Size ideal = sizeAt(item, level - 1, ProposedSize{});
      // With no positive ratio the child's ideal proportions are used, and 1 when its ideal height
      // is 0.
      r = ideal.height > 0 ? ideal.width / ideal.height : 1;
    }
    const bool fit = x.mode == ContentMode::fit;
    auto finite = [](const std::optional<double>& v) { return v && std::isfinite(*v); };
    if (finite(p.width) && finite(p.height)) {
      const double w = *p.width;
      const double h = *p.height;
      // Example, ratio 2 and proposal 300x100: 300/100 is above 2, so fit is bound by the height
      // and offers 200x100, while fill is bound by the width and offers 300x150.
      const bool widthBound = (w / h > r) != fit;
      return widthBound ? ProposedSize(w, w / r) : ProposedSize(h * r, h);
    }
    if (finite(p.width)) return {*p.width, *p.width / r};
    if (finite(p.height)) return {*p.height * r, *p.height};
    // With no finite length the proposal passes through unchanged.
    return p;
  }

  // A frame's own size and what it proposes to its content.
  std::pair<Size, ProposedSize> frameSize(LayoutItem& item, std::size_t level, const Frame& f, ProposedSize p) {
    auto axis = [](std::optional<double> proposed, const std::optional<double>& fixed,
                   const std::optional<double>& mn, const std::optional<double>& ideal,
                   const std::optional<double>& mx) -> std::optional<double> {
      // A fixed length wins; with no bounds the child is offered the proposal, or the ideal when
      // there is none.
      if (fixed) return fixed;
      if (!mn && !mx) return proposed ? proposed : ideal;
      // Unbounded (inside a scroll view): the content is offered at least the minimum, so a
      // spacer in it can push what follows to the far end of the frame.
      if (!proposed) return ideal ? ideal : mn;
      double v = *proposed;
      if (mn) v = std::max(v, *mn);
      // Bounds clamp the proposal: minWidth 100 and maxWidth 200 with 300 proposed offer 200.
      if (mx) v = std::min(v, *mx);
      return v;
    };
    ProposedSize childP{axis(p.width, f.width, f.minWidth, f.idealWidth, f.maxWidth),
                        axis(p.height, f.height, f.minHeight, f.idealHeight, f.maxHeight)};
    const Size child = sizeAt(item, level - 1, childP);
    auto result = [](double c, std::optional<double> proposed, const std::optional<double>& fixed,
                     const std::optional<double>& mn, const std::optional<double>& ideal,
                     const std::optional<double>& mx) {
      if (fixed) return *fixed;
      if (!mn && !mx) return c;
      double v = c;
      if (proposed) {
        // With a proposal the frame hugs its child between the bounds: minWidth 100, child 40,
        // proposed 300 gives max(100, min(40, 300)) = 100; maxWidth 200 instead gives min(200,
        // max(40, 300)) = 200, so a max frame grows toward the proposal.
        if (mn) v = std::max(*mn, std::min(v, *proposed));
        if (mx) v = std::min(*mx, std::max(v, *proposed));
      } else {
        // With no proposal the frame takes its ideal length, else the child's, clamped by its
        // bounds.
        v = ideal.value_or(c);
        if (mn) v = std::max(v, *mn);
        if (mx) v = std::min(v, *mx);
      }
      return v;
    };
    Size s{result(child.width, p.width, f.width, f.minWidth, f.idealWidth, f.maxWidth),
           result(child.height, p.height, f.height, f.minHeight, f.idealHeight, f.maxHeight)};
    return {s, childP};
  }

  Size content(LayoutItem& item, ProposedSize p) {
    const NodeData& d = item.node.data();
    switch (d.kind) {
      case NodeKind::empty: return {};
      case NodeKind::vstack: return stack(item, p, Axis::vertical).size;
      case NodeKind::hstack: return stack(item, p, Axis::horizontal).size;
      case NodeKind::group:
        if (item.children.size() == 1) return child(item, p);
        return stack(item, p, Axis::vertical).size;
      case NodeKind::zstack: return largest(flatOf(item), p);
      case NodeKind::spacer: {
        // Along its stack's axis a spacer takes the proposal, but no less than its minimum, and 0
        // across it; in an hstack offered 50 wide it is {50, 0}. Outside a stack it stretches both
        // ways.
        const double mn = d.propsAs<SpacerProps>()->minLength.value_or(kDefaultSpacing);
        auto along = [&](std::optional<double> v) { return v ? std::max(*v, mn) : mn; };
        if (item.stackAxis == Axis::vertical) return {0, along(p.height)};
        if (item.stackAxis == Axis::horizontal) return {along(p.width), 0};
        return {along(p.width), along(p.height)};
      }
      case NodeKind::divider:
        // One point thick across its stack's axis, and as long as the proposal the other way, or 0
        // when there is none.
        if (item.stackAxis == Axis::horizontal) return {1, p.height.value_or(0)};
        return {p.width.value_or(0), 1};
      case NodeKind::text: return textSize(item, *d.propsAs<TextProps>(), p.width);
      case NodeKind::image: return image(item, *d.propsAs<ImageProps>(), p);
      case NodeKind::shape:
      case NodeKind::webView:
      case NodeKind::navigationStack:
      case NodeKind::screen:
      case NodeKind::geometryReader:
        // These fill whatever is proposed and take 10 points on an axis offered nothing.
        return {p.width.value_or(kShapeIdeal), p.height.value_or(kShapeIdeal)};
      case NodeKind::scrollView: {
        const Size c = scrollContentSize(item, p);
        // Takes the proposal, and its content's size on any axis it was not offered a length.
        return {p.width.value_or(c.width), p.height.value_or(c.height)};
      }
      case NodeKind::textField:
      case NodeKind::secureField:
      case NodeKind::platformTextField: {
        // The height of a sample line, at least 22; the width the proposal, else the placeholder's
        // width.
        const double h = std::max(22.0, measureText("Ag", {}, item.look, std::nullopt).size.height);
        const auto* f = d.propsAs<FieldProps>();
        const double ideal = f ? measureText(f->placeholder, {}, item.look, std::nullopt).size.width : 0;
        return {p.width.value_or(ideal), h};
      }
      case NodeKind::textEditor: return {p.width.value_or(100), p.height.value_or(80)};
      case NodeKind::picker: {
        const auto& pk = *d.propsAs<PickerProps>();
        const int sel = pk.selection.get();
        // A selection outside the options shows an empty string; the picker is that text's width
        // plus 24 and at least 22 tall.
        const std::string shown =
            sel >= 0 && sel < static_cast<int>(pk.options.size()) ? pk.options[static_cast<std::size_t>(sel)] : "";
        const Size t = measureText(shown, {}, item.look, std::nullopt).size;
        return {t.width + 24, std::max(t.height, 22.0)};
      }
      case NodeKind::toggle: {
        // The label's width plus spacing plus 51 points, widened to the proposal when there is
        // one, and at least 31 tall.
        const Size label = item.children.empty() ? Size{} : measure(*item.children[0], ProposedSize(p.width, p.height));
        const double w = label.width + kDefaultSpacing + 51;
        return {p.width ? std::max(*p.width, w) : w, std::max(label.height, 31.0)};
      }
      case NodeKind::progress:
        if (d.propsAs<ProgressProps>()->fraction) return {p.width.value_or(100), 4};
        return {20, 20};
      case NodeKind::alert: return alert(item, p, nullptr);
      case NodeKind::navigationBar: {
        double w = 0;
        // With no width proposed the bar is as wide as its items laid end to end, each measured at
        // the bar's height.
        for (auto* c : flatOf(item)) w += measure(*c, ProposedSize(std::nullopt, kNavigationBarHeight)).width;
        return {p.width.value_or(w), kNavigationBarHeight};
      }
      case NodeKind::view:
      case NodeKind::environmentReader:
      case NodeKind::scrollReader:
      case NodeKind::button:
        return child(item, p);
    }
    return {};
  }

  Size child(LayoutItem& item, ProposedSize p) { return largest(item.children, p); }

  // The width of the widest and the height of the tallest of `items` at `p` (layered content).
  Size largest(const std::vector<LayoutItem*>& items, ProposedSize p) {
    Size s{};
    for (auto* c : items) {
      const Size cs = measure(*c, p);
      s.width = std::max(s.width, cs.width);
      s.height = std::max(s.height, cs.height);
    }
    return s;
  }

  Size image(LayoutItem& item, const ImageProps& props, ProposedSize p) {
    const Size intrinsic = imageSizeOf(item, props);
    // A non-resizable image always keeps its document's size.
    if (!props.resizable) return intrinsic;
    if (props.contentMode && intrinsic.width > 0 && intrinsic.height > 0) {
      std::optional<double> scale;
      auto consider = [&](std::optional<double> proposed, double length) {
        if (!proposed || !std::isfinite(*proposed)) return;
        const double s = *proposed / length;
        if (!scale) {
          scale = s;
        } else {
          // Example, a 20x10 image offered 100x100: the width scale is 5 and the height scale 10,
          // so fit takes 5 and gives 100x50, fill takes 10 and gives 200x100.
          scale = *props.contentMode == ContentMode::fit ? std::min(*scale, s) : std::max(*scale, s);
        }
      };
      consider(p.width, intrinsic.width);
      consider(p.height, intrinsic.height);
      if (!scale) return intrinsic;
      return {intrinsic.width * *scale, intrinsic.height * *scale};
    }
    // Resizable with no content mode, the image stretches to the proposal on each axis that has
    // one.
    return {p.width.value_or(intrinsic.width), p.height.value_or(intrinsic.height)};
  }

  Size scrollContentSize(LayoutItem& item, ProposedSize p) {
    const auto axis = item.node.data().propsAs<ScrollProps>()->axis;
    // Only the axis across the scrolling is proposed; along it the content is offered nothing and
    // answers with its ideal length.
    ProposedSize cp{axis == Axis::vertical ? p.width : std::nullopt, axis == Axis::horizontal ? p.height : std::nullopt};
    return child(item, cp);
  }

  struct StackLayout {
    Size size;
    std::vector<Size> sizes;              // per child
    // Placement offers each child the very proposal it was measured with, so what it chooses is
    // the same.
    std::vector<ProposedSize> proposals;  // what each child was offered
  };

  // Sizes of a stack's children for a proposal, and the stack's own size.
  StackLayout stack(LayoutItem& item, ProposedSize p, Axis axis) {
    const auto& children = flatOf(item);
    const auto* props = item.node.data().propsAs<StackProps>();
    const double spacing = props && props->spacing ? *props->spacing : kDefaultSpacing;
    const bool vertical = axis == Axis::vertical;
    auto mainOf = [&](Size s) { return vertical ? s.height : s.width; };
    auto crossOf = [&](Size s) { return vertical ? s.width : s.height; };
    auto propose = [&](std::optional<double> main) {
      return vertical ? ProposedSize(p.width, main) : ProposedSize(main, p.height);
    };
    const std::optional<double> main = vertical ? p.height : p.width;
    const std::size_t n = children.size();
    std::vector<Size> sizes(n);
    std::vector<ProposedSize> proposals(n, propose(main));
    const double totalSpacing = n > 1 ? spacing * static_cast<double>(n - 1) : 0;

    // With no usable length along the axis, each child is asked the same question and answers it
    // alone; nothing is shared out.
    if (!main || *main <= 0 || std::isinf(*main)) {
      // Ideal, smallest and largest sizes: each child answers the same question.
      for (std::size_t i = 0; i < n; ++i) sizes[i] = measure(*children[i], propose(main));
    } else {
      struct Entry {
        std::size_t index;
        double priority;
        bool spacer;
        double flexibility;
        double minimum;
      };
      std::vector<Entry> entries;
      entries.reserve(n);
      for (std::size_t i = 0; i < n; ++i) {
        const double mn = mainOf(measure(*children[i], propose(0.0)));
        // Each child's smallest and largest lengths along the axis, from proposals of 0 and
        // infinity; their difference is its flexibility.
        const double mx = mainOf(measure(*children[i], propose(infinity)));
        double priority = 0;
        if (const auto* lp = children[i]->node.data().first<LayoutPriorityMod>()) priority = lp->priority;
        entries.push_back({i, priority, children[i]->node.kind() == NodeKind::spacer, mx - mn, mn});
      }
      // Higher priority first; within a priority the least flexible first, and spacers last: they
      // keep their minimum until the views beside them have taken what they need.
      std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        if (a.priority != b.priority) return a.priority > b.priority;
        if (a.spacer != b.spacer) return !a.spacer;
        return a.flexibility < b.flexibility;
      });
      double remaining = *main - totalSpacing;
      std::size_t start = 0;
      while (start < entries.size()) {
        std::size_t end = start;
        while (end < entries.size() && entries[end].priority == entries[start].priority) ++end;
        double reserved = 0;
        // Children of lower priority keep their minimums in reserve, so a higher-priority group
        // cannot squeeze them below those.
        for (std::size_t j = end; j < entries.size(); ++j) reserved += entries[j].minimum;
        double spacerMinimum = 0;
        std::size_t views = 0;
        for (std::size_t j = start; j < end; ++j) {
          if (entries[j].spacer) {
            spacerMinimum += entries[j].minimum;
          } else {
            ++views;
          }
        }
        double space = remaining - reserved;
        std::size_t spacers = end - start - views;
        for (std::size_t j = start; j < end; ++j) {
          double offer = 0;
          if (!entries[j].spacer) {
            // Views share what is left equally, after setting aside the spacers' minimums, and the
            // share is worked out again after each takes its size. Example: 100 offered, spacing
            // 8, two views: 92 remain, the first is offered 46 and takes 30, the second is offered
            // the 62 left.
            offer = std::max(0.0, (space - spacerMinimum) / static_cast<double>(views--));
          } else {
            // Spacers come after the views of their priority and share what the views left, each
            // divided anew.
            offer = std::max(0.0, space / static_cast<double>(spacers--));
          }
          proposals[entries[j].index] = propose(offer);
          sizes[entries[j].index] = measure(*children[entries[j].index], propose(offer));
          space -= mainOf(sizes[entries[j].index]);
          remaining -= mainOf(sizes[entries[j].index]);
        }
        start = end;
      }
    }
    double sumMain = totalSpacing;
    double maxCross = 0;
    for (const auto& s : sizes) {
      sumMain += mainOf(s);
      maxCross = std::max(maxCross, crossOf(s));
    }
    if (n == 0) sumMain = 0;
    // Along the axis the children's lengths plus the spacing; across it the largest child.
    Size own = vertical ? Size{maxCross, sumMain} : Size{sumMain, maxCross};
    return {own, std::move(sizes), std::move(proposals)};
  }

  // An alert box: title, message and buttons stacked in a fixed width. Places when `rect` is set.
  Size alert(LayoutItem& item, ProposedSize, const Rect* rect) {
    // Each row is offered 238 points, the alert's width less its padding on both sides.
    const double inner = kAlertWidth - 2 * kAlertPadding;
    double y = kAlertPadding;
    for (auto* c : item.children) {
      const ProposedSize cp(inner, std::nullopt);
      const Size s = measure(*c, cp);
      if (rect) place(*c, {rect->x + (kAlertWidth - s.width) / 2, rect->y + y, s.width, s.height}, cp);
      y += s.height + kDefaultSpacing;
    }
    // Padding, each row and a gap after it, less the last gap, then padding: rows of 20 and 30
    // give 16 + 20 + 8 + 30 + 16 = 90.
    return {kAlertWidth, y - (item.children.empty() ? 0 : kDefaultSpacing) + kAlertPadding};
  }

  // ---- placement

  void placeAt(LayoutItem& item, std::size_t level, Rect rect, ProposedSize p) {
    // The rect of every level is recorded on the way down, so each modifier has the rect it was
    // placed with.
    item.levels[level] = rect;
    if (level == 0) {
      placeContent(item, rect, p);
      return;
    }
    const Modifier& m = item.node.data().modifiers[level - 1];
    for (auto& [index, deco] : item.decorations) {
      if (index != level - 1) continue;
      Alignment a = Alignment::center;
      if (const auto* b = std::get_if<BackgroundMod>(&m.value)) a = b->alignment;
      if (const auto* o = std::get_if<OverlayMod>(&m.value)) a = o->alignment;
      const ProposedSize dp(rect.size());
      // A decoration is offered the rect of the level its modifier makes and aligned inside it by
      // the modifier's alignment, centre when it has none.
      place(*deco, aligned(rect, measure(*deco, dp), a), dp);
    }
    if (const auto* x = std::get_if<PaddingMod>(&m.value)) {
      const auto& in = x->insets;
      const double h = in.leading + in.trailing;
      const double v = in.top + in.bottom;
      const ProposedSize inner{p.width ? std::optional<double>(nonNegative(*p.width - h)) : std::nullopt,
                               p.height ? std::optional<double>(nonNegative(*p.height - v)) : std::nullopt};
      placeAt(item, level - 1,
              {rect.x + in.leading, rect.y + in.top, nonNegative(rect.width - h), nonNegative(rect.height - v)}, inner);
    } else if (const auto* x = std::get_if<FrameMod>(&m.value)) {
      // The frame's proposal to its content is worked out again just as in measuring, so the
      // content lands at the size it chose then, aligned by the frame's alignment.
      const auto childP = frameSize(item, level, x->frame, p).second;
      placeAt(item, level - 1, aligned(rect, sizeAt(item, level - 1, childP), x->frame.alignment), childP);
    } else if (const auto* x = std::get_if<FixedSizeMod>(&m.value)) {
      const auto childP = fixedProposal(*x, p);
      placeAt(item, level - 1, aligned(rect, sizeAt(item, level - 1, childP), Alignment::center), childP);
    } else if (const auto* x = std::get_if<AspectRatioMod>(&m.value)) {
      if (item.node.kind() == NodeKind::image && !x->ratio) {
        placeAt(item, level - 1, rect, p);
      } else {
        const auto childP = ratioProposal(item, level, *x, p);
        placeAt(item, level - 1, aligned(rect, sizeAt(item, level - 1, childP), Alignment::center), childP);
      }
    } else if (const auto* x = std::get_if<OffsetMod>(&m.value)) {
      // An offset moves the inner rect but not the proposal, and the sizes the parent worked with
      // do not change.
      placeAt(item, level - 1, {rect.x + x->x, rect.y + x->y, rect.width, rect.height}, p);
    } else {
      // Modifiers that do not change geometry, such as looks and priority, pass the rect straight
      // through.
      placeAt(item, level - 1, rect, p);
    }
  }

  void placeContent(LayoutItem& item, Rect rect, ProposedSize p) {
    const NodeData& d = item.node.data();
    switch (d.kind) {
      case NodeKind::vstack:
      case NodeKind::hstack:
      case NodeKind::group: {
        // A group with one child is laid out like that child, centred, just as its size was.
        if (d.kind == NodeKind::group && item.children.size() == 1) {
          placeChildren(item, rect, p, Alignment::center);
          break;
        }
        const bool vertical = d.kind != NodeKind::hstack;
        const auto& children = flatOf(item);
        // Worked out again for the same proposal, so the children's sizes come from their caches.
        const auto layout = stack(item, p, vertical ? Axis::vertical : Axis::horizontal);
        const auto* props = d.propsAs<StackProps>();
        const double spacing = props && props->spacing ? *props->spacing : kDefaultSpacing;
        const HAlign h = props ? props->hAlignment : HAlign::center;
        const VAlign v = props ? props->vAlignment : VAlign::center;
        double cursor = vertical ? rect.y : rect.x;
        for (std::size_t i = 0; i < children.size(); ++i) {
          const Size s = layout.sizes[i];
          Rect r = vertical ? Rect{rect.x + alignOffset(rect.width, s.width, h), cursor, s.width, s.height}
                            : Rect{cursor, rect.y + alignOffset(rect.height, s.height, v), s.width, s.height};
          place(*children[i], r, layout.proposals[i]);
          // Children follow one another in order along the axis, each followed by the spacing;
          // across it they sit at the stack's alignment.
          cursor += (vertical ? s.height : s.width) + spacing;
        }
        break;
      }
      case NodeKind::zstack: {
        const auto* props = d.propsAs<StackProps>();
        const Alignment a = props ? props->zAlignment : Alignment::center;
        // Each layer is measured at the same proposal and aligned in the whole rect.
        for (auto* c : flatOf(item)) place(*c, aligned(rect, measure(*c, p), a), p);
        break;
      }
      case NodeKind::text: {
        const auto& t = *d.propsAs<TextProps>();
        // The full measurement is kept for drawing, for the same width the size was measured at.
        item.text = measureText(t.text, t.spans, item.look, p.width);
        break;
      }
      case NodeKind::scrollView: {
        const auto axis = d.propsAs<ScrollProps>()->axis;
        const ProposedSize cp{axis == Axis::vertical ? p.width : std::nullopt,
                              axis == Axis::horizontal ? p.height : std::nullopt};
        for (auto* ch : item.children) {
          const Size s = measure(*ch, cp);
          // Along the scroll axis the content starts at the top (leading) edge and may run past the end.
          const double x = axis == Axis::vertical ? rect.x + alignOffset(rect.width, s.width, HAlign::center) : rect.x;
          const double y = axis == Axis::horizontal ? rect.y + alignOffset(rect.height, s.height, VAlign::center) : rect.y;
          place(*ch, {x, y, s.width, s.height}, cp);
        }
        break;
      }
      case NodeKind::geometryReader:
        for (auto* c : item.children) {
          // A geometry reader offers its whole size, and its content sits at the top-left corner.
          const ProposedSize cp(rect.size());
          const Size s = measure(*c, cp);
          place(*c, {rect.x, rect.y, s.width, s.height}, cp);
        }
        break;
      case NodeKind::screen: {
        Rect content = rect;
        if (item.navigationBar) {
          const ProposedSize bp(rect.width, kNavigationBarHeight);
          place(*item.navigationBar, {rect.x, rect.y, rect.width, kNavigationBarHeight}, bp);
          content.y += kNavigationBarHeight;
          // The navigation bar takes the top 44 points, and the content the rest, never negative.
          content.height = nonNegative(content.height - kNavigationBarHeight);
        }
        placeChildren(item, content, ProposedSize(content.size()), Alignment::center);
        break;
      }
      case NodeKind::navigationStack:
        // Every child of a navigation stack is given the whole rect.
        for (auto* c : item.children) place(*c, rect, ProposedSize(rect.size()));
        break;
      case NodeKind::navigationBar: {
        double x = rect.x + kDefaultSpacing;
        const ProposedSize cp(std::nullopt, kNavigationBarHeight);
        for (auto* c : flatOf(item)) {
          const Size s = measure(*c, cp);
          place(*c, {x, rect.y + (rect.height - s.height) / 2, s.width, s.height}, cp);
          // Bar items run from the leading edge, 8 points apart, each centred vertically.
          x += s.width + kDefaultSpacing;
        }
        break;
      }
      case NodeKind::toggle:
        if (!item.children.empty()) {
          const Size s = measure(*item.children[0], p);
          // The label sits at the leading edge, centred vertically, at the size it chose for the
          // toggle's proposal.
          place(*item.children[0], {rect.x, rect.y + (rect.height - s.height) / 2, s.width, s.height}, p);
        }
        break;
      case NodeKind::alert: alert(item, p, &rect); break;
      // Every other kind, such as a view or button, centres its children in its rect at its own
      // proposal.
      default: placeChildren(item, rect, p, Alignment::center); break;
    }
  }

  void placeChildren(LayoutItem& item, Rect rect, ProposedSize p, Alignment a) {
    for (auto* c : item.children) place(*c, aligned(rect, measure(*c, p), a), p);
  }
};

// Old subtrees are only valid during the layout that pairs with them.
void clearPrevious(LayoutItem& item) {
  if (item.placementTaken) return;  // cleared while its placement was taken
  // Recursion stops only at a leaf with no link; inner items are walked even when unpaired, since
  // a child may have paired where its parent did not.
  if (!item.previous && item.children.empty() && item.decorations.empty() && !item.navigationBar) return;
  item.previous = nullptr;
  for (auto* c : item.children) clearPrevious(*c);
  for (auto& [index, deco] : item.decorations) clearPrevious(*deco);
  if (item.navigationBar) clearPrevious(*item.navigationBar);
}

}  // namespace

// Empties each input and result field, with look and foreground left as they are.
void LayoutItem::recycle() {
  node = Node();
  children.clear();
  decorations.clear();
  navigationBar = nullptr;
  environment = nullptr;
  owner = nullptr;
  fieldText.reset();
  fieldPlaceholder.clear();
  fieldFont.reset();
  fieldTextColor.reset();
  levels.clear();
  // `look` and `foreground` are worked out again by `prepare` (the look keeps its storage).
  text = TextMeasurement{};
  stackAxis = Axis::both;
  cache.clear();
  fingerprint = 0;
  identity = 0;
  placedWith.reset();
  previous = nullptr;
  placementTaken = false;
}

LayoutItem& LayoutTree::make(Node node, const Environment* environment) {
  LayoutItem& item = items_.next();
  item.node = std::move(node);
  // Only a raw pointer is kept; build holds the shared environment in environments_ so it outlives
  // the items.
  item.environment = environment;
  return item;
}

LayoutItem& LayoutTree::build(const Node& node, std::shared_ptr<const Environment> environment) {
  // A tree built with no environment gets a default one.
  if (!environment) environment = std::make_shared<Environment>();
  environments_.push_back(environment);
  return buildItem(node, environment);
}

LayoutItem& LayoutTree::buildItem(const Node& node, const std::shared_ptr<const Environment>& environment) {
  LayoutItem& item = make(node, environment.get());
  const NodeData& d = node.data();
  auto add = [&](const Node& child) {
    bool removed = false;
    // A child with any RemovedMod turned on is not built at all, so it takes no place and no
    // identity position.
    child.data().each<RemovedMod>([&](const RemovedMod& r) { removed = removed || r.on; });
    if (!removed) item.children.push_back(&buildItem(child, environment));
  };
  switch (d.kind) {
    case NodeKind::view:
      if (const auto* v = d.propsAs<ViewProps>(); v && v->view) {
        // A view is given the environment before its body is rendered.
        ViewAccess::setEnvironment(*v->view, environment);
        add(ViewAccess::renderBody(*v->view));
      }
      break;
    case NodeKind::environmentReader: add(d.propsAs<ReaderProps>()->environment(*environment)); break;
    // A geometry reader's content is built against the environment's screen size, before any
    // layout.
    case NodeKind::geometryReader: add(d.propsAs<ReaderProps>()->geometry(GeometryProxy{environment->screenSize})); break;
    case NodeKind::scrollReader: add(d.propsAs<ReaderProps>()->scroll(ScrollProxy())); break;
    case NodeKind::button: add(d.propsAs<ButtonProps>()->label); break;
    case NodeKind::toggle: add(d.propsAs<ToggleProps>()->label); break;
    default:
      for (const auto& c : d.children) add(c);
      break;
  }
  for (std::size_t k = 0; k < d.modifiers.size(); ++k) {
    const auto& m = d.modifiers[k].value;
    const std::optional<Node>* content = nullptr;
    if (const auto* b = std::get_if<BackgroundMod>(&m)) content = &b->content;
    if (const auto* o = std::get_if<OverlayMod>(&m)) content = &o->content;
    // Each decoration remembers the index of its modifier, which placement and pairing use to find
    // it.
    if (content && *content) item.decorations.emplace_back(k, &buildItem(**content, environment));
  }
  return item;
}

void LayoutTree::prepare(LayoutItem& root) {
  root.identity = identityOf(root, 0);
  // The seed changes with the text measurement generation, and with it every fingerprint, so no
  // size measured before a change is reused.
  prepareItem(root, TextLook{}, std::nullopt, Axis::both, mix(0, detail::textMeasurementGeneration()));
}

void LayoutTree::layout(LayoutItem& root, Rect bounds, Alignment alignment, std::optional<ProposedSize> proposed,
                        LayoutItem* previous) {
  prepare(root);
  // Pairing is tried only when the previous root is another item with the same identity.
  if (previous && previous != &root && previous->identity == root.identity) pair(root, *previous);
  Pass pass;
  // Without a proposal the root is offered the size of the bounds.
  const ProposedSize proposal = proposed.value_or(ProposedSize(bounds.size()));
  const Size s = pass.measure(root, proposal);
  pass.place(root, aligned(bounds, s, alignment), proposal);
  pass.fillUnplaced(root, bounds);
  // Links to the old tree are cleared last, since the old items may be released once this layout
  // is done.
  clearPrevious(root);
}

void LayoutTree::releaseInputs() {
  // Drops the inputs each item keeps, nodes, environments, owners and field data, but not its
  // computed rects, text or sizes.
  items_.forEach([](LayoutItem& item) {
    item.node = Node();
    item.environment = nullptr;
    item.owner = nullptr;
    item.fieldText.reset();
    item.fieldFont.reset();
    item.fieldTextColor.reset();
  });
  environments_.clear();
}

Size LayoutTree::measure(LayoutItem& item, ProposedSize proposal) {
  // A fresh Pass, but the sizes cached on the items are still read and added to.
  Pass pass;
  return pass.measure(item, proposal);
}

namespace detail {
std::size_t layoutSizesComputed() { return sizesComputed.load(std::memory_order_relaxed); }
std::size_t layoutPlacementsReused() { return placementsReused.load(std::memory_order_relaxed); }
}  // namespace detail

Size measure(const Node& node, ProposedSize proposal) {
  // A throwaway tree: built, prepared and measured, never placed.
  LayoutTree tree;
  LayoutItem& root = tree.build(node);
  tree.prepare(root);
  return tree.measure(root, proposal);
}

}  // namespace tivaro::platform
