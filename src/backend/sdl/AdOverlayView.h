// The ad overlays on the SDL renderer: the shared layout, painted through
// the scene renderer.
#pragma once

#include "backend/AdOverlayView.h"

class SceneRenderer;

namespace AdOverlayView {
void Draw(SceneRenderer& renderer);
}  // namespace AdOverlayView
