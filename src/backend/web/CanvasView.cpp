// Draw list to canvas calls.
#include "backend/web/CanvasView.h"

#include <emscripten.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

// clang-format off
EM_JS(void, vf_canvas_begin, (), { Module.vfCanvas.begin(); });
EM_JS(void, vf_canvas_end, (), { Module.vfCanvas.end(); });
// Colours cross into JavaScript as signed ints; the unsigned shift by 0 restores the 32-bit value
// Rgba packed.
EM_JS(void, vf_canvas_rect, (double x0, double y0, double x1, double y1, int rgba), {
    Module.vfCanvas.rect(x0, y0, x1, y1, rgba >>> 0);
});
EM_JS(void, vf_canvas_sprite, (const char* name, double x0, double y0, double x1, double y1, int rgba), {
    Module.vfCanvas.sprite(UTF8ToString(name), x0, y0, x1, y1, rgba >>> 0);
});
// quad holds four x,y pairs and corners four packed colours. Shifting a byte address right by 2
// gives its index in the 4-byte heap views. The subarrays are views of Paint's stack arrays, not
// copies, so the painter may use them only during this call.
EM_JS(void, vf_canvas_text, (const char* text, const float* quad, const int* corners, int align, double size,
                             int bold, double outline, int outlineRgba), {
    Module.vfCanvas.text(UTF8ToString(text), HEAPF32.subarray(quad >> 2, (quad >> 2) + 8),
                         HEAP32.subarray(corners >> 2, (corners >> 2) + 4), align, size, !!bold, outline,
                         outlineRgba >>> 0);
});
EM_JS(void, vf_canvas_label, (const char* text, double x, double y, double size, int rgba, int bold), {
    Module.vfCanvas.label(UTF8ToString(text), x, y, size, rgba >>> 0, !!bold);
});
EM_JS(void, vf_canvas_push_clip, (double x0, double y0, double x1, double y1), {
    Module.vfCanvas.pushClip(x0, y0, x1, y1);
});
EM_JS(void, vf_canvas_pop_clip, (), { Module.vfCanvas.popClip(); });
// clang-format on

uint32_t Byte(float v) {
    // Clamping first keeps an out-of-range channel from spilling into its neighbours in Rgba.
    // Rounding is to nearest: 0.5 gives 127.5 and so 128.
    return static_cast<uint32_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

// Packs red in the top byte and alpha in the lowest. Opaque red is 0xFF0000FF, which is negative
// as an int and reads as 4278190335 again on the page. Byte returns uint32_t so that the shift by
// 24 stays unsigned.
int Rgba(Color c) {
    return static_cast<int>((Byte(c.r) << 24) | (Byte(c.g) << 16) | (Byte(c.b) << 8) | Byte(c.a));
}

}  // namespace

void CanvasView::Paint(const DrawList& list) {
    vf_canvas_begin();
    // List order must be kept: later commands are drawn after earlier ones, and a PushClip or
    // PopClip concerns the commands that follow it.
    for (const DrawCommand& c : list.commands) {
        const LogicalRect& r = c.rect;
        switch (c.kind) {
            case DrawCommand::Kind::Rect:
                vf_canvas_rect(r.x0, r.y0, r.x1, r.y1, Rgba(c.color));
                break;
            case DrawCommand::Kind::Sprite:
                vf_canvas_sprite(c.name.c_str(), r.x0, r.y0, r.x1, r.y1, Rgba(c.color));
                break;
            case DrawCommand::Kind::Text: {
                float quad[8];
                int corners[4];
                for (int k = 0; k < 4; ++k) {
                    quad[2 * k] = c.quad[k].x;
                    quad[2 * k + 1] = c.quad[k].y;
                    corners[k] = Rgba(c.corners[k]);
                }
                vf_canvas_text(c.name.c_str(), quad, corners, static_cast<int>(c.align), c.fontSize, c.bold ? 1 : 0,
                               c.outlineWidth, Rgba(c.outlineColor));
                break;
            }
            case DrawCommand::Kind::Label:
                // A label is placed by the centre of its rectangle: x0 = 100 and x1 = 300 give x =
                // 200.
                vf_canvas_label(c.name.c_str(), (r.x0 + r.x1) / 2, (r.y0 + r.y1) / 2, c.fontSize, Rgba(c.color),
                                c.bold ? 1 : 0);
                break;
            case DrawCommand::Kind::PushClip:
                vf_canvas_push_clip(r.x0, r.y0, r.x1, r.y1);
                break;
            case DrawCommand::Kind::PopClip:
                vf_canvas_pop_clip();
                break;
            case DrawCommand::Kind::Ring:
                // The page has no ring call, so the ring is sent as plain rectangles in the
                // command's one colour.
                for (const LogicalRect& side : FrontEnd::RingSides(c)) {
                    vf_canvas_rect(side.x0, side.y0, side.x1, side.y1, Rgba(c.color));
                }
                break;
        }
    }
    vf_canvas_end();
}
