// Font lookup through fontconfig, SDL_ttf fonts per size, and the line cache.
#include "backend/sdl/TextRenderer.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>

#include "platform/Log.h"

namespace {

// Draws text lines as textures and keeps them while they are in use. The font file is looked up
// once, in the constructor; RenderLine then tries the line cache first, and on a miss gets an open
// font for the size and style and renders with it. EndFrame advances the frame counter and drops
// lines unused for longer than this many frames, while opened fonts stay until the destructor.
// MissingGlyphs uses the same fonts but needs no renderer.
constexpr int64_t kKeepFrames = 120;
// Largest font size in pixels; outlines are limited to an eighth of it, 64.
constexpr int kMaxPx = 512;

}  // namespace

FontMatch FindGameFont() {
    FontMatch match;
    if (!FcInit()) return match;
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("sans-serif:lang=zh-tw"));
    if (!pattern) return match;
    // Fontconfig expects both substitutions, the configured rules and then the defaults, before a
    // pattern is matched.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcFontSet* set = FcFontSort(nullptr, pattern, FcTrue, nullptr, &result);
    // Copies a font's details into match, and leaves match untouched if the font has no file. The
    // strings belong to the pattern, so they must be copied before the set is destroyed.
    auto take = [&](FcPattern* font, bool covers) {
        FcChar8* file = nullptr;
        if (FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch || !file) return false;
        int index = 0;
        FcPatternGetInteger(font, FC_INDEX, 0, &index);
        FcChar8* family = nullptr;
        FcPatternGetString(font, FC_FAMILY, 0, &family);
        match.file = reinterpret_cast<const char*>(file);
        match.index = index;
        match.family = family ? reinterpret_cast<const char*>(family) : "";
        match.coversTraditionalChinese = covers;
        return true;
    };
    if (set) {
        for (int i = 0; i < set->nfont; ++i) {
            FcLangSet* langs = nullptr;
            if (FcPatternGetLangSet(set->fonts[i], FC_LANG, 0, &langs) != FcResultMatch || !langs) continue;
            // Only an exact zh-tw entry counts; a font listing Chinese for another territory alone
            // is passed over. The set is sorted by closeness, so the first hit is the best one.
            if (FcLangSetHasLang(langs, reinterpret_cast<const FcChar8*>("zh-tw")) == FcLangEqual &&
                take(set->fonts[i], true))
                break;
        }
        if (match.file.empty() && set->nfont > 0) take(set->fonts[0], false);
        FcFontSetDestroy(set);
    }
    FcPatternDestroy(pattern);
    return match;
}

std::vector<uint32_t> DecodeUtf8(const std::string& text) {
    std::vector<uint32_t> out;
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    const size_t n = text.size();
    for (size_t i = 0; i < n;) {
        const unsigned char c = s[i];
        int len = 0;
        uint32_t cp = 0;
        if (c < 0x80) {
            len = 1;
            cp = c;
        } else if ((c & 0xe0) == 0xc0) {
            len = 2;
            cp = c & 0x1f;
        } else if ((c & 0xf0) == 0xe0) {
            len = 3;
            cp = c & 0x0f;
        } else if ((c & 0xf8) == 0xf0) {
            len = 4;
            cp = c & 0x07;
        }
        // The length is checked before the following bytes are read, so a sequence cut off at the
        // end of the text is malformed. A length of 0 means the byte cannot start a character.
        bool ok = len > 0 && i + static_cast<size_t>(len) <= n;
        for (int k = 1; ok && k < len; ++k) {
            if ((s[i + k] & 0xc0) != 0x80) ok = false;
            // Each following byte adds six bits: E4 B8 AD goes from 4 to 0x138 to 0x4E2D.
            cp = (cp << 6) | (s[i + k] & 0x3f);
        }
        if (!ok) {
            out.push_back(0xfffd);
            // Skips one byte only, so a valid character right after a broken start is kept: E4 41
            // gives U+FFFD and then "A".
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<size_t>(len);
    }
    return out;
}

TextRenderer::TextRenderer(SDL_Renderer* renderer) : renderer_(renderer), font_(FindGameFont()) {
    if (font_.file.empty()) {
        Log::Error("no font found through fontconfig; texts will not be drawn");
    } else if (!font_.coversTraditionalChinese) {
        Log::Error("no font covering Traditional Chinese found; using " + font_.file);
    }
}

// Closing fonts needs SDL_ttf still running, so this object must be destroyed before TTF_Quit.
TextRenderer::~TextRenderer() {
    for (auto& [key, cached] : lines_) SDL_DestroyTexture(cached.line.texture);
    for (auto& [key, font] : fonts_) TTF_CloseFont(font);
}

// Opens each combination of size, weight and outline once. After one failed open it returns null
// for all sizes, so the error is logged once; lines already cached can still be drawn.
TTF_Font* TextRenderer::Font(int pxSize, bool bold, int outlinePx) {
    if (font_.file.empty() || fontBroken_) return nullptr;
    const FontKey key{pxSize, bold, outlinePx};
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
    TTF_Font* font = TTF_OpenFontIndex(font_.file.c_str(), pxSize, font_.index);
    if (!font) {
        fontBroken_ = true;
        Log::Error("cannot open font " + font_.file + ": " + TTF_GetError());
        return nullptr;
    }
    TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    if (bold) TTF_SetFontStyle(font, TTF_STYLE_BOLD);
    // Style and outline are settings of the open font itself, which is why they are part of the
    // key.
    if (outlinePx > 0) TTF_SetFontOutline(font, outlinePx);
    fonts_[key] = font;
    return font;
}

bool TextRenderer::RenderLine(const std::string& utf8, int pxSize, bool bold, int outlinePx, Line& out) {
    if (utf8.empty() || !renderer_) return false;
    // Clamping comes before the key is built, so sizes 600 and 700 share the cached line for 512.
    pxSize = std::clamp(pxSize, 1, kMaxPx);
    outlinePx = std::clamp(outlinePx, 0, kMaxPx / 8);
    LineKey key{utf8, pxSize, bold, outlinePx};
    if (auto it = lines_.find(key); it != lines_.end()) {
        it->second.lastUsed = frame_;
        out = it->second.line;
        return out.texture != nullptr;
    }
    TTF_Font* font = Font(pxSize, bold, outlinePx);
    if (!font) return false;
    CachedLine cached;
    cached.lastUsed = frame_;
    if (SDL_Surface* surface = TTF_RenderUTF8_Blended(font, utf8.c_str(), SDL_Color{255, 255, 255, 255})) {
        cached.line.texture = SDL_CreateTextureFromSurface(renderer_, surface);
        cached.line.w = surface->w;
        cached.line.h = surface->h;
        SDL_FreeSurface(surface);
        if (cached.line.texture) {
            SDL_SetTextureBlendMode(cached.line.texture, SDL_BLENDMODE_BLEND);
            SDL_SetTextureScaleMode(cached.line.texture, SDL_ScaleModeLinear);
        }
        ++renders_;
    }
    // A line that cannot render (e.g. only spaces) is cached as empty too.
    out = cached.line;
    // Keeping the empty result spares a new attempt each frame; it expires like any other line.
    lines_.emplace(std::move(key), cached);
    return out.texture != nullptr;
}

// Lists a code point once for each time it occurs. Without a usable font, everything but line
// breaks is reported missing.
std::vector<uint32_t> TextRenderer::MissingGlyphs(const std::string& utf8) {
    std::vector<uint32_t> missing;
    TTF_Font* font = Font(24, false, 0);
    for (uint32_t cp : DecodeUtf8(utf8)) {
        if (cp == '\n' || cp == '\r') continue;
        if (!font || !TTF_GlyphIsProvided32(font, cp)) missing.push_back(cp);
    }
    return missing;
}

void TextRenderer::EndFrame() {
    ++frame_;
    for (auto it = lines_.begin(); it != lines_.end();) {
        // A line last used in frame 10 goes when the counter reaches 131.
        if (it->second.lastUsed < frame_ - kKeepFrames) {
            SDL_DestroyTexture(it->second.line.texture);
            it = lines_.erase(it);
        } else {
            ++it;
        }
    }
}
