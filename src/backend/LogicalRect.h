// A rectangle in the 640 x 960 logical screen (origin bottom-left, y up).
#pragma once

#include "platform/Math.h"

struct LogicalRect {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool Contains(Vector2 p) const { return p.x >= x0 && p.x <= x1 && p.y >= y0 && p.y <= y1; }
    float Width() const { return x1 - x0; }
    float Height() const { return y1 - y0; }
    static LogicalRect Centred(Vector2 centre, Vector2 size) {
        return {centre.x - size.x / 2, centre.y - size.y / 2, centre.x + size.x / 2, centre.y + size.y / 2};
    }
};
