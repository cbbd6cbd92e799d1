// Paints the ad overlays with the scene renderer's rectangles and labels.
#include "backend/sdl/AdOverlayView.h"

#include "backend/sdl/SceneRenderer.h"

namespace {

class SdlPainter : public OverlayPainter {
public:
    explicit SdlPainter(SceneRenderer& r) : r_(r) {}
    void FillRect(const LogicalRect& r, Color c) override { r_.FillRect(r, c); }
    void DrawLabel(const std::string& text, Vector2 centre, int fontSize, Color c, bool bold) override {
        r_.DrawLabel(text, centre, fontSize, c, bold);
    }

private:
    SceneRenderer& r_;
};

}  // namespace

void AdOverlayView::Draw(SceneRenderer& renderer) {
    SdlPainter painter(renderer);
    Paint(painter);
}
