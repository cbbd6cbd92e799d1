// Text gradient mesh effect: colours by height between the top and bottom
// colour, the flat-mesh case, and that nothing but the colour changes.
#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <vector>

#include "platform/UI.h"
#include "util/TextGradient.h"

// Failure messages show colours as (r,g,b,a).
static void PrintTo(const Color32& c, std::ostream* os) {
    *os << "(" << int(c.r) << "," << int(c.g) << "," << int(c.b) << "," << int(c.a) << ")";
}

namespace {

UIVertex At(float x, float y) {
    UIVertex v{};
    v.position[0] = x;
    v.position[1] = y;
    v.position[2] = 0.5f;
    v.normal[2] = -1.0f;
    v.tangent[0] = 1.0f;
    v.tangent[3] = -1.0f;
    v.color = {10, 20, 30, 40};
    v.uv0[0] = x * 0.01f;
    v.uv0[1] = y * 0.01f;
    return v;
}

// One line of text: a quad from y = -10 (bottom) to y = 30 (top) plus a
// vertex at mid height and one at a quarter.
std::vector<UIVertex> OneLine() {
    return {At(0, 30), At(50, 30), At(50, -10), At(0, -10), At(25, 10), At(25, 0)};
}

struct GradientCase {
    const char* name;
    bool keepDefaults;
    Color32 top;
    Color32 bottom;
    Color32 atTop, atBottom, atMiddle, atQuarter;
};

TEST(TextGradient, ColoursVerticesByHeight) {
    const GradientCase cases[] = {
        {"defaults white to black",
         true,
         {255, 255, 255, 255},
         {0, 0, 0, 255},
         {255, 255, 255, 255},
         {0, 0, 0, 255},
         {127, 127, 127, 255},
         {63, 63, 63, 255}},
        {"red top",
         false,
         {255, 0, 0, 255},
         {0, 0, 0, 255},
         {255, 0, 0, 255},
         {0, 0, 0, 255},
         {127, 0, 0, 255},
         {63, 0, 0, 255}},
        {"falling channels and alpha",
         false,
         {0, 100, 200, 0},
         {200, 100, 0, 255},
         {0, 100, 200, 0},
         {200, 100, 0, 255},
         {100, 100, 100, 127},
         {150, 100, 50, 191}},
    };
    for (const auto& c : cases) {
        TextGradient gradient;
        if (!c.keepDefaults) {
            gradient.topColor = c.top;
            gradient.bottomColor = c.bottom;
        }
        auto verts = OneLine();
        gradient.ModifyMesh(verts);
        EXPECT_EQ(verts[0].color, c.atTop) << c.name;
        EXPECT_EQ(verts[1].color, c.atTop) << c.name;
        EXPECT_EQ(verts[2].color, c.atBottom) << c.name;
        EXPECT_EQ(verts[3].color, c.atBottom) << c.name;
        EXPECT_EQ(verts[4].color, c.atMiddle) << c.name;
        EXPECT_EQ(verts[5].color, c.atQuarter) << c.name;
    }
}

TEST(TextGradient, DefaultsAreOpaqueWhiteOverOpaqueBlack) {
    TextGradient gradient;
    EXPECT_EQ(gradient.topColor, (Color32{255, 255, 255, 255}));
    EXPECT_EQ(gradient.bottomColor, (Color32{0, 0, 0, 255}));
}

TEST(TextGradient, FlatMeshTakesTheTopColour) {
    TextGradient gradient;
    gradient.topColor = {12, 34, 56, 78};
    std::vector<UIVertex> verts = {At(0, 5), At(10, 5), At(20, 5)};
    gradient.ModifyMesh(verts);
    for (const auto& v : verts) EXPECT_EQ(v.color, (Color32{12, 34, 56, 78}));

    std::vector<UIVertex> single = {At(3, -7)};
    gradient.ModifyMesh(single);
    EXPECT_EQ(single[0].color, (Color32{12, 34, 56, 78}));
}

TEST(TextGradient, EmptyMeshStaysEmpty) {
    TextGradient gradient;
    std::vector<UIVertex> verts;
    gradient.ModifyMesh(verts);
    EXPECT_TRUE(verts.empty());
}

TEST(TextGradient, LeavesEverythingButTheColourAlone) {
    TextGradient gradient;
    const auto before = OneLine();
    auto after = before;
    gradient.ModifyMesh(after);
    ASSERT_EQ(after.size(), before.size());
    for (size_t i = 0; i < before.size(); ++i) {
        UIVertex expected = before[i];
        expected.color = after[i].color;
        EXPECT_EQ(std::memcmp(&expected, &after[i], sizeof(UIVertex)), 0) << "vertex " << i;
    }
}

TEST(TextGradient, RecoloursAgainOnEveryRebuild) {
    TextGradient gradient;
    auto verts = OneLine();
    gradient.ModifyMesh(verts);
    gradient.topColor = {0, 255, 0, 255};
    gradient.ModifyMesh(verts);
    EXPECT_EQ(verts[0].color, (Color32{0, 255, 0, 255}));
    EXPECT_EQ(verts[4].color, (Color32{0, 127, 0, 255}));
}

// Through the UI model: a label's mesh comes out of Text with the gradient
// applied, top edge in the top colour (the mesh is built y-up).
TEST(TextGradient, ColoursATwoLineLabelBuiltByTheUiModel) {
    TextGradient gradient;
    Text label;
    label.text = "777\n777";
    label.meshEffects.push_back(&gradient);
    const std::vector<UIVertex>& mesh = label.Mesh();
    ASSERT_EQ(mesh.size(), 8u) << "one quad per line";
    // Quads run top-left, top-right, bottom-right, bottom-left.
    EXPECT_EQ(mesh[0].color, (Color32{255, 255, 255, 255}));
    EXPECT_EQ(mesh[1].color, (Color32{255, 255, 255, 255}));
    EXPECT_EQ(mesh[2].color, (Color32{127, 127, 127, 255})) << "seam between the lines";
    EXPECT_EQ(mesh[4].color, (Color32{127, 127, 127, 255})) << "seam between the lines";
    EXPECT_EQ(mesh[6].color, (Color32{0, 0, 0, 255}));
    EXPECT_EQ(mesh[7].color, (Color32{0, 0, 0, 255}));

    gradient.topColor = {255, 0, 0, 255};
    label.text = "7";  // a rebuild hands the new mesh to the effect again
    const std::vector<UIVertex>& rebuilt = label.Mesh();
    ASSERT_EQ(rebuilt.size(), 4u);
    EXPECT_EQ(rebuilt[0].color, (Color32{255, 0, 0, 255}));
    EXPECT_EQ(rebuilt[3].color, (Color32{0, 0, 0, 255}));
}

}  // namespace
