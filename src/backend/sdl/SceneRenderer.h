// Paints the shared front-end draw list (the scene, then the ad overlays)
// onto an SDL renderer: sprites as SVG textures (or solid rectangles), texts
// through their mesh quads (so mesh effects such as gradients show), nested
// clips. Sizes come from the renderer's output size, so HiDPI and large
// windows stay crisp; the logical 640 x 960 screen is letterboxed into it.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <string>
#include <vector>

#include "backend/FrontEnd.h"
#include "backend/LogicalRect.h"
#include "backend/sdl/SpriteCache.h"
#include "backend/sdl/TextRenderer.h"
#include "backend/sdl/Viewport.h"
#include "platform/Math.h"

class SceneRenderer {
public:
    SceneRenderer(SDL_Renderer* renderer, std::string assetDir);

    // Clears to black and paints the list for an output of outW x outH
    // pixels (does not present).
    void Render(const DrawList& list, int outW, int outH);
    // A hash of everything Render would paint from the list at that output
    // size: the same value means the same picture, so a frame that would
    // repeat the last one need not be drawn.
    static uint64_t Fingerprint(const DrawList& list, int outW, int outH);

    const Viewport& viewport() const { return viewport_; }
    SpriteCache& sprites() { return sprites_; }
    TextRenderer& texts() { return texts_; }

    struct Stats {
        int images = 0, texts = 0, rects = 0, clipped = 0;
    };
    const Stats& LastFrameStats() const { return stats_; }

private:
    // One command; false when it opened a clip that shows nothing, so that
    // everything up to its PopClip is skipped.
    bool Paint(const DrawCommand& cmd);
    void PushClip(const LogicalRect& r);
    void PopClip();
    void FillRect(const LogicalRect& r, Color c);
    void DrawSprite(const Sprite* sprite, const LogicalRect& r, Color tint);
    void DrawLabel(const DrawCommand& cmd);
    void DrawText(const DrawCommand& cmd);
    SDL_FRect ToPixels(const LogicalRect& r) const;

    SDL_Renderer* renderer_;
    Viewport viewport_;
    SpriteCache sprites_;
    TextRenderer texts_;
    Stats stats_;
    std::vector<SDL_Rect> clips_;  // the clip in force after each PushClip
};
