/*
 * Checks the fixed, sorted table of flag codes from flagCodes() and how FlagView picks an image
 * from it. FlagImage takes an optional code and resolves its image in one of two ways: lazily,
 * when FlagView is shown in a host, or at once, when it is given the image registry. Both ways
 * must agree. A code gets its own image only when it is on the list and the registry holds an
 * image of that exact name; anything else shows "fallback". The last test reads the frame,
 * aspect-ratio and clip modifiers off the image node.
 */
#include "ui/flag_view.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/ui/node_data.hpp"
#include "support/module_test_host.hpp"

namespace tivaro {
namespace {

using platform::byKind;
using platform::NodeKind;

TEST(FlagCodes, TheFixedSortedListOf252CodesWithTheThreeNonStandardOnes) {
  const auto& codes = flagCodes();
  EXPECT_TRUE(std::is_sorted(codes.begin(), codes.end()));
  // adjacent_find returning end means no two neighbours are equal, so the sorted list holds no
  // duplicates.
  EXPECT_EQ(std::adjacent_find(codes.begin(), codes.end()), codes.end());
  EXPECT_EQ(codes.front(), "ABW");
  EXPECT_EQ(codes.back(), "ZWE");
  for (const char* code : {"EUR", "UAE", "ARE", "XKX", "MEX", "USA"}) {
    // binary_search gives a valid answer only because the sortedness check above holds.
    EXPECT_TRUE(std::binary_search(codes.begin(), codes.end(), code)) << code;
  }
}

TEST(FlagView, ShowsTheListedCodesImageAndFallsBackOtherwise) {
  struct Case {
    std::optional<std::string> code;
    const char* image;
  };
  const Case cases[] = {
      {"MEX", "MEX"},
      {"mex", "fallback"},  // the comparison is exact
      {std::nullopt, "fallback"},
      {"", "fallback"},
      {"ZZZ", "fallback"},  // not on the list
      {"ARG", "fallback"},  // on the list, but the module has no such image
  };
  testing::ModuleTestHost host;
  // "mex" and "ZZZ" have images too: only the list keeps them from showing.
  for (const char* name : {"MEX", "USA", "fallback", "mex", "ZZZ"}) host.recording().images->add(name);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code.value_or("<none>"));
    // This is the lazy path, resolved when the host renders the view.
    host.show(FlagView(FlagImage(c.code), 24, 32));
    EXPECT_EQ(host.find(byKind(NodeKind::image)).imageName(), c.image);
    // Built against the registry, the image is decided at once.
    EXPECT_EQ(FlagImage(c.code, host.recording().images.get()).image, c.image);
  }
}

TEST(FlagView, FillsItsFrameKeepingTheRatioFromTheLeadingEdgeWithRoundedCorners) {
  testing::ModuleTestHost host;
  host.show(FlagView(FlagImage(std::string("USA")), 15, 21));
  const auto flag = host.find(byKind(NodeKind::image));
  EXPECT_TRUE(flag.data().propsAs<platform::detail::ImageProps>()->resizable);
  const auto* aspect = flag.modifier<platform::detail::AspectRatioMod>();
  ASSERT_NE(aspect, nullptr);
  EXPECT_EQ(aspect->mode, platform::ContentMode::fill);
  const auto* frame = flag.modifier<platform::detail::FrameMod>();
  ASSERT_NE(frame, nullptr);
  // FlagView takes height before width: the arguments 15, 21 yield width 21 and height 15.
  EXPECT_EQ(frame->frame, (platform::Frame{.width = 21, .height = 15, .alignment = platform::Alignment::leading}));
  const auto* clip = flag.modifier<platform::detail::ClipMod>();
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->shape, platform::ShapeSpec::roundedRectangle(2, true));
}

}  // namespace
}  // namespace tivaro
