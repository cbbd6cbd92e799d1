// Gradient mesh effect: two passes over the vertices, one for the height
// range and one to recolour.
#include "util/TextGradient.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

uint8_t Mix(uint8_t bottom, uint8_t top, float t) {
    const float value = static_cast<float>(bottom) + t * (static_cast<float>(top) - static_cast<float>(bottom));
    // t is within [0, 1], so value is within [0, 255]: the cut is in range.
    return static_cast<uint8_t>(static_cast<int>(value));
}

}  // namespace

TextGradient::TextGradient() : topColor{255, 255, 255, 255}, bottomColor{0, 0, 0, 255} {}

void TextGradient::ModifyMesh(std::vector<UIVertex>& verts) {
    if (verts.empty()) return;

    float minY = verts[0].position[1];
    float maxY = verts[0].position[1];
    for (const UIVertex& v : verts) {
        minY = std::min(minY, v.position[1]);
        maxY = std::max(maxY, v.position[1]);
    }
    const float span = maxY - minY;

    for (size_t i = 0; i < verts.size(); ++i) {
        UIVertex vertex = verts[i];
        float t = 1.0f;  // no height to spread over: all top colour
        if (span > 0.0f) {
            t = (vertex.position[1] - minY) / span;
            // A position that is not a number must not reach the integer
            // cut; it is drawn in the top colour.
            t = std::isnan(t) ? 1.0f : std::clamp(t, 0.0f, 1.0f);
        }
        vertex.color = Color32{Mix(bottomColor.r, topColor.r, t), Mix(bottomColor.g, topColor.g, t),
                               Mix(bottomColor.b, topColor.b, t), Mix(bottomColor.a, topColor.a, t)};
        verts[i] = vertex;
    }
}
