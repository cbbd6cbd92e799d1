// The vertex a text's mesh is made of, and the mesh-effect hook: the UI hands
// a text's vertex list to each effect every time it rebuilds the mesh.
// Positions are in the text's own space with y growing upward, so the top of
// a glyph has the larger y (effects such as a vertical gradient rely on it).
#pragma once

#include <cstdint>
#include <vector>

struct Color32 {
    uint8_t r = 255, g = 255, b = 255, a = 255;
    bool operator==(const Color32&) const = default;
};

struct UIVertex {
    float position[3] = {0, 0, 0};
    float normal[3] = {0, 0, -1};
    float tangent[4] = {1, 0, 0, -1};
    Color32 color{};
    float uv0[2] = {0, 0};
};

class IMeshModifier {
public:
    virtual ~IMeshModifier() = default;
    virtual void ModifyMesh(std::vector<UIVertex>& verts) = 0;
};
