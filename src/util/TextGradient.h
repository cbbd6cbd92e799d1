// Vertical two-colour gradient for a text label: the highest vertex takes
// topColor, the lowest bottomColor, and every vertex between a linear mix by
// its height. The label's own colour is replaced, not mixed in.
#pragma once

#include <vector>

#include "platform/UIVertex.h"

class TextGradient : public IMeshModifier {
public:
    Color32 topColor;
    Color32 bottomColor;

    TextGradient();

    // Recolours the vertices in place; a mesh of one height (a flat run of
    // vertices) takes topColor throughout.
    void ModifyMesh(std::vector<UIVertex>& verts) override;
};
