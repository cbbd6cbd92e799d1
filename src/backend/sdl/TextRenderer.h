// Text for the SDL front end: a font that covers Traditional Chinese, found
// through fontconfig, opened with SDL_ttf at each pixel size in use, and the
// rendered lines cached as white textures (the caller tints them).
#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <vector>

struct FontMatch {
    std::string file;
    int index = 0;  // face within a collection (.ttc)
    std::string family;
    bool coversTraditionalChinese = false;
};

// Asks fontconfig for a sans-serif font with language zh-tw; the first font
// that covers it wins, else whatever fontconfig matches (file empty: none).
FontMatch FindGameFont();

// UTF-8 decoding for glyph checks; malformed bytes decode as U+FFFD.
std::vector<uint32_t> DecodeUtf8(const std::string& text);

class TextRenderer {
public:
    // Needs TTF_Init to have succeeded. renderer may be null for glyph checks only.
    explicit TextRenderer(SDL_Renderer* renderer);
    ~TextRenderer();
    TextRenderer(const TextRenderer&) = delete;
    TextRenderer& operator=(const TextRenderer&) = delete;

    const FontMatch& font() const { return font_; }

    struct Line {
        SDL_Texture* texture = nullptr;
        int w = 0, h = 0;
    };
    // One line of text in white at pxSize pixels; outlinePx > 0 renders the
    // outline ring of that width instead (its texture is 2 x outlinePx larger).
    // False for an empty line or when the font is missing.
    bool RenderLine(const std::string& utf8, int pxSize, bool bold, int outlinePx, Line& out);

    // Code points of text the font has no glyph for (newlines excepted).
    std::vector<uint32_t> MissingGlyphs(const std::string& utf8);

    // Once per rendered frame: frees lines unused for a while.
    void EndFrame();
    size_t CachedLines() const { return lines_.size(); }
    uint64_t Renders() const { return renders_; }

private:
    using FontKey = std::tuple<int, bool, int>;               // px size, bold, outline
    using LineKey = std::tuple<std::string, int, bool, int>;  // text + FontKey
    struct CachedLine {
        Line line;
        int64_t lastUsed = 0;
    };

    TTF_Font* Font(int pxSize, bool bold, int outlinePx);

    SDL_Renderer* renderer_;
    FontMatch font_;
    bool fontBroken_ = false;
    std::map<FontKey, TTF_Font*> fonts_;
    std::map<LineKey, CachedLine> lines_;
    int64_t frame_ = 0;
    uint64_t renders_ = 0;
};
