// The keyboard focus ring of the shared draw list, painted by the SDL renderer.
#include "backend/FrontEnd.h"
#include "backend/sdl/SceneRenderer.h"

void SceneRenderer::DrawFocusRing() {
    DrawList ring;
    FrontEnd::AddFocusRing(ring);
    for (const DrawCommand& c : ring.commands) {
        if (c.kind != DrawCommand::Kind::Ring) continue;
        for (const LogicalRect& side : FrontEnd::RingSides(c)) FillRect(side, c.color);
    }
}
