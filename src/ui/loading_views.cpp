/*
 * The spinner view holds a single rotating flag in view state. It sets the flag to true inside an
 * animation when it appears, and its rotation reads 360 degrees from then on. LoadingStateView
 * centres an embedded spinner in a full-area, see-through veil.
 */
#include "ui/loading_views.hpp"

#include "ui/color_role.hpp"
#include "ui/image_assets.hpp"

namespace tivaro {

using namespace platform;

Node LoadingSpinnerView::body() {
  return VStack({.alignment = HAlign::center},
                {
                    images::spinner.image()
                        .renderingMode(ImageRendering::asTemplate)
                        .resizable()
                        .frame({.width = 24, .height = 24, .alignment = Alignment::center})
                        .foreground(ColorRole::primary)
                        .animation(spinnerRotation.animation),
                })
      .frame({.maxWidth = infinity})
      .onAppear([rotating = isRotating_.binding()] {
        withAnimation(Animation::standard(), [&] { rotating.set(true); });
      });
}

Node LoadingStateView() {
  // The two Spacers push the spinner to the vertical centre of the full-area frame.
  return VStack({.alignment = HAlign::center}, {Spacer(), Embed<LoadingSpinnerView>(), Spacer()})
      .frame({.minWidth = 0,
              .maxWidth = infinity,
              .minHeight = 0,
              .maxHeight = infinity,
              .alignment = Alignment::center})
      .background(ViewColor(ColorRole::background).opacity(0.3), {.ignoresSafeAreaEdges = Edge::all})
      .ignoresSafeArea(Edge::all)
      .allowsHitTesting(false);
}

}  // namespace tivaro
