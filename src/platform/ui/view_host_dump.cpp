// The text dump of what is shown: an indented line per element with its kind and what a test
// failure message needs (texts, fields, look, layout and state modifiers), layer by layer from the
// root up, presentations under a "== sheet ==" style header. `ViewHost::dump()` and
// `NodeHandle::dump()` print it, and the driver (view_host_driver.cpp) puts it in the error of a
// query that finds nothing.
#include <cxxabi.h>

#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <typeinfo>
#include <variant>

#include "platform/ui/view_host_internal.hpp"

namespace tivaro::platform {

namespace {

// Demangles with __cxa_demangle, which allocates the returned buffer because no buffer is passed
// in. If demangling fails, the raw mangled name is used. std::free does nothing on a null pointer,
// so the failure path needs no check.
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
  // The search for "::" starts at the first '<', so namespaces inside template arguments stay. For
  // example, "a::b::Foo<c::Bar>" cuts at the "::" before Foo and gives "Foo<c::Bar>". A name with
  // no "::" is returned whole.
  const auto cut = name.rfind("::", lt == std::string::npos ? std::string::npos : lt);
  return cut == std::string::npos ? name : name.substr(cut + 2);
}

std::string num(double v) {
  char buf[32];
  // %g keeps six significant digits and drops trailing zeros: 12.0 prints "12", 0.25 prints "0.25"
  // and 1234567 prints "1.23457e+06".
  std::snprintf(buf, sizeof buf, "%g", v);
  return buf;
}

// Only newlines and double quotes are escaped, so a dumped text stays on one line. Backslashes
// pass through unchanged, which means a literal backslash-n in the text looks the same as a
// newline.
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

// What a line of the dump says about an element besides its kind.
std::string attributes(const Element& e) {
  const NodeData& d = e.node.data();
  std::string out;
  // Empty pieces are skipped, and every other piece gets a leading space. The result is therefore
  // either empty or starts with a space, ready to follow the kind name in dumpElement.
  auto add = [&](const std::string& s) {
    if (!s.empty()) out += " " + s;
  };
  std::visit(Overloaded{
                 [&](const StackProps& p) {
                   // Centre alignment is left out as the default, so only a stack with a different
                   // alignment gets a word.
                   if (d.kind == NodeKind::vstack && p.hAlignment != HAlign::center) {
                     add(p.hAlignment == HAlign::leading ? "leading" : "trailing");
                   }
                   if (d.kind == NodeKind::hstack && p.vAlignment != VAlign::center) {
                     // Any vertical alignment other than centre, top or bottom prints as
                     // "baseline".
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
                   // The name is picked by ShapeKind's integer value, so this array has to follow
                   // the enum's order.
                   static const char* shapes[] = {"rectangle", "roundedRectangle", "capsule", "circle", "ellipse"};
                   // Colour views leave out the shape name, but their fill still prints.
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
                   // An in-range selection prints the option's quoted text. Anything else prints
                   // the raw number, so a picker with no selection of -1 shows "selection=-1".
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
                   // typeid on the dereferenced view names the object's dynamic type when View has
                   // virtual members, without its namespaces.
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
    // A secure field shows one '*' per character, so a failure message shows the length but not
    // the text.
    add("text=" + quoted(f.secure ? std::string(characterCount(f.text()), '*') : f.text()));
    if (!f.placeholder.empty()) add("placeholder=" + quoted(f.placeholder));
    if (f.isFirstResponder()) add("focused");
    if (!f.enabled) add("[field disabled]");
  }
  if (e.screen) {
    add("depth=" + std::to_string(e.screen->depth));
    if (e.screen->step) add("step=" + e.screen->step->describe(e.screen->step->value.get()));
    // A screen that is not on screen is marked "(covered)", and dumpElement does not descend into
    // it.
    if (!e.onscreen) add("(covered)");
  }
  if (e.role == Role::background) add("(background)");
  if (e.role == Role::overlay) add("(overlay)");
  // Only the last accessibility id modifier is shown.
  if (const auto* a = d.last<AccessibilityIdMod>()) add("#" + a->id);
  // Modifiers print in the node's own order, and each repeat prints again, so two paddings give
  // two padding= entries.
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
                     // Equal insets collapse to one number. Otherwise the order is top, leading,
                     // bottom, trailing: top 4 with the others at 8 prints "padding=4,8,8,8".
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
                       // Only set values appear, joined by commas. Infinities of either sign print
                       // "inf": a height of 44 with an unbounded max width gives
                       // "frame(h=44,maxW=inf)", and a frame with nothing set gives "frame()".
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
                     // Only rounded-rectangle clips add an entry. Clips to other shapes print
                     // nothing.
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
  // Indentation is two spaces per depth level, so the children of a root start at two spaces.
  out += std::string(static_cast<std::size_t>(depth) * 2, ' ') + kindName(e.kind) + attributes(e) + "\n";
  // A covered screen gets its own line but not its subtree, which keeps screens pushed underneath
  // from flooding the dump.
  if (!e.onscreen && e.screen) return;  // a covered screen: one line is enough
  for (const auto* c : e.children) dumpElement(*c, depth + 1, out);
}

}  // namespace

std::string ViewHost::Impl::dump(const Element* scope) {
  // The host renders first, so the dump shows the current state rather than a stale frame.
  render();
  std::string out;
  // A scoped dump prints only that element's subtree at depth 0, with no layer headers.
  if (scope) {
    dumpElement(*scope, 0, out);
    return out;
  }
  // Layers go in stored order. Every layer that is not the root gets a "== kind detents ==" header
  // before its roots.
  for (std::size_t i = 0; i < frame->layers.size(); ++i) {
    const auto& layer = frame->layers[i];
    if (!layer.isRoot) {
      // The name is picked by PresentationKind's integer value, so the order here has to match
      // that enum.
      static const char* kinds[] = {"sheet", "fullScreenCover", "alert"};
      std::string header = std::string("== ") + kinds[static_cast<int>(layer.info.kind)];
      for (const auto& dt : layer.info.detents) {
        // The trailing spaces let the number follow directly: medium plus a 0.3 fraction prints
        // "== sheet medium fraction 0.3 ==".
        static const char* detentKinds[] = {"medium", "large", "fraction ", "height "};
        header += std::string(" ") + detentKinds[static_cast<int>(dt.kind)] +
                  (dt.kind == Detent::Kind::fraction || dt.kind == Detent::Kind::height ? num(dt.value) : "");
      }
      out += header + " ==\n";
    }
    for (const auto* r : layer.roots) {
      if (!r) continue;
      // A root that is not on screen gets one line naming its kind, and its tree is skipped.
      if (!r->onscreen) {
        out += kindName(r->kind) + std::string(" (under a pushed host screen)\n");
        continue;
      }
      dumpElement(*r, 0, out);
    }
  }
  return out;
}

// Passing a null scope dumps every layer of the host.
std::string ViewHost::dump() { return impl_->dump(nullptr); }

}  // namespace tivaro::platform
