// Scene drawing for the SDL front end.
#include "backend/sdl/SceneRenderer.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "backend/sdl/AdOverlayView.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/UI.h"

namespace {

uint8_t ToByte(float v) {
    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

enum class HAlign { Left, Center, Right };

HAlign HorizontalOf(TextAnchor a) {
    switch (a) {
        case TextAnchor::UpperLeft:
        case TextAnchor::MiddleLeft:
        case TextAnchor::LowerLeft:
            return HAlign::Left;
        case TextAnchor::UpperRight:
        case TextAnchor::MiddleRight:
        case TextAnchor::LowerRight:
            return HAlign::Right;
        default:
            return HAlign::Center;
    }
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
    return Lerp(Lerp(q[0], q[1], u), Lerp(q[3], q[2], u), v);
}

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

std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (;;) {
        const size_t nl = text.find('\n', start);
        if (nl == std::string::npos) {
            lines.push_back(text.substr(start));
            return lines;
        }
        lines.push_back(text.substr(start, nl - start));
        start = nl + 1;
    }
}

bool SameColor(SDL_Color a, SDL_Color b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

}  // namespace

SceneRenderer::SceneRenderer(SDL_Renderer* renderer, std::string assetDir)
    : renderer_(renderer), sprites_(renderer, std::move(assetDir)), texts_(renderer) {}

void SceneRenderer::Mix(const void* data, size_t size) {
    // FNV-1a: cheap, and a changed picture changes it.
    const auto* p = static_cast<const uint8_t*>(data);
    for (size_t i = 0; i < size; ++i) fingerprint_ = (fingerprint_ ^ p[i]) * 1099511628211ull;
}

uint64_t SceneRenderer::Fingerprint(int outW, int outH) {
    viewport_ = Viewport::Fit(outW, outH);
    recording_ = true;
    fingerprint_ = 14695981039346656037ull;
    Mix(&outW, sizeof outW);
    Mix(&outH, sizeof outH);
    DrawScene();
    DrawFocusRing();
    DrawAdOverlays();
    recording_ = false;
    return fingerprint_;
}

void SceneRenderer::Render(int outW, int outH) {
    viewport_ = Viewport::Fit(outW, outH);
    stats_ = {};
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    DrawScene();
    DrawFocusRing();
    DrawAdOverlays();
    SDL_RenderSetClipRect(renderer_, nullptr);
    sprites_.EndFrame();
    texts_.EndFrame();
}

SDL_FRect SceneRenderer::ToPixels(const LogicalRect& r) const {
    const float s = viewport_.scale;
    return {viewport_.PixelX(r.x0), viewport_.PixelY(r.y1), r.Width() * s, r.Height() * s};
}

LogicalRect SceneRenderer::WorldRect(const GameObject& obj) const {
    const Vector3 p = obj.position();
    const Vector3 s = obj.lossyScale();
    return LogicalRect::Centred({p.x, p.y}, {obj.size.x * std::fabs(s.x), obj.size.y * std::fabs(s.y)});
}

void SceneRenderer::DrawScene() {
    // Nothing of the game spills into the letterbox bars.
    const SDL_FRect screen = ToPixels({0, 0, kLogicalWidth, kLogicalHeight});
    SDL_Rect clip{static_cast<int>(std::lround(screen.x)), static_cast<int>(std::lround(screen.y)),
                  static_cast<int>(std::lround(screen.w)), static_cast<int>(std::lround(screen.h))};
    SetClip(&clip);
    // Index loop: the root list does not change while drawing, but keep it
    // cheap and safe against a destroyed root still being listed.
    const auto& roots = Engine::Instance().Roots();
    for (size_t i = 0; i < roots.size(); ++i) DrawObject(*roots[i], &clip);
    SetClip(nullptr);
}

void SceneRenderer::SetClip(const SDL_Rect* clip) {
    if (recording_) {
        const SDL_Rect none{};
        Mix(clip ? clip : &none, sizeof(SDL_Rect));
    } else {
        SDL_RenderSetClipRect(renderer_, clip);
    }
}

void SceneRenderer::DrawAdOverlays() {
    AdOverlayView::Draw(*this);
}

void SceneRenderer::DrawObject(GameObject& obj, const SDL_Rect* clip) {
    if (!obj.activeSelf() || obj.IsDestroyed()) return;
    const RectMask* mask = nullptr;
    for (const auto& c : obj.components()) {
        if (!c->enabled) continue;
        if (auto* image = ComponentCast<Image>(c.get())) {
            DrawImage(obj, *image);
        } else if (auto* text = ComponentCast<Text>(c.get())) {
            DrawText(obj, *text);
        } else if (auto* m = ComponentCast<RectMask>(c.get())) {
            mask = m;
        }
    }
    if (obj.children().empty()) return;
    const SDL_Rect* childClip = clip;
    SDL_Rect mine{};
    if (mask) {
        const SDL_FRect f = ToPixels(WorldRect(obj));
        const int x0 = static_cast<int>(std::lround(f.x)), y0 = static_cast<int>(std::lround(f.y));
        mine = {x0, y0, static_cast<int>(std::lround(f.x + f.w)) - x0, static_cast<int>(std::lround(f.y + f.h)) - y0};
        if (clip && !SDL_IntersectRect(clip, &mine, &mine)) return;
        if (mine.w <= 0 || mine.h <= 0) return;
        SetClip(&mine);
        childClip = &mine;
        ++stats_.clipped;
    }
    for (const auto& child : obj.children()) DrawObject(*child, childClip);
    if (mask) SetClip(clip);
}

void SceneRenderer::FillRect(const LogicalRect& r, Color c) {
    if (c.a <= 0 || r.Width() <= 0 || r.Height() <= 0) return;
    const SDL_FRect d = ToPixels(r);
    if (recording_) {
        Mix(&d, sizeof d);
        Mix(&c, sizeof c);
        return;
    }
    const uint8_t a = ToByte(c.a);
    SDL_SetRenderDrawBlendMode(renderer_, a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, ToByte(c.r), ToByte(c.g), ToByte(c.b), a);
    SDL_RenderFillRectF(renderer_, &d);
    ++stats_.rects;
}

void SceneRenderer::DrawSprite(const Sprite* sprite, const LogicalRect& r, Color tint) {
    if (tint.a <= 0 || r.Width() <= 0 || r.Height() <= 0) return;
    const SDL_FRect d = ToPixels(r);
    const int w = static_cast<int>(std::lround(d.w)), h = static_cast<int>(std::lround(d.h));
    if (w < 1 || h < 1) return;
    if (recording_) {
        const auto spriteId = reinterpret_cast<uintptr_t>(sprite);  // which sprite, by address
        Mix(&spriteId, sizeof spriteId);
        Mix(&d, sizeof d);
        Mix(&tint, sizeof tint);
        return;
    }
    SpriteCache::Lookup tex;
    if (!sprites_.Get(sprite, w, h, tex)) {
        FillRect(r, {1, 0, 1, tint.a});  // missing art shows up, loudly
        return;
    }
    const uint8_t a = ToByte(tint.a);
    SDL_SetTextureColorMod(tex.texture, ToByte(tint.r), ToByte(tint.g), ToByte(tint.b));
    SDL_SetTextureAlphaMod(tex.texture, a);
    SDL_SetTextureBlendMode(tex.texture, tex.opaque && a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    if (tex.exact) {
        // Whole pixels for a texture made at this very size: crisp.
        const SDL_Rect dst{static_cast<int>(std::lround(d.x)), static_cast<int>(std::lround(d.y)), w, h};
        SDL_RenderCopy(renderer_, tex.texture, nullptr, &dst);
    } else {
        SDL_RenderCopyF(renderer_, tex.texture, nullptr, &d);
    }
    ++stats_.images;
}

void SceneRenderer::DrawImage(GameObject& obj, Image& image) {
    const LogicalRect r = WorldRect(obj);
    const Button* button = obj.GetComponent<Button>();
    const Sprite* sprite = button ? button->CurrentSprite(image.sprite) : image.sprite;
    if (sprite) {
        DrawSprite(sprite, r, image.color);
    } else {
        FillRect(r, image.color);
    }
}

void SceneRenderer::DrawLabel(const std::string& text, Vector2 centre, int fontSize, Color c, bool bold) {
    if (recording_) {
        Mix(text.data(), text.size());
        Mix(&centre, sizeof centre);
        Mix(&fontSize, sizeof fontSize);
        Mix(&c, sizeof c);
        Mix(&bold, sizeof bold);
        return;
    }
    TextRenderer::Line line;
    const int px = static_cast<int>(std::lround(static_cast<float>(fontSize) * viewport_.scale));
    if (px < 1 || !texts_.RenderLine(text, px, bold, 0, line)) return;
    const SDL_Rect dst{static_cast<int>(std::lround(viewport_.PixelX(centre.x) - static_cast<float>(line.w) / 2)),
                       static_cast<int>(std::lround(viewport_.PixelY(centre.y) - static_cast<float>(line.h) / 2)),
                       line.w, line.h};
    SDL_SetTextureColorMod(line.texture, ToByte(c.r), ToByte(c.g), ToByte(c.b));
    SDL_SetTextureAlphaMod(line.texture, ToByte(c.a));
    SDL_RenderCopy(renderer_, line.texture, nullptr, &dst);
    ++stats_.texts;
}

void SceneRenderer::DrawText(GameObject& obj, Text& text) {
    if (text.text.empty()) return;
    const std::vector<UIVertex>& mesh = text.Mesh();
    const Vector3 pos = obj.position();
    const Vector3 scale = obj.lossyScale();
    if (recording_) {
        // Everything the drawing below reads.
        Mix(text.text.data(), text.text.size());
        Mix(mesh.data(), mesh.size() * sizeof(UIVertex));
        Mix(&pos, sizeof pos);
        Mix(&scale, sizeof scale);
        Mix(&text.fontSize, sizeof text.fontSize);
        Mix(&text.bold, sizeof text.bold);
        Mix(&text.alignment, sizeof text.alignment);
        Mix(&text.outlineWidth, sizeof text.outlineWidth);
        Mix(&text.outlineColor, sizeof text.outlineColor);
        Mix(&text.color, sizeof text.color);
        return;
    }
    const float s = viewport_.scale;
    const float ax = std::fabs(scale.x), ay = std::fabs(scale.y);
    if (ax <= 0 || ay <= 0) return;
    const int px = static_cast<int>(std::lround(static_cast<float>(text.fontSize) * ay * s));
    if (px < 1) return;
    const int outlinePx =
        text.outlineWidth > 0 ? std::max(1, static_cast<int>(std::lround(text.outlineWidth * ay * s))) : 0;
    const HAlign halign = HorizontalOf(text.alignment);
    const std::vector<std::string> lines = SplitLines(text.text);

    for (size_t i = 0; i < lines.size() && 4 * i + 3 < mesh.size(); ++i) {
        if (lines[i].empty()) continue;
        TextRenderer::Line glyphs;
        if (!texts_.RenderLine(lines[i], px, text.bold, 0, glyphs)) continue;
        // The rendered line's size in the text's local units.
        const float tw = static_cast<float>(glyphs.w) / (s * ax);
        const float th = static_cast<float>(glyphs.h) / (s * ay);

        P2 q[4];
        SDL_Color col[4];
        for (int k = 0; k < 4; ++k) {
            const UIVertex& v = mesh[4 * i + static_cast<size_t>(k)];
            q[k] = {v.position[0], v.position[1]};
            col[k] = {v.color.r, v.color.g, v.color.b, v.color.a};
        }
        // A rect without width or height: lay the line out around its point.
        if (std::fabs(q[1].x - q[0].x) < 1e-4f) {
            const float c = (q[0].x + q[1].x) * 0.5f;
            const float left = halign == HAlign::Left ? c : halign == HAlign::Right ? c - tw : c - tw * 0.5f;
            q[0].x = q[3].x = left;
            q[1].x = q[2].x = left + tw;
        }
        if (std::fabs(q[0].y - q[3].y) < 1e-4f) {
            const float c = (q[0].y + q[3].y) * 0.5f;
            q[0].y = q[1].y = c + th * 0.5f;
            q[3].y = q[2].y = c - th * 0.5f;
        }
        const float du = tw / (q[1].x - q[0].x);
        const float dv = th / (q[0].y - q[3].y);
        const float u0 = halign == HAlign::Left ? 0.0f : halign == HAlign::Right ? 1.0f - du : 0.5f - du * 0.5f;
        const float v0 = 0.5f - dv * 0.5f;
        const float us[4] = {u0, u0 + du, u0 + du, u0};
        const float vs[4] = {v0, v0, v0 + dv, v0 + dv};

        SDL_Vertex verts[4];
        for (int k = 0; k < 4; ++k) {
            const P2 p = Bilerp(q, us[k], vs[k]);
            verts[k].position = {viewport_.PixelX(pos.x + p.x * scale.x), viewport_.PixelY(pos.y + p.y * scale.y)};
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
            if (texts_.RenderLine(lines[i], px, text.bold, outlinePx, ring)) {
                const SDL_Rect dst{origin.x - outlinePx, origin.y - outlinePx, ring.w, ring.h};
                SDL_SetTextureColorMod(ring.texture, ToByte(text.outlineColor.r), ToByte(text.outlineColor.g),
                                       ToByte(text.outlineColor.b));
                SDL_SetTextureAlphaMod(ring.texture, ToByte(text.outlineColor.a * text.color.a));
                SDL_RenderCopy(renderer_, ring.texture, nullptr, &dst);
            }
        }

        const bool uniform = SameColor(verts[0].color, verts[1].color) && SameColor(verts[0].color, verts[2].color) &&
                             SameColor(verts[0].color, verts[3].color);
        const bool upright = verts[0].position.y == verts[1].position.y && verts[3].position.y == verts[2].position.y &&
                             verts[0].position.x == verts[3].position.x && verts[1].position.x == verts[2].position.x;
        if (uniform && upright) {
            const SDL_FRect dst{verts[0].position.x, verts[0].position.y, verts[1].position.x - verts[0].position.x,
                                verts[3].position.y - verts[0].position.y};
            SDL_SetTextureColorMod(glyphs.texture, verts[0].color.r, verts[0].color.g, verts[0].color.b);
            SDL_SetTextureAlphaMod(glyphs.texture, verts[0].color.a);
            SDL_RenderCopyF(renderer_, glyphs.texture, nullptr, &dst);
        } else {
            static const int kIndices[6] = {0, 1, 2, 0, 2, 3};
            SDL_SetTextureColorMod(glyphs.texture, 255, 255, 255);
            SDL_SetTextureAlphaMod(glyphs.texture, 255);
            SDL_RenderGeometry(renderer_, glyphs.texture, verts, 4, kIndices, 6);
        }
        ++stats_.texts;
    }
}
