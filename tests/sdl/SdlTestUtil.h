// Small helpers for the SDL front end tests: pixels as RGB values, owned SDL
// surfaces, the bounding box of lit pixels, an interstitial on screen, and
// running a program without a shell.
#pragma once

#include <SDL.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "backend/sdl/Offscreen.h"
#include "platform/adsdk/AdSdkA.h"
#include "platform/adsdk/AdSdkHost.h"
#include "support/RunProgram.h"

struct Rgba {
    int r = 0, g = 0, b = 0, a = 255;
    Rgba() = default;
    Rgba(int r, int g, int b, int a = 255) : r(r), g(g), b(b), a(a) {}
    static Rgba Of(uint32_t argb) {
        return {static_cast<int>((argb >> 16) & 0xff), static_cast<int>((argb >> 8) & 0xff),
                static_cast<int>(argb & 0xff), static_cast<int>(argb >> 24)};
    }
    // Colour only: the alpha of a rendered picture is not what a player sees.
    friend bool operator==(const Rgba& x, const Rgba& y) { return x.r == y.r && x.g == y.g && x.b == y.b; }
    int Distance(const Rgba& o) const { return std::max({std::abs(r - o.r), std::abs(g - o.g), std::abs(b - o.b)}); }
    friend std::ostream& operator<<(std::ostream& out, const Rgba& p) {
        return out << "rgb(" << p.r << ", " << p.g << ", " << p.b << ")";
    }
};

struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

inline uint32_t SurfacePixel(const SDL_Surface* s, int x, int y) {
    const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch);
    return row[x];
}

struct LitBox {
    int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;
    int count = 0;
};

// Pixels in [x0, x1) x [y0, y1) with a channel above threshold.
inline LitBox LitPixels(const OffscreenRenderer& target, int x0, int y0, int x1, int y1, int threshold) {
    LitBox box;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            const Rgba p = Rgba::Of(target.PixelAt(x, y));
            if (std::max({p.r, p.g, p.b}) <= threshold) continue;
            ++box.count;
            box.x0 = std::min(box.x0, x);
            box.x1 = std::max(box.x1, x);
            box.y0 = std::min(box.y0, y);
            box.y1 = std::max(box.y1, y);
        }
    }
    return box;
}

// Loads and shows a network A interstitial that counts down `show` seconds
// and offers a skip after `skip` (none: never); returns once it is on screen
// (null, with a test failure, when it is not).
inline std::shared_ptr<AdSdkA::InterstitialAd> OpenInterstitial(double show, std::optional<double> skip) {
    AdNetworkSim sim = AdSdkHost::Config(AdNetwork::A);
    sim.defaults.latency = 0.1;
    sim.defaults.show = show;
    sim.defaults.skip = skip;
    sim.defaults.end = AdShowEnd::Player;
    AdSdkHost::SetConfig(AdNetwork::A, sim);
    std::shared_ptr<AdSdkA::InterstitialAd> ad;
    AdSdkA::InterstitialAd::Load(
        "test-unit", AdSdkA::AdRequest{},
        [&](std::shared_ptr<AdSdkA::InterstitialAd> loaded, const AdSdkA::LoadAdError*) { ad = std::move(loaded); });
    AdSdkHost::Advance(0.5);
    if (!ad) {
        ADD_FAILURE() << "the interstitial did not load";
        return nullptr;
    }
    ad->Show();
    AdSdkHost::Advance(0.05);
    if (!AdSdkHost::FullScreenShowing()) {
        ADD_FAILURE() << "the interstitial did not open";
        return nullptr;
    }
    return ad;
}
