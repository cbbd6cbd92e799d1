// Draws the scene tree, then the ad overlays, onto an SDL renderer: images as
// SVG sprites (or solid rectangles), texts through their meshes (so mesh
// effects such as gradients show), RectMask clipping. Sizes come from the
// renderer's output size, so HiDPI and large windows stay crisp; the logical
// 640 x 960 screen is letterboxed into it.
#pragma once

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "backend/LogicalRect.h"
#include "backend/sdl/SpriteCache.h"
#include "backend/sdl/TextRenderer.h"
#include "backend/sdl/Viewport.h"
#include "platform/Math.h"

class GameObject;
class Image;
class Text;

class SceneRenderer {
public:
    SceneRenderer(SDL_Renderer* renderer, std::string assetDir);

    // Clears to black and draws the scene and the ad overlays for an output
    // of outW x outH pixels (does not present).
    void Render(int outW, int outH);
    // A hash of everything Render would draw for that output, drawing
    // nothing: the same value means the same picture, so a frame that
    // would repeat the last one need not be drawn.
    uint64_t Fingerprint(int outW, int outH);

    void DrawScene();
    void DrawAdOverlays();
    // The keyboard focus ring of the shared draw list (FrontEnd::AddFocusRing).
    void DrawFocusRing();

    // Drawing helpers in logical units, used by the ad overlay too.
    void FillRect(const LogicalRect& r, Color c);
    void DrawSprite(const Sprite* sprite, const LogicalRect& r, Color tint);
    // One line of text centred on centre.
    void DrawLabel(const std::string& text, Vector2 centre, int fontSize, Color c, bool bold = false);

    const Viewport& viewport() const { return viewport_; }
    SpriteCache& sprites() { return sprites_; }
    TextRenderer& texts() { return texts_; }
    SDL_Renderer* sdl() const { return renderer_; }

    struct Stats {
        int images = 0, texts = 0, rects = 0, clipped = 0;
    };
    const Stats& LastFrameStats() const { return stats_; }

private:
    void DrawObject(GameObject& obj, const SDL_Rect* clip);
    void DrawImage(GameObject& obj, Image& image);
    void DrawText(GameObject& obj, Text& text);
    void SetClip(const SDL_Rect* clip);
    void Mix(const void* data, size_t size);
    SDL_FRect ToPixels(const LogicalRect& r) const;
    LogicalRect WorldRect(const GameObject& obj) const;

    SDL_Renderer* renderer_;
    Viewport viewport_;
    SpriteCache sprites_;
    TextRenderer texts_;
    Stats stats_;
    bool recording_ = false;
    uint64_t fingerprint_ = 0;
};
