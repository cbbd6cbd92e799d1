// Rendering without a display: the software renderer drawing into a plain
// surface of any size, saved as a PNG. Screenshots, scenario runs, the
// rendering tests and the benchmark all draw through this.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string>

#include "backend/sdl/SceneRenderer.h"

class OffscreenRenderer {
public:
    OffscreenRenderer(int width, int height, std::string assetDir);
    ~OffscreenRenderer();
    OffscreenRenderer(const OffscreenRenderer&) = delete;
    OffscreenRenderer& operator=(const OffscreenRenderer&) = delete;

    bool ok() const { return scene_ != nullptr; }
    const std::string& error() const { return error_; }

    // Paints the draw list of the scene and the ad overlays as they are now.
    void Render();
    // The fingerprint of that picture at an output of outW x outH pixels.
    uint64_t Fingerprint(int outW, int outH);
    // Renders, then writes the picture (parent folders are created).
    bool SavePng(const std::string& path);

    SDL_Surface* surface() const { return surface_; }
    SceneRenderer& scene() { return *scene_; }
    // The pixel at (x, y) from the top-left, as 0xAARRGGBB.
    uint32_t PixelAt(int x, int y) const;

private:
    std::string error_;
    bool ttf_ = false;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<SceneRenderer> scene_;
    DrawList list_;
};
