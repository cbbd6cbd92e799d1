// SVG sprites as textures: assets/<name>.svg rasterised with librsvg at the
// pixel size it is drawn at, so sprites stay crisp however large the window.
// Textures are cached per (sprite, pixel size). A sprite whose size changes
// every frame (a pulsing button) is drawn from its nearest cached size until
// it holds still, instead of being rasterised anew each frame.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <utility>

class Sprite;
typedef struct _RsvgHandle RsvgHandle;

// Rasterises an SVG file stretched to w x h pixels into a new ARGB8888 surface
// with straight (not premultiplied) alpha; nullptr with a message on failure.
SDL_Surface* RasteriseSvg(const std::string& path, int w, int h, std::string* error);

class SpriteCache {
public:
    SpriteCache(SDL_Renderer* renderer, std::string assetDir);
    ~SpriteCache();
    SpriteCache(const SpriteCache&) = delete;
    SpriteCache& operator=(const SpriteCache&) = delete;

    struct Lookup {
        SDL_Texture* texture = nullptr;
        int w = 0, h = 0;     // the texture's size
        bool exact = false;   // rasterised at the requested size
        bool opaque = false;  // no transparent pixel at all
    };
    // False when the sprite's file is missing or broken (logged once): draw
    // a placeholder.
    bool Get(const Sprite* sprite, int w, int h, Lookup& out);

    // Once per rendered frame: frees textures unused for a while.
    void EndFrame();

    std::string PathOf(const Sprite* sprite) const;
    size_t TextureCount() const;
    uint64_t Rasterisations() const { return rasterisations_; }

private:
    struct Texture {
        SDL_Texture* texture = nullptr;
        bool opaque = false;
        int64_t lastUsed = 0;
    };
    struct Seen {
        int64_t lastFrame = -1;
        int frames = 0;  // consecutive frames this size was asked for
    };
    struct Entry {
        bool loaded = false;
        bool broken = false;
        RsvgHandle* handle = nullptr;
        double intrinsicW = 0, intrinsicH = 0;
        std::map<std::pair<int, int>, Texture> textures;
        std::map<std::pair<int, int>, Seen> seen;
        std::deque<int64_t> recentRasters;  // frames of recent rasterisations
    };

    Entry& Load(const Sprite* sprite);
    bool Rasterise(Entry& entry, const Sprite* sprite, int w, int h, Texture& out);

    SDL_Renderer* renderer_;
    std::string assetDir_;
    std::map<const Sprite*, Entry> entries_;
    int64_t frame_ = 0;
    uint64_t rasterisations_ = 0;
};
