// The simulated ad SDKs' pictures: the banner strip at the bottom of the
// screen and the full-screen ad card (network name, kind, countdown, close
// and skip buttons), laid out in logical units, drawn over the game, and the
// routing of pointer presses to them before the game sees them.
#pragma once

#include "platform/Math.h"
#include "platform/adsdk/AdSdkHost.h"

class SceneRenderer;
struct LogicalRect;

namespace AdOverlayView {

// The banner strip: full width at the bottom, as tall as network A's
// anchored adaptive banner for the whole screen width.
float BannerHeight();

enum class Hit { None, Close, Skip, Ad };

// What a press at p lands on while the full-screen ad shows (anything but
// the buttons is the ad itself).
Hit HitTest(const AdOverlay& overlay, Vector2 p);
bool InBanner(const AdBanner& banner, Vector2 p);

LogicalRect CardRect();
LogicalRect CloseRect();
LogicalRect SkipRect();

void Draw(SceneRenderer& renderer);

}  // namespace AdOverlayView

// Pointer presses in logical units: to the full-screen ad while it shows, to
// the banner strip (a tap opens its landing page; the game beneath never
// gets it, as with a banner view), else to the game's UIInput. A click is a
// press and a release on the same target.
class PointerRouter {
public:
    void Down(Vector2 p);
    void Up(Vector2 p);
    void Cancel();

private:
    enum class Target { None, Game, Overlay, Banner };
    Target target_ = Target::None;
    AdOverlayView::Hit overlayHit_ = AdOverlayView::Hit::None;
};
