// Ad overlay layout, painting and pointer routing.
#include "backend/AdOverlayView.h"

#include <cmath>
#include <string>

#include "backend/AdOverlayWords.h"
#include "platform/UI.h"
#include "platform/adsdk/AdSdkA.h"

namespace {

// Draws the simulated ads and decides who receives a pointer press. Paint and PointerRouter both
// take fresh snapshots from AdSdkHost and share the same rectangle functions, so what is drawn and
// what can be pressed stay in step. The router fixes a target on Down, and Up acts only on that
// target, passing presses on to AdSdkHost or to the game's UIInput. Coordinates are logical units
// with y growing upward, so y1 is a rectangle's top edge.
constexpr Color kBackdrop{0.02f, 0.02f, 0.04f, 0.94f};
constexpr Color kWhite{1, 1, 1, 1};
constexpr Color kDim{0.75f, 0.78f, 0.85f, 1};

Color CardColor(AdNetwork n) {
    return n == AdNetwork::A ? Color{0.11f, 0.23f, 0.43f, 1} : Color{0.29f, 0.14f, 0.40f, 1};
}

// Paints the whole rectangle in the edge colour, then the fill inset by width on top, which leaves
// a border of that width inside rect.
void Frame(OverlayPainter& r, const LogicalRect& rect, Color fill, Color edge, float width) {
    r.FillRect(rect, edge);
    r.FillRect({rect.x0 + width, rect.y0 + width, rect.x1 - width, rect.y1 - width}, fill);
}

std::string Countdown(double secondsLeft) {
    // Rounds up, so 2.1 seconds reads 3 and the display reaches 0 only at the end. The tiny
    // subtraction keeps 3.0000001, a rounding error above 3, from reading 4.
    const int s = static_cast<int>(std::ceil(secondsLeft - 1e-6));
    return std::to_string(s < 0 ? 0 : s);
}

}  // namespace

namespace AdOverlayView {

float BannerHeight() {
    using AdSdkA::AdSize;
    return static_cast<float>(
        AdSize::GetCurrentOrientationAnchoredAdaptiveBannerAdSizeWithWidth(AdSize::FullWidth).height);
}

LogicalRect CardRect() {
    return LogicalRect::Centred({320, 500}, {520, 640});
}
LogicalRect CloseRect() {
    const LogicalRect card = CardRect();
    // The card's top right corner is (580, 820), so the button is centred at (536, 776) and lies
    // wholly inside the card.
    return LogicalRect::Centred({card.x1 - 44, card.y1 - 44}, {64, 64});
}
LogicalRect SkipRect() {
    const LogicalRect card = CardRect();
    return LogicalRect::Centred({320, card.y0 + 70}, {260, 76});
}

Hit HitTest(const AdOverlay& overlay, Vector2 p) {
    if (!overlay.showing) return Hit::None;
    // The buttons lie inside the card, so they are tested before it. A button that is not offered
    // yet counts as part of the ad.
    if (overlay.canClose && CloseRect().Contains(p)) return Hit::Close;
    if (overlay.canSkip && SkipRect().Contains(p)) return Hit::Skip;
    if (CardRect().Contains(p)) return Hit::Ad;
    return Hit::None;
}

bool InBanner(const AdBanner& banner, Vector2 p) {
    return banner.shown && p.x >= 0 && p.x <= kLogicalWidth && p.y >= 0 && p.y <= BannerHeight();
}

void Paint(OverlayPainter& r) {
    const AdBanner banner = AdSdkHost::BannerShown();
    if (banner.shown) {
        const float h = BannerHeight();
        const LogicalRect strip{0, 0, kLogicalWidth, h};
        Frame(r, strip, {0.12f, 0.12f, 0.14f, 1}, {0.85f, 0.66f, 0.18f, 1}, 3);
        r.FillRect({14, h / 2 - 16, 74, h / 2 + 16}, {0.85f, 0.66f, 0.18f, 1});
        r.DrawLabel(AdOverlayWords::AdBadge(), {44, h / 2}, 22, {0.1f, 0.1f, 0.1f, 1}, true);
        r.DrawLabel(AdOverlayWords::TestBanner(banner.networkName), {350, h / 2 + 14}, 26, kWhite, true);
        r.DrawLabel(banner.unitId, {350, h / 2 - 22}, 18, kDim, false);
    }

    const AdOverlay o = AdSdkHost::Overlay();
    if (!o.showing) return;
    // Drawn after the banner, so the full-screen ad covers it too.
    r.FillRect({0, 0, kLogicalWidth, kLogicalHeight}, kBackdrop);
    const LogicalRect card = CardRect();
    Frame(r, card, CardColor(o.network), {0.95f, 0.95f, 1, 1}, 4);
    r.DrawLabel(AdOverlayWords::Network(o.networkName), {320, card.y1 - 60}, 40, kWhite, true);
    r.DrawLabel(AdOverlayWords::Kind(o.network, o.kind), {320, card.y1 - 120}, 30, kWhite, false);
    r.DrawLabel(o.unitId, {320, card.y1 - 165}, 18, kDim, false);

    // The "advert" itself: a big countdown disc.
    const LogicalRect disc = LogicalRect::Centred({320, 500}, {220, 220});
    Frame(r, disc, {0.05f, 0.05f, 0.08f, 0.6f}, {1, 0.8f, 0.25f, 1}, 6);
    // The banner's landing page has no countdown, so this case comes before the test of the
    // remaining time.
    if (o.kind == "Banner") {
        r.DrawLabel(AdOverlayWords::AdvertiserPage(), {320, 500}, 28, kWhite, true);
    } else if (o.secondsLeft > 0) {
        r.DrawLabel(Countdown(o.secondsLeft), {320, 510}, 96, kWhite, true);
        r.DrawLabel(AdOverlayWords::SecondsLeft(), {320, 420}, 22, kDim, false);
    } else {
        r.DrawLabel(o.rewardEarned ? AdOverlayWords::RewardEarned() : AdOverlayWords::AdFinished(), {320, 500}, 30,
                    kWhite, true);
    }
    // A reward can be earned while the countdown still runs. At zero the disc itself carries this
    // text, so the extra line goes away.
    if (o.rewardEarned && o.secondsLeft > 0)
        r.DrawLabel(AdOverlayWords::RewardEarned(), {320, 350}, 26, {1, 0.85f, 0.3f, 1}, true);

    if (o.canClose) {
        const LogicalRect close = CloseRect();
        Frame(r, close, {0.15f, 0.15f, 0.2f, 1}, kWhite, 3);
        r.DrawLabel("X", {(close.x0 + close.x1) / 2, (close.y0 + close.y1) / 2}, 34, kWhite, true);
    }
    if (o.canSkip) {
        const LogicalRect skip = SkipRect();
        Frame(r, skip, {0.95f, 0.95f, 1, 1}, {1, 0.8f, 0.25f, 1}, 4);
        r.DrawLabel(AdOverlayWords::SkipAd(), {320, (skip.y0 + skip.y1) / 2}, 30, {0.1f, 0.1f, 0.2f, 1}, true);
    } else {
        r.DrawLabel(AdOverlayWords::TapToClose(), {320, card.y0 + 70}, 22, kDim, false);
    }
}

}  // namespace AdOverlayView

void PointerRouter::Down(Vector2 p) {
    // A second Down without an Up first withdraws the earlier press, so the game is not left with
    // a button held.
    Cancel();
    const AdOverlay overlay = AdSdkHost::Overlay();
    if (overlay.showing) {
        // Any press belongs to the ad while it shows, even one beside the card, so nothing reaches
        // the game underneath.
        target_ = Target::Overlay;
        overlayHit_ = AdOverlayView::HitTest(overlay, p);
    } else if (AdOverlayView::InBanner(AdSdkHost::BannerShown(), p)) {
        target_ = Target::Banner;
    } else {
        target_ = Target::Game;
        UIInput::PointerDown(p);
    }
}

void PointerRouter::Up(Vector2 p) {
    const Target target = target_;
    // Cleared before acting, so a second Up without a new Down does nothing.
    target_ = Target::None;
    switch (target) {
        case Target::Game:
            // An ad that opened while the pointer was down covers the button now.
            if (AdSdkHost::FullScreenShowing()) {
                UIInput::PointerCancel();
            } else {
                UIInput::PointerUp(p);
            }
            break;
        case Target::Overlay: {
            const AdOverlay overlay = AdSdkHost::Overlay();
            const AdOverlayView::Hit hit = AdOverlayView::HitTest(overlay, p);
            // The hit is worked out again from the current state. If the skip button appears under
            // a held pointer, the press was Ad and the release is Skip, so neither action runs.
            // None on both ends matches but triggers nothing.
            if (hit != overlayHit_) break;
            if (hit == AdOverlayView::Hit::Close) AdSdkHost::PressClose();
            if (hit == AdOverlayView::Hit::Skip) AdSdkHost::PressSkip();
            if (hit == AdOverlayView::Hit::Ad) AdSdkHost::PressAd();
            break;
        }
        case Target::Banner:
            // A tap on the strip opens the banner's landing page.
            if (AdOverlayView::InBanner(AdSdkHost::BannerShown(), p)) AdSdkHost::PressBanner();
            break;
        case Target::None:
            break;
    }
}

void PointerRouter::Cancel() {
    // Only the game was told about the press; the overlay and banner are told on release, so they
    // have nothing to undo.
    if (target_ == Target::Game) UIInput::PointerCancel();
    target_ = Target::None;
}
