// The simulated ad SDKs' pictures for every front end: the banner strip at
// the bottom of the screen and the full-screen ad card (network name, kind,
// countdown, close and skip buttons), laid out in logical units and drawn
// over the game through a painter, and the routing of pointer presses to
// them before the game sees them.
#pragma once

#include <string>

#include "backend/LogicalRect.h"
#include "platform/Math.h"
#include "platform/UI.h"
#include "platform/adsdk/AdSdkHost.h"

// What the overlay needs from a front end: filled rectangles and single,
// centred lines of text, in logical units.
class OverlayPainter {
public:
    virtual ~OverlayPainter() = default;
    virtual void FillRect(const LogicalRect& r, Color c) = 0;
    virtual void DrawLabel(const std::string& text, Vector2 centre, int fontSize, Color c, bool bold) = 0;
};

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

// The banner and the full-screen ad as they stand now.
void Paint(OverlayPainter& painter);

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
