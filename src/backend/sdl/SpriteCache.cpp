// SVG rasterisation with librsvg and cairo, and the texture cache.
#include "backend/sdl/SpriteCache.h"

#include <cairo.h>
#include <librsvg/rsvg.h>

#include <algorithm>
#include <cstdlib>

#include "platform/Log.h"
#include "platform/Sprite.h"

namespace {

// Frames a texture may go unused before it is freed.
constexpr int64_t kKeepFrames = 300;
// More rasterisations than this within kChurnFrames mark a sprite as
// animating in size.
constexpr size_t kChurnLimit = 4;
// Length of the churn window in frames. Get drops older rasterisations from the count before it
// compares the count with kChurnLimit.
constexpr int64_t kChurnFrames = 30;
// Longest texture side in pixels. RasteriseSvg refuses anything larger, while Get clamps to it.
constexpr int kMaxSide = 8192;

// Gives the document's own size in pixels, or the viewBox size when it has none. The callers
// ignore the result, because RenderHandle tests the two sizes itself and skips the scaling unless
// both are positive.
bool IntrinsicSize(RsvgHandle* handle, double& w, double& h) {
    w = h = 0;
    if (rsvg_handle_get_intrinsic_size_in_pixels(handle, &w, &h) && w > 0 && h > 0) return true;
    // No width/height: fall back to the viewBox.
    gboolean hasViewBox = FALSE;
    RsvgRectangle viewBox{};
    rsvg_handle_get_intrinsic_dimensions(handle, nullptr, nullptr, nullptr, nullptr, &hasViewBox, &viewBox);
    if (hasViewBox && viewBox.width > 0 && viewBox.height > 0) {
        w = viewBox.width;
        h = viewBox.height;
        return true;
    }
    return false;
}

// Renders the document stretched to w x h (like a UI image without
// preserved aspect) into a straight-alpha ARGB8888 surface.
SDL_Surface* RenderHandle(RsvgHandle* handle, double iw, double ih, int w, int h, std::string* error) {
    cairo_surface_t* target = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    if (cairo_surface_status(target) != CAIRO_STATUS_SUCCESS) {
        if (error) *error = "cannot create a " + std::to_string(w) + " x " + std::to_string(h) + " image";
        cairo_surface_destroy(target);
        return nullptr;
    }
    cairo_t* cr = cairo_create(target);
    RsvgRectangle viewport{0, 0, static_cast<double>(w), static_cast<double>(h)};
    if (iw > 0 && ih > 0) {
        // The stretch is done by cairo, with the viewport left at the document's own proportions;
        // librsvg alone would keep the aspect ratio and leave margins. A 100 x 50 drawing for a
        // 200 x 200 target is scaled by 2 across and 4 down.
        cairo_scale(cr, w / iw, h / ih);
        viewport = {0, 0, iw, ih};
    }
    GError* gerror = nullptr;
    const bool ok = rsvg_handle_render_document(handle, cr, &viewport, &gerror);
    cairo_destroy(cr);
    if (!ok) {
        if (error) *error = gerror ? gerror->message : "cannot render";
        if (gerror) g_error_free(gerror);
        cairo_surface_destroy(target);
        return nullptr;
    }
    // Cairo must finish pending drawing before its pixel memory is read directly.
    cairo_surface_flush(target);

    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) {
        if (error) *error = SDL_GetError();
        cairo_surface_destroy(target);
        return nullptr;
    }
    // Cairo's ARGB32 is a native-endian 32-bit word, as SDL's ARGB8888, but
    // premultiplied; SDL blends straight alpha.
    const unsigned char* src = cairo_image_surface_get_data(target);
    const int srcStride = cairo_image_surface_get_stride(target);
    auto* dst = static_cast<unsigned char*>(surface->pixels);
    for (int y = 0; y < h; ++y) {
        // Rows are addressed through each surface's own stride, since the two libraries may pad
        // rows differently.
        const auto* in = reinterpret_cast<const uint32_t*>(src + y * srcStride);
        auto* out = reinterpret_cast<uint32_t*>(dst + y * surface->pitch);
        for (int x = 0; x < w; ++x) {
            const uint32_t p = in[x];
            const uint32_t a = p >> 24;
            // Opaque pixels are the same in both forms, and fully transparent ones must not reach
            // the divisions by alpha below.
            if (a == 255 || a == 0) {
                out[x] = a == 0 ? 0 : p;
                continue;
            }
            // Undoes the premultiplication, rounding to nearest: alpha 128 with a stored red of 64
            // gives (64 * 255 + 64) / 128 = 128. The cap keeps a component larger than its alpha
            // from spilling into the neighbouring channel.
            const uint32_t r = std::min<uint32_t>(255, (((p >> 16) & 0xff) * 255 + a / 2) / a);
            const uint32_t g = std::min<uint32_t>(255, (((p >> 8) & 0xff) * 255 + a / 2) / a);
            const uint32_t b = std::min<uint32_t>(255, ((p & 0xff) * 255 + a / 2) / a);
            out[x] = (a << 24) | (r << 16) | (g << 8) | b;
        }
    }
    cairo_surface_destroy(target);
    return surface;
}

// Scans the alpha byte of each pixel and stops at the first that is not 255. It expects the
// ARGB8888 layout that RenderHandle produces.
bool IsOpaque(const SDL_Surface* s) {
    for (int y = 0; y < s->h; ++y) {
        const auto* row =
            reinterpret_cast<const uint32_t*>(static_cast<const unsigned char*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w; ++x) {
            if ((row[x] >> 24) != 255) return false;
        }
    }
    return true;
}

}  // namespace

SDL_Surface* RasteriseSvg(const std::string& path, int w, int h, std::string* error) {
    if (w < 1 || h < 1 || w > kMaxSide || h > kMaxSide) {
        if (error) *error = "bad size " + std::to_string(w) + " x " + std::to_string(h);
        return nullptr;
    }
    GError* gerror = nullptr;
    RsvgHandle* handle = rsvg_handle_new_from_file(path.c_str(), &gerror);
    if (!handle) {
        if (error) *error = gerror ? gerror->message : "cannot load";
        if (gerror) g_error_free(gerror);
        return nullptr;
    }
    double iw = 0, ih = 0;
    IntrinsicSize(handle, iw, ih);
    SDL_Surface* s = RenderHandle(handle, iw, ih, w, h, error);
    g_object_unref(handle);
    return s;
}

SpriteCache::SpriteCache(SDL_Renderer* renderer, std::string assetDir)
    : renderer_(renderer), assetDir_(std::move(assetDir)) {}

// The cache owns its textures and one reference to each SVG handle; the renderer is only borrowed.
// An entry whose file did not load has no handle to release.
SpriteCache::~SpriteCache() {
    for (auto& [sprite, entry] : entries_) {
        for (auto& [size, tex] : entry.textures) SDL_DestroyTexture(tex.texture);
        if (entry.handle) g_object_unref(entry.handle);
    }
}

std::string SpriteCache::PathOf(const Sprite* sprite) const {
    return assetDir_ + "/" + sprite->name() + ".svg";
}

size_t SpriteCache::TextureCount() const {
    size_t n = 0;
    for (const auto& [sprite, entry] : entries_) n += entry.textures.size();
    return n;
}

SpriteCache::Entry& SpriteCache::Load(const Sprite* sprite) {
    Entry& entry = entries_[sprite];
    if (entry.loaded) return entry;
    // Set before the attempt, so a file that fails to load is neither tried nor logged again. The
    // returned reference stays valid while other sprites are added, as std::map does not move its
    // elements.
    entry.loaded = true;
    const std::string path = PathOf(sprite);
    GError* gerror = nullptr;
    entry.handle = rsvg_handle_new_from_file(path.c_str(), &gerror);
    if (!entry.handle) {
        entry.broken = true;
        Log::Error("sprite \"" + sprite->name() + "\": cannot load " + path + ": " +
                   (gerror ? gerror->message : "unknown error"));
        if (gerror) g_error_free(gerror);
        return entry;
    }
    IntrinsicSize(entry.handle, entry.intrinsicW, entry.intrinsicH);
    return entry;
}

// A failed render marks the entry broken, and Get then gives up on that sprite at every size. A
// failed texture creation does not, so a later Get tries again.
bool SpriteCache::Rasterise(Entry& entry, const Sprite* sprite, int w, int h, Texture& out) {
    std::string error;
    SDL_Surface* surface = RenderHandle(entry.handle, entry.intrinsicW, entry.intrinsicH, w, h, &error);
    if (!surface) {
        entry.broken = true;
        Log::Error("sprite \"" + sprite->name() + "\": cannot render " + PathOf(sprite) + ": " + error);
        return false;
    }
    out.opaque = IsOpaque(surface);
    out.texture = SDL_CreateTextureFromSurface(renderer_, surface);
    SDL_FreeSurface(surface);
    if (!out.texture) {
        Log::Error("sprite \"" + sprite->name() + "\": cannot make a texture: " + SDL_GetError());
        return false;
    }
    SDL_SetTextureBlendMode(out.texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(out.texture, SDL_ScaleModeLinear);
    ++rasterisations_;
    // Frame numbers are appended in rising order, which lets Get expire old ones from the front.
    entry.recentRasters.push_back(frame_);
    return true;
}

bool SpriteCache::Get(const Sprite* sprite, int w, int h, Lookup& out) {
    if (!sprite || w < 1 || h < 1) return false;
    // The clamped size is also the cache key and the reported size: a request 10000 wide is served
    // as 8192 and still counts as exact.
    w = std::min(w, kMaxSide);
    h = std::min(h, kMaxSide);
    Entry& entry = Load(sprite);
    if (entry.broken) return false;

    const std::pair<int, int> key{w, h};
    if (auto it = entry.textures.find(key); it != entry.textures.end()) {
        it->second.lastUsed = frame_;
        out = {it->second.texture, w, h, true, it->second.opaque};
        return true;
    }

    // Reached only on a cache miss. Several requests within one frame count once, and a gap
    // restarts the count: a size asked for in frames 10 and 11 has 2, and asked for again in frame
    // 13 it is back to 1.
    Seen& seen = entry.seen[key];
    if (seen.lastFrame != frame_) {
        seen.frames = seen.lastFrame == frame_ - 1 ? seen.frames + 1 : 1;
        seen.lastFrame = frame_;
    }
    while (!entry.recentRasters.empty() && entry.recentRasters.front() < frame_ - kChurnFrames)
        entry.recentRasters.pop_front();
    const bool churning = entry.recentRasters.size() >= kChurnLimit;
    // A new texture is made when the sprite is calm, when this size has held for two frames in a
    // row, or when there is nothing to scale from. A sprite that takes a new size each frame from
    // its first draw is rasterised four times, then scaled from the fifth frame on.
    if (!churning || seen.frames >= 2 || entry.textures.empty()) {
        Texture tex;
        if (!Rasterise(entry, sprite, w, h, tex)) return false;
        tex.lastUsed = frame_;
        entry.textures[key] = tex;
        out = {tex.texture, w, h, true, tex.opaque};
        return true;
    }
    // Still changing size: scale the nearest texture we already have.
    auto best = entry.textures.begin();
    int bestDist = -1;
    for (auto it = entry.textures.begin(); it != entry.textures.end(); ++it) {
        // Distance is the sum of the differences in width and height. For a request of 100 x 100,
        // a 90 x 100 texture (10) beats a 120 x 110 one (30); on a tie the first in map order
        // stays.
        const int d = std::abs(it->first.first - w) + std::abs(it->first.second - h);
        if (bestDist < 0 || d < bestDist) {
            bestDist = d;
            best = it;
        }
    }
    // Borrowing counts as use, so EndFrame does not free the texture an animation is being scaled
    // from.
    best->second.lastUsed = frame_;
    out = {best->second.texture, best->first.first, best->first.second, false, best->second.opaque};
    return true;
}

// Advances the clock that the cache ages and the churn test rely on. A texture last used in frame
// 10 is freed when the counter reaches 311. SVG handles are kept, so a freed size can be
// rasterised again without reading the file.
void SpriteCache::EndFrame() {
    ++frame_;
    for (auto& [sprite, entry] : entries_) {
        for (auto it = entry.textures.begin(); it != entry.textures.end();) {
            if (it->second.lastUsed < frame_ - kKeepFrames) {
                SDL_DestroyTexture(it->second.texture);
                it = entry.textures.erase(it);
            } else {
                ++it;
            }
        }
        for (auto it = entry.seen.begin(); it != entry.seen.end();) {
            // Get only asks whether a size was seen in the frame just before, so older records are
            // useless. Without this an animation would add a record for each size it passes
            // through.
            it = it->second.lastFrame < frame_ - 2 ? entry.seen.erase(it) : std::next(it);
        }
    }
}
