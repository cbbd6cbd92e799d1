// Where the 640 x 960 logical screen sits in the renderer's output pixels:
// the largest centred fit (black bars on the long sides), and the mapping
// between logical points (origin bottom-left, y up) and output pixels
// (origin top-left, y down).
#pragma once

#include <algorithm>

#include "platform/Math.h"
#include "platform/UI.h"

struct Viewport {
    int outW = static_cast<int>(kLogicalWidth);
    int outH = static_cast<int>(kLogicalHeight);
    float scale = 1;  // output pixels per logical unit
    float x0 = 0;     // pixel of the logical screen's left edge
    float y0 = 0;     // pixel of the logical screen's top edge

    static Viewport Fit(int outW, int outH) {
        Viewport v;
        v.outW = std::max(1, outW);
        v.outH = std::max(1, outH);
        v.scale = std::min(static_cast<float>(v.outW) / kLogicalWidth, static_cast<float>(v.outH) / kLogicalHeight);
        v.x0 = (static_cast<float>(v.outW) - kLogicalWidth * v.scale) * 0.5f;
        v.y0 = (static_cast<float>(v.outH) - kLogicalHeight * v.scale) * 0.5f;
        return v;
    }

    float PixelX(float lx) const { return x0 + lx * scale; }
    float PixelY(float ly) const { return y0 + (kLogicalHeight - ly) * scale; }
    Vector2 ToLogical(float px, float py) const { return {(px - x0) / scale, kLogicalHeight - (py - y0) / scale}; }
};
