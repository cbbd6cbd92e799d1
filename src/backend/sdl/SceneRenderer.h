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

#include "backend/sdl/SpriteCache.h"
#include "backend/sdl/TextRenderer.h"
#include "backend/sdl/Viewport.h"
#include "platform/Math.h"

class GameObject;
class Image;
class Text;

// A rectangle in logical units (origin bottom-left, y up).
struct LogicalRect {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool Contains(Vector2 p) const { return p.x >= x0 && p.x <= x1 && p.y >= y0 && p.y <= y1; }
    float Width() const { return x1 - x0; }
    float Height() const { return y1 - y0; }
    static LogicalRect Centred(Vector2 centre, Vector2 size) {
        return {centre.x - size.x / 2, centre.y - size.y / 2, centre.x + size.x / 2, centre.y + size.y / 2};
    }
};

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
