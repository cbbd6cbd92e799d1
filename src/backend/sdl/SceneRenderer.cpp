// Painting the draw list for the SDL front end.
#include "backend/sdl/SceneRenderer.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

// Clamps first, so an out-of-range channel saturates instead of wrapping; 0.5 gives 127.5 and
// rounds to 128.
uint8_t ToByte(float v) {
    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

struct P2 {
    float x, y;
};

P2 Lerp(P2 a, P2 b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
}

float LerpF(float a, float b, float t) {
    return a + (b - a) * t;
}

// Corners in quad order: top-left, top-right, bottom-right, bottom-left.
P2 Bilerp(const P2 q[4], float u, float v) {
    // u runs left to right and v top to bottom. Values outside 0 to 1 extrapolate past the edges,
    // which DrawText needs for a line larger than its quad.
    return Lerp(Lerp(q[0], q[1], u), Lerp(q[3], q[2], u), v);
}

// The same blend for each colour channel. Extrapolation can leave the byte range, hence the clamp:
// from 200 to 250 at u = 1.2 gives 260, stored as 255.
SDL_Color BilerpColor(const SDL_Color c[4], float u, float v) {
    auto ch = [&](auto get) {
        const float top = LerpF(get(c[0]), get(c[1]), u);
        const float bottom = LerpF(get(c[3]), get(c[2]), u);
        return static_cast<uint8_t>(std::lround(std::clamp(LerpF(top, bottom, v), 0.0f, 255.0f)));
    };
    return {ch([](SDL_Color k) { return static_cast<float>(k.r); }),
            ch([](SDL_Color k) { return static_cast<float>(k.g); }),
            ch([](SDL_Color k) { return static_cast<float>(k.b); }),
            ch([](SDL_Color k) { return static_cast<float>(k.a); })};
}

bool SameColor(SDL_Color a, SDL_Color b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

SDL_Color ToSdl(Color c) {
    return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)};
}

// FNV-1a: cheap, and a changed picture changes it.
struct Hash {
    uint64_t value = 14695981039346656037ull;
    void Mix(const void* data, size_t size) {
        const auto* p = static_cast<const uint8_t*>(data);
        // Relies on unsigned multiplication wrapping at 64 bits.
        for (size_t i = 0; i < size; ++i) value = (value ^ p[i]) * 1099511628211ull;
    }
    template <class T>
    void Mix(const T& v) {
        // Hashes the value's raw bytes, so T must have no padding: stray bytes there would give
        // equal values different hashes.
        Mix(&v, sizeof v);
    }
};

}  // namespace

SceneRenderer::SceneRenderer(SDL_Renderer* renderer, std::string assetDir)
    : renderer_(renderer), sprites_(renderer, std::move(assetDir)), texts_(renderer) {}

// Hashes the draw commands and output size without painting anything, so it needs no renderer.
// Command order counts, since each byte is mixed into the running value.
uint64_t SceneRenderer::Fingerprint(const DrawList& list, int outW, int outH) {
    Hash h;
    h.Mix(outW);
    h.Mix(outH);
    for (const DrawCommand& c : list.commands) {
        h.Mix(c.kind);
        h.Mix(c.rect);
        h.Mix(c.color);
        h.Mix(c.name.data(), c.name.size());
        // The length after the bytes marks where the name ends, so text shifted from one field to
        // the next does not hash as the same run of bytes.
        h.Mix(c.name.size());
        if (c.kind != DrawCommand::Kind::Text) continue;
        h.Mix(c.quad);
        h.Mix(c.corners);
        h.Mix(c.align);
        h.Mix(c.fontSize);
        h.Mix(c.bold);
        h.Mix(c.outlineWidth);
        h.Mix(c.outlineColor);
    }
    return h.value;
}

void SceneRenderer::Render(const DrawList& list, int outW, int outH) {
    viewport_ = Viewport::Fit(outW, outH);
    stats_ = {};
    // Every render starts without clips, so a PushClip left open by one list cannot cut the next.
    clips_.clear();
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    const auto& commands = list.commands;
    for (size_t i = 0; i < commands.size(); ++i) {
        // Paint returns false only for a PushClip that left nothing visible.
        if (Paint(commands[i])) continue;
        // A clip that shows nothing: on past what it encloses.
        for (int depth = 1; depth > 0 && ++i < commands.size();) {
            // Counts nested pairs to find the matching PopClip: an empty push followed by push,
            // pop, rect, pop takes depth through 2, 1, 1, 0. The matching PopClip is skipped as
            // well, because the empty clip was never stacked and painting its pop would remove the
            // enclosing clip.
            if (commands[i].kind == DrawCommand::Kind::PushClip) ++depth;
            if (commands[i].kind == DrawCommand::Kind::PopClip) --depth;
        }
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
    sprites_.EndFrame();
    texts_.EndFrame();
}

bool SceneRenderer::Paint(const DrawCommand& cmd) {
    switch (cmd.kind) {
        case DrawCommand::Kind::Rect:
            FillRect(cmd.rect, cmd.color);
            break;
        case DrawCommand::Kind::Sprite:
            DrawSprite(cmd.sprite ? cmd.sprite : Sprite::Get(cmd.name), cmd.rect, cmd.color);
            break;
        case DrawCommand::Kind::Text:
            DrawText(cmd);
            break;
        case DrawCommand::Kind::Label:
            DrawLabel(cmd);
            break;
        case DrawCommand::Kind::PushClip: {
            // PushClip leaves the stack alone when nothing would show, so its growth is the test
            // for a visible clip.
            const size_t before = clips_.size();
            PushClip(cmd.rect);
            return clips_.size() > before;
        }
        case DrawCommand::Kind::PopClip:
            PopClip();
            break;
        case DrawCommand::Kind::Ring:
            for (const LogicalRect& side : FrontEnd::RingSides(cmd)) FillRect(side, cmd.color);
            break;
    }
    return true;
}

// Logical y grows upwards and pixel y downwards, so the top edge y1 becomes the rectangle's y.
SDL_FRect SceneRenderer::ToPixels(const LogicalRect& r) const {
    const float s = viewport_.scale;
    return {viewport_.PixelX(r.x0), viewport_.PixelY(r.y1), r.Width() * s, r.Height() * s};
}

void SceneRenderer::PushClip(const LogicalRect& r) {
    const SDL_FRect f = ToPixels(r);
    // Rounds both edges instead of position and size, so neighbouring clips meet on the same
    // pixel. With x 10.4 and width 5.2 the edges are 10 and 16, six pixels wide; rounding the
    // width alone would give five.
    const int x0 = static_cast<int>(std::lround(f.x)), y0 = static_cast<int>(std::lround(f.y));
    SDL_Rect mine{x0, y0, static_cast<int>(std::lround(f.x + f.w)) - x0, static_cast<int>(std::lround(f.y + f.h)) - y0};
    // The top of the stack is already cut by every clip below it, so one intersection covers them
    // all.
    if (!clips_.empty() && !SDL_IntersectRect(&clips_.back(), &mine, &mine)) return;
    // The first clip skips the intersection, so an empty one has to be caught here.
    if (mine.w <= 0 || mine.h <= 0) return;
    // The outermost clip is the screen itself; only the ones inside it are masks.
    if (!clips_.empty()) ++stats_.clipped;
    clips_.push_back(mine);
    SDL_RenderSetClipRect(renderer_, &mine);
}

void SceneRenderer::PopClip() {
    if (!clips_.empty()) clips_.pop_back();
    // Restores the enclosing clip, or lifts clipping altogether once the stack is empty.
    SDL_RenderSetClipRect(renderer_, clips_.empty() ? nullptr : &clips_.back());
}

void SceneRenderer::FillRect(const LogicalRect& r, Color c) {
    if (c.a <= 0 || r.Width() <= 0 || r.Height() <= 0) return;
    const SDL_FRect d = ToPixels(r);
    const uint8_t a = ToByte(c.a);
    // The blend mode persists in the renderer, so each fill sets its own. An opaque colour
    // replaces what is below and needs no blending.
    SDL_SetRenderDrawBlendMode(renderer_, a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, ToByte(c.r), ToByte(c.g), ToByte(c.b), a);
    SDL_RenderFillRectF(renderer_, &d);
    ++stats_.rects;
}

void SceneRenderer::DrawSprite(const Sprite* sprite, const LogicalRect& r, Color tint) {
    if (tint.a <= 0 || r.Width() <= 0 || r.Height() <= 0) return;
    const SDL_FRect d = ToPixels(r);
    const int w = static_cast<int>(std::lround(d.w)), h = static_cast<int>(std::lround(d.h));
    // A side under half a pixel rounds to 0 and the sprite is dropped; the cache is asked for
    // whole pixel sizes.
    if (w < 1 || h < 1) return;
    SpriteCache::Lookup tex;
    if (!sprites_.Get(sprite, w, h, tex)) {
        FillRect(r, {1, 0, 1, tint.a});  // missing art shows up, loudly
        return;
    }
    const uint8_t a = ToByte(tint.a);
    // Colour and alpha modulation stay on a texture after a draw, so they are set each time, even
    // for a plain white tint.
    SDL_SetTextureColorMod(tex.texture, ToByte(tint.r), ToByte(tint.g), ToByte(tint.b));
    SDL_SetTextureAlphaMod(tex.texture, a);
    // Blending is skipped only when both the picture and the tint are opaque.
    SDL_SetTextureBlendMode(tex.texture, tex.opaque && a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    if (tex.exact) {
        // Whole pixels for a texture made at this very size: crisp.
        const SDL_Rect dst{static_cast<int>(std::lround(d.x)), static_cast<int>(std::lround(d.y)), w, h};
        SDL_RenderCopy(renderer_, tex.texture, nullptr, &dst);
    } else {
        // Any other texture is scaled by SDL to the exact fractional rectangle.
        SDL_RenderCopyF(renderer_, tex.texture, nullptr, &d);
    }
    ++stats_.images;
}

void SceneRenderer::DrawLabel(const DrawCommand& cmd) {
    // Only the centre of the rectangle matters: the text keeps its font size and is neither fitted
    // nor cut to the rectangle.
    const Vector2 centre{(cmd.rect.x0 + cmd.rect.x1) / 2, (cmd.rect.y0 + cmd.rect.y1) / 2};
    TextRenderer::Line line;
    const int px = static_cast<int>(std::lround(cmd.fontSize * viewport_.scale));
    if (px < 1 || !texts_.RenderLine(cmd.name, px, cmd.bold, 0, line)) return;
    // Centres the measured line in pixels and rounds the corner, so the texture is copied at its
    // own size.
    const SDL_Rect dst{static_cast<int>(std::lround(viewport_.PixelX(centre.x) - static_cast<float>(line.w) / 2)),
                       static_cast<int>(std::lround(viewport_.PixelY(centre.y) - static_cast<float>(line.h) / 2)),
                       line.w, line.h};
    const Color c = cmd.color;
    SDL_SetTextureColorMod(line.texture, ToByte(c.r), ToByte(c.g), ToByte(c.b));
    SDL_SetTextureAlphaMod(line.texture, ToByte(c.a));
    SDL_RenderCopy(renderer_, line.texture, nullptr, &dst);
    ++stats_.texts;
}

// Renders the line at its pixel size, then places it inside the quad in fractions u and v. Working
// in fractions lets one path handle alignment, tilted quads and corner colours.
void SceneRenderer::DrawText(const DrawCommand& cmd) {
    const float s = viewport_.scale;
    const int px = static_cast<int>(std::lround(cmd.fontSize * s));
    if (px < 1) return;
    // A thin outline keeps at least one pixel: 0.3 at scale 1 would otherwise round to 0 and
    // vanish.
    const int outlinePx = cmd.outlineWidth > 0 ? std::max(1, static_cast<int>(std::lround(cmd.outlineWidth * s))) : 0;
    TextRenderer::Line glyphs;
    if (!texts_.RenderLine(cmd.name, px, cmd.bold, 0, glyphs)) return;
    // The rendered line's size in logical units.
    const float tw = static_cast<float>(glyphs.w) / s;
    const float th = static_cast<float>(glyphs.h) / s;

    P2 q[4];
    SDL_Color col[4];
    for (int k = 0; k < 4; ++k) {
        q[k] = {cmd.quad[k].x, cmd.quad[k].y};
        col[k] = ToSdl(cmd.corners[k]);
    }
    // A quad without width or height: lay the line out around its point.
    const HAlign halign = cmd.align;
    if (std::fabs(q[1].x - q[0].x) < 1e-4f) {
        const float c = (q[0].x + q[1].x) * 0.5f;
        const float left = halign == HAlign::Left ? c : halign == HAlign::Right ? c - tw : c - tw * 0.5f;
        q[0].x = q[3].x = left;
        q[1].x = q[2].x = left + tw;
    }
    // The same for height, always centred on the point; it keeps dv finite.
    if (std::fabs(q[0].y - q[3].y) < 1e-4f) {
        const float c = (q[0].y + q[3].y) * 0.5f;
        q[0].y = q[1].y = c + th * 0.5f;
        q[3].y = q[2].y = c - th * 0.5f;
    }
    const float du = tw / (q[1].x - q[0].x);
    const float dv = th / (q[0].y - q[3].y);
    const float u0 = halign == HAlign::Left ? 0.0f : halign == HAlign::Right ? 1.0f - du : 0.5f - du * 0.5f;
    const float v0 = 0.5f - dv * 0.5f;
    // Same corner order as the quad: top-left, top-right, bottom-right, bottom-left.
    const float us[4] = {u0, u0 + du, u0 + du, u0};
    const float vs[4] = {v0, v0, v0 + dv, v0 + dv};

    SDL_Vertex verts[4];
    for (int k = 0; k < 4; ++k) {
        const P2 p = Bilerp(q, us[k], vs[k]);
        verts[k].position = {viewport_.PixelX(p.x), viewport_.PixelY(p.y)};
        // Colours are sampled where the text lies, so a gradient spans the whole quad and a short
        // line shows only its part of it.
        verts[k].color = BilerpColor(col, us[k], vs[k]);
        verts[k].tex_coord = {(k == 1 || k == 2) ? 1.0f : 0.0f, k >= 2 ? 1.0f : 0.0f};
    }
    // Snap to whole pixels so unscaled text stays sharp.
    const float dx = std::round(verts[0].position.x) - verts[0].position.x;
    const float dy = std::round(verts[0].position.y) - verts[0].position.y;
    for (auto& v : verts) {
        v.position.x += dx;
        v.position.y += dy;
    }
    const SDL_Point origin{static_cast<int>(verts[0].position.x), static_cast<int>(verts[0].position.y)};

    if (outlinePx > 0) {
        TextRenderer::Line ring;
        // Drawn before the glyphs so that they cover its inner part. If the outline cannot be
        // rendered, the text still appears without it.
        if (texts_.RenderLine(cmd.name, px, cmd.bold, outlinePx, ring)) {
            // Starts outlinePx further up and left, as the outline reaches that far beyond the
            // glyphs.
            const SDL_Rect dst{origin.x - outlinePx, origin.y - outlinePx, ring.w, ring.h};
            SDL_SetTextureColorMod(ring.texture, ToByte(cmd.outlineColor.r), ToByte(cmd.outlineColor.g),
                                   ToByte(cmd.outlineColor.b));
            SDL_SetTextureAlphaMod(ring.texture, ToByte(cmd.outlineColor.a));
            SDL_RenderCopy(renderer_, ring.texture, nullptr, &dst);
        }
    }

    const bool uniform = SameColor(verts[0].color, verts[1].color) && SameColor(verts[0].color, verts[2].color) &&
                         SameColor(verts[0].color, verts[3].color);
    // Exact comparison is enough: a tiny difference merely sends the text down the geometry path,
    // which handles any shape.
    const bool upright = verts[0].position.y == verts[1].position.y && verts[3].position.y == verts[2].position.y &&
                         verts[0].position.x == verts[3].position.x && verts[1].position.x == verts[2].position.x;
    if (uniform && upright) {
        const SDL_FRect dst{verts[0].position.x, verts[0].position.y, verts[1].position.x - verts[0].position.x,
                            verts[3].position.y - verts[0].position.y};
        SDL_SetTextureColorMod(glyphs.texture, verts[0].color.r, verts[0].color.g, verts[0].color.b);
        SDL_SetTextureAlphaMod(glyphs.texture, verts[0].color.a);
        SDL_RenderCopyF(renderer_, glyphs.texture, nullptr, &dst);
    } else {
        // Two triangles sharing the diagonal from top-left to bottom-right.
        static const int kIndices[6] = {0, 1, 2, 0, 2, 3};
        // Here the vertices carry the colours, so a tint left on the texture by an earlier copy is
        // reset to white.
        SDL_SetTextureColorMod(glyphs.texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(glyphs.texture, 255);
        SDL_RenderGeometry(renderer_, glyphs.texture, verts, 4, kIndices, 6);
    }
    ++stats_.texts;
}
