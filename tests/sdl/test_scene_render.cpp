// Scene drawing through the software renderer, no display: placement in the
// y-up logical space, tree order, blending, SVG sprites against librsvg's own
// rasterisation (at 1x and 2x), button looks, the missing-sprite placeholder,
// RectMask clipping, letterboxing, text alignment, mesh colours and outlines.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <ostream>

#include "backend/sdl/Offscreen.h"
#include "backend/sdl/SpriteCache.h"
#include "content/Build.h"
#include "platform/Engine.h"
#include "platform/Sprite.h"
#include "platform/UI.h"
#include "sdl/SdlTestUtil.h"
#include "support/Harness.h"

namespace {

// Renders a scene off screen and reads pixels back. The default target is 640 by 960, so one pixel
// is one logical unit. Logical y runs up and pixel rows run down, so a logical y lands near row
// 960 - y.
class SceneRenderTest : public ::testing::Test {
protected:
    // Replaces the target made in SetUp, so a test that wants another size calls this first and
    // checks ok() again.
    void Use(int w, int h) { target_ = std::make_unique<OffscreenRenderer>(w, h, VF_ASSET_DIR_BUILD); }
    void SetUp() override {
        Use(640, 960);
        ASSERT_TRUE(target_->ok()) << target_->error();
    }
    // A full-screen root with a solid background.
    GameObject* Screen(Color bg = {0, 0, 1, 1}) {
        GameObject* root = Build::Object(nullptr, "Screen", {320, 480}, {640, 960});
        // The default blue differs from the black of the letterbox bars. Tests that look for lit
        // pixels or compare sprites pass black instead.
        root->AddComponent<Image>()->color = bg;
        return root;
    }
    // Places obj so its world centre is at logical (x, y) under a screen root.
    static Vector2 Local(float x, float y) { return {x - 320, y - 480}; }

    // Takes target pixels with row 0 at the top, not the logical coordinates that Local takes.
    Rgba At(int x, int y) const { return Rgba::Of(target_->PixelAt(x, y)); }

    Harness harness_;
    std::unique_ptr<OffscreenRenderer> target_;
};

// The 40 x 40 square covers columns 80 to 120 and rows 840 to 880. The probes sit two pixels
// inside a corner and three outside each side. With y not flipped, the last probe would be red.
TEST_F(SceneRenderTest, SolidImageLandsOnItsLogicalRectWithYUp) {
    GameObject* root = Screen();
    Build::MakeImage(root, "Red", "", Local(100, 100), {40, 40}, {1, 0, 0, 1});
    target_->Render();
    // Logical (100, 100) is 100 px from the left and 100 px from the bottom.
    EXPECT_EQ(At(100, 859), Rgba(255, 0, 0)) << At(100, 859);
    EXPECT_EQ(At(82, 842), Rgba(255, 0, 0)) << At(82, 842);
    EXPECT_EQ(At(77, 859), Rgba(0, 0, 255)) << "left of the rect";
    EXPECT_EQ(At(123, 859), Rgba(0, 0, 255)) << "right of the rect";
    EXPECT_EQ(At(100, 100), Rgba(0, 0, 255)) << "the top of the screen";
}

TEST_F(SceneRenderTest, TreeOrderInactiveObjectsAndBlending) {
    // Logical y 500 is row 460 and y 200 is row 760. Under spans x 150 to 250 and Over only 175 to
    // 225, so x 160 still shows Under.
    GameObject* root = Screen();
    Build::MakeImage(root, "Under", "", Local(200, 500), {100, 100}, {1, 0, 0, 1});
    Build::MakeImage(root, "Over", "", Local(200, 500), {50, 50}, {0, 1, 0, 1});
    Build::MakeImage(root, "HalfWhite", "", Local(400, 500), {50, 50}, {1, 1, 1, 0.5f});
    GameObject* hidden = Build::Object(root, "Hidden", Local(500, 200), {80, 80});
    hidden->SetActive(false);
    Build::MakeImage(hidden, "HiddenChild", "", {0, 0}, {80, 80}, {1, 1, 0, 1});
    target_->Render();
    EXPECT_EQ(At(200, 460), Rgba(0, 255, 0)) << "later sibling on top";
    EXPECT_EQ(At(160, 460), Rgba(255, 0, 0));
    // Half white over blue: red rises from 0 to about 128, while blue is 255 in both colours and
    // stays there.
    const Rgba half = At(400, 460);
    EXPECT_NEAR(half.r, 128, 2) << half;
    EXPECT_NEAR(half.b, 255, 2) << half;
    EXPECT_EQ(At(500, 760), Rgba(0, 0, 255)) << "child of an inactive object drawn";
}

// A window size and the sprite to draw in it. The cases in use all have the screen's 2:3 shape, so
// there are no bars, and they cover scales 1, 2 and 1.5.
struct ScaleCase {
    int w, h;
    const char* sprite;
};
// Names the case in test listings (not its bytes).
inline void PrintTo(const ScaleCase& c, std::ostream* os) {
    *os << c.sprite << " at " << c.w << " by " << c.h;
}

class SpriteScaleTest : public SceneRenderTest, public ::testing::WithParamInterface<ScaleCase> {};

// The sprite on screen is librsvg's picture of the SVG at the on-screen pixel
// size: crisp at any window size, not an upscaled small texture.
TEST_P(SpriteScaleTest, SpriteMatchesTheSvgRasterisedAtTheRealPixelSize) {
    const ScaleCase c = GetParam();
    Use(c.w, c.h);
    ASSERT_TRUE(target_->ok());
    GameObject* root = Screen({0, 0, 0, 1});
    Build::MakeImage(root, "Art", c.sprite, Local(320, 480), {160, 80});
    target_->Render();

    // Width alone gives the scale because the cases keep the 2:3 shape. For 960 x 1440 it is 1.5,
    // so the 160 x 80 sprite must be rasterised at 240 x 120.
    const float scale = static_cast<float>(c.w) / 640.0f;
    const int pw = static_cast<int>(std::lround(160 * scale)), ph = static_cast<int>(std::lround(80 * scale));
    std::string error;
    SurfacePtr alone(RasteriseSvg(std::string(VF_ASSET_DIR_BUILD) + "/" + c.sprite + ".svg", pw, ph, &error));
    ASSERT_TRUE(alone) << error;
    // Top left pixel of the sprite, which is centred on the screen, so the direction of y does not
    // matter. At 1280 x 1920 the sprite is 320 x 160 and starts at (480, 880).
    const int x0 = c.w / 2 - pw / 2, y0 = c.h / 2 - ph / 2;
    int compared = 0, worst = 0;
    for (int y = 0; y < ph; y += 3) {
        for (int x = 0; x < pw; x += 3) {
            const Rgba src = Rgba::Of(SurfacePixel(alone.get(), x, y));
            // Over black: the straight colour times its alpha.
            const Rgba expect(src.r * src.a / 255, src.g * src.a / 255, src.b * src.a / 255);
            const Rgba got = At(x0 + x, y0 + y);
            // Keeps the maximum, not an average, so one sampled pixel off by more than the limit
            // fails the test.
            worst = std::max(worst, got.Distance(expect));
            ++compared;
        }
    }
    // Guards against a loop that compared nothing. At 1x, every third pixel gives 54 x 27 = 1458
    // samples.
    EXPECT_GT(compared, 100);
    EXPECT_LE(worst, 12) << "largest channel difference from librsvg's own picture";
}

INSTANTIATE_TEST_SUITE_P(Scales, SpriteScaleTest,
                         ::testing::Values(ScaleCase{640, 960, "btn_spin"}, ScaleCase{1280, 1920, "btn_spin"},
                                           ScaleCase{960, 1440, "btn_stop"}));

// Draws the same button in three states and asks which of the three SVG looks it is closest to.
// The drawn button need not match its look pixel for pixel.
TEST_F(SceneRenderTest, ButtonShowsItsNormalPressedAndDisabledLooks) {
    GameObject* root = Screen({0, 0, 0, 1});
    Button* b = Build::MakeButton(root, "BTN_Spin", "spin", Local(320, 480), {160, 80}, [] {});
    // Returns a surface, so it can only use a non-fatal check; the ASSERT after the three calls
    // stops the test before a null surface is read.
    auto looks = [&](const char* name) {
        std::string error;
        SurfacePtr s(RasteriseSvg(std::string(VF_ASSET_DIR_BUILD) + "/" + name + ".svg", 160, 80, &error));
        EXPECT_TRUE(s) << error;
        return s;
    };
    SurfacePtr normal = looks("btn_spin"), pressed = looks("btn_spin_pressed"), disabled = looks("btn_spin_disabled");
    ASSERT_TRUE(normal && pressed && disabled);
    // Distance of the drawn button from one look (sum over a grid).
    auto distance = [&](const SurfacePtr& look) {
        long sum = 0;
        for (int y = 0; y < 80; y += 4) {
            for (int x = 0; x < 160; x += 4) {
                const Rgba src = Rgba::Of(SurfacePixel(look.get(), x, y));
                const Rgba expect(src.r * src.a / 255, src.g * src.a / 255, src.b * src.a / 255);
                // (240, 440) is the top left of the 160 x 80 button centred at (320, 480).
                sum += At(240 + x, 440 + y).Distance(expect);
            }
        }
        return sum;
    };
    struct Case {
        const char* state;
        bool held, interactable;
        const SurfacePtr* expected;
    };
    const Case cases[] = {
        {"normal", false, true, &normal}, {"held", true, true, &pressed}, {"disabled", false, false, &disabled}};
    for (const Case& c : cases) {
        // The state is set straight on the button with no pointer event, so each Render must pick
        // the look from the current fields and not from the previous frame.
        b->held = c.held;
        b->interactable = c.interactable;
        target_->Render();
        const long dn = distance(normal), dp = distance(pressed), dd = distance(disabled);
        const long best = std::min({dn, dp, dd});
        // Compares against the smallest distance, so a tie passes. The looks have to differ from
        // each other for this to tell them apart.
        EXPECT_EQ(distance(*c.expected), best)
            << c.state << ": normal " << dn << ", pressed " << dp << ", disabled " << dd;
    }
}

TEST_F(SceneRenderTest, MissingSpriteDrawsMagentaAndLogsOneErrorOnce) {
    GameObject* root = Screen();
    Build::MakeImage(root, "Lost", "no_such_sprite_for_render_test", Local(320, 480), {100, 100});
    target_->Render();
    // The second frame meets the same missing sprite again and must not add another error line.
    target_->Render();
    EXPECT_EQ(At(320, 480), Rgba(255, 0, 255)) << At(320, 480);
    int lines = 0;
    for (const std::string& line : harness_.ErrorLines()) {
        if (line.find("no_such_sprite_for_render_test") != std::string::npos) ++lines;
    }
    EXPECT_EQ(lines, 1) << harness_.LogTail();
}

// The tint multiplies the sprite's colours, so pure red leaves no green or blue anywhere, while
// red keeps the sprite's own shading.
TEST_F(SceneRenderTest, ImageColourTintsItsSprite) {
    GameObject* root = Screen({0, 0, 0, 1});
    Build::MakeImage(root, "RedSpin", "btn_spin", Local(320, 480), {160, 80}, {1, 0, 0, 1});
    target_->Render();
    int lit = 0;
    for (int x = 250; x < 390; x += 5) {
        const Rgba p = At(x, 480);
        EXPECT_EQ(p.g, 0) << "x " << x << ": " << p;
        EXPECT_EQ(p.b, 0) << "x " << x << ": " << p;
        if (p.r > 40) ++lit;
    }
    // Of the 28 samples along the middle row, more than 10 must be visibly red; otherwise a sprite
    // that was not drawn at all would pass the zero checks above.
    EXPECT_GT(lit, 10);
}

TEST_F(SceneRenderTest, RectMaskClipsChildrenAndNestedMasksIntersect) {
    GameObject* root = Screen();
    GameObject* outer = Build::Object(root, "Outer", Local(320, 480), {200, 200});  // x 220..420, y 380..580
    outer->AddComponent<RectMask>();
    GameObject* inner = Build::Object(outer, "Inner", {100, 0}, {200, 100});  // x 320..520, y 430..530
    inner->AddComponent<RectMask>();
    // Centred at (420, 480) and 600 wide, so it covers x 120 to 720 and reaches the first four
    // probes below. Only the masks, which overlap in x 320 to 420 and y 430 to 530, keep it off
    // three of them.
    Build::MakeImage(inner, "Big", "", {0, 0}, {600, 600}, {1, 0, 0, 1});
    Build::MakeImage(root, "AfterMask", "", Local(600, 900), {20, 20}, {0, 1, 0, 1});
    target_->Render();
    EXPECT_EQ(At(370, 480), Rgba(255, 0, 0)) << "inside both masks";
    EXPECT_EQ(At(300, 480), Rgba(0, 0, 255)) << "inside outer only";
    EXPECT_EQ(At(450, 480), Rgba(0, 0, 255)) << "inside inner only";
    // Row 400 is logical y 560: inside outer, which ends at 580, but past inner, which ends at
    // 530.
    EXPECT_EQ(At(370, 400), Rgba(0, 0, 255)) << "above the inner mask";
    EXPECT_EQ(At(600, 60), Rgba(0, 255, 0)) << "clip not restored after the mask";
}

// At 960 high the scale is 1, so the screen is 640 wide with bars of (1000 - 640) / 2 = 180 pixels
// on each side.
TEST_F(SceneRenderTest, LetterboxCentresTheScreenAndKeepsTheBarsBlack) {
    Use(1000, 960);  // wider than 2:3: bars left and right
    GameObject* root = Screen();
    // Spans logical x -80 to 0, which is pixels 100 to 180 and so wholly inside the left bar.
    // Without clipping, the probe at 175 would be red.
    Build::MakeImage(root, "OffScreen", "", Local(-40, 480), {80, 80}, {1, 0, 0, 1});
    target_->Render();
    EXPECT_EQ(At(500, 480), Rgba(0, 0, 255));
    EXPECT_EQ(At(185, 480), Rgba(0, 0, 255)) << "left edge of the logical screen is at 180";
    EXPECT_EQ(At(175, 480), Rgba(0, 0, 0)) << "something spilled into the bar";
    EXPECT_EQ(At(825, 480), Rgba(0, 0, 0));
}

// The text rect is 400 wide around x 320, so its edges are at 120 and 520. Each case checks just
// the position that its anchor fixes.
struct AlignCase {
    TextAnchor anchor;
    const char* name;
    int expectLeft, expectRight;  // -1: not checked
    int expectCentre;
};
// Names the case in test listings (not its bytes).
inline void PrintTo(const AlignCase& c, std::ostream* os) {
    *os << c.name;
}

class TextAlignTest : public SceneRenderTest, public ::testing::WithParamInterface<AlignCase> {};

TEST_P(TextAlignTest, LineSitsInItsRectAsAligned) {
    const AlignCase c = GetParam();
    GameObject* root = Screen({0, 0, 0, 1});
    Build::MakeText(root, "Label", "Vorn 123", Local(320, 480), {400, 60}, 40, {1, 1, 1, 1}, c.anchor);
    target_->Render();
    // The box measures lit pixels, not the text rect. Glyphs can start a little inside their edge,
    // hence the tolerances below.
    const LitBox box = LitPixels(*target_, 0, 0, 640, 960, 100);
    ASSERT_GT(box.count, 50) << c.name << ": no text drawn";
    if (c.expectLeft >= 0) {
        EXPECT_NEAR(box.x0, c.expectLeft, 8) << c.name;
    }
    if (c.expectRight >= 0) {
        EXPECT_NEAR(box.x1, c.expectRight, 8) << c.name;
    }
    if (c.expectCentre >= 0) {
        EXPECT_NEAR((box.x0 + box.x1) / 2, c.expectCentre, 4) << c.name;
    }
    // Vertically centred on the line (rect centre, y 480).
    EXPECT_NEAR((box.y0 + box.y1) / 2, 480, 8) << c.name << " rows " << box.y0 << ".." << box.y1;
}

INSTANTIATE_TEST_SUITE_P(Anchors, TextAlignTest,
                         ::testing::Values(AlignCase{TextAnchor::MiddleLeft, "left", 120, -1, -1},
                                           AlignCase{TextAnchor::MiddleRight, "right", -1, 520, -1},
                                           AlignCase{TextAnchor::MiddleCenter, "centre", -1, -1, 320}));

// Colours the top edge of every quad red and the bottom edge blue.
class TopRedBottomBlue : public IMeshModifier {
public:
    // Relies on four vertices per quad with the two top ones first. If the text mesh changed its
    // vertex order, the gradient would turn or break up.
    void ModifyMesh(std::vector<UIVertex>& verts) override {
        for (size_t i = 0; i < verts.size(); ++i) {
            const bool top = (i % 4) < 2;
            verts[i].color = top ? Color32{255, 0, 0, 255} : Color32{0, 0, 255, 255};
        }
    }
};

TEST_F(SceneRenderTest, MeshVertexColoursShowAsAGradient) {
    GameObject* root = Screen({0, 0, 0, 1});
    Text* t = Build::MakeText(root, "Gradient", "HHHH", Local(320, 480), {400, 100}, 80);
    TopRedBottomBlue effect;
    // The text keeps a pointer to this local object, so it must stay alive for as long as the text
    // is rendered.
    t->meshEffects.push_back(&effect);
    target_->Render();
    const LitBox box = LitPixels(*target_, 0, 0, 640, 960, 60);
    ASSERT_GT(box.count, 100);
    // Average colour of lit pixels in the top and bottom quarter of the glyphs.
    auto average = [&](int y0, int y1) {
        long r = 0, b = 0, n = 0;
        for (int y = y0; y < y1; ++y) {
            for (int x = box.x0; x <= box.x1; ++x) {
                const Rgba p = At(x, y);
                // Leaves out the black background, which would pull both averages towards 0. If no
                // pixel qualifies, the result is 0, not a division by zero.
                if (p.r + p.b > 60) {
                    r += p.r;
                    b += p.b;
                    ++n;
                }
            }
        }
        return std::pair<long, long>{n ? r / n : 0, n ? b / n : 0};
    };
    const int quarter = (box.y1 - box.y0) / 4;
    const auto [topR, topB] = average(box.y0, box.y0 + quarter);
    // y1 is the last lit row, while average stops before its end row, hence the + 1.
    const auto [botR, botB] = average(box.y1 - quarter, box.y1 + 1);
    EXPECT_GT(topR, topB) << "top of the glyphs should be red-ish: r " << topR << " b " << topB;
    EXPECT_GT(botB, botR) << "bottom of the glyphs should be blue-ish: r " << botR << " b " << botB;
}

// Renders one text twice, changing only the outline between the frames, so the two white counts
// can be compared directly.
TEST_F(SceneRenderTest, OutlineIsDrawnBehindTheGlyphs) {
    GameObject* root = Screen({0, 0, 0, 1});
    Text* t = Build::MakeText(root, "Outlined", "OOO", Local(320, 480), {400, 100}, 60, {1, 1, 1, 1});
    auto count = [&](auto pred) {
        int n = 0;
        for (int y = 380; y < 580; ++y) {
            for (int x = 120; x < 520; ++x) n += pred(At(x, y)) ? 1 : 0;
        }
        return n;
    };
    // Both colour tests are strict, so blended pixels at the glyph edges count as neither red nor
    // white.
    auto red = [](Rgba p) { return p.r > 200 && p.g < 60 && p.b < 60; };
    auto white = [](Rgba p) { return p.r > 230 && p.g > 230 && p.b > 230; };
    target_->Render();
    EXPECT_EQ(count(red), 0);
    const int whiteBefore = count(white);
    t->outlineColor = {1, 0, 0, 1};
    t->outlineWidth = 3;
    target_->Render();
    EXPECT_GT(count(red), 200) << "no outline drawn";
    // The outline may blend into some edge pixels, but at least about 80% of the white must
    // survive; an outline painted over the glyphs would take far more.
    EXPECT_GT(count(white), whiteBefore * 8 / 10) << "the outline covered the glyphs";
}

TEST_F(SceneRenderTest, EachLineOfATextDrawsInItsOwnRow) {
    GameObject* root = Screen({0, 0, 0, 1});
    Build::MakeText(root, "TwoLines", "AB\nCD", Local(320, 480), {400, 200}, 40);
    target_->Render();
    // Rows with lit pixels form two bands separated by a gap.
    int bands = 0;
    bool inBand = false;
    for (int y = 380; y < 580; ++y) {
        bool lit = false;
        for (int x = 120; x < 520 && !lit; ++x) lit = At(x, y).r > 100;
        // Counts only the step from an unlit row to a lit one. Lines drawn on top of each other
        // would give 1 band, not 2.
        if (lit && !inBand) ++bands;
        inBand = lit;
    }
    EXPECT_EQ(bands, 2);
}

TEST_F(SceneRenderTest, SpriteGrowingEveryFrameIsNotRasterisedEveryFrame) {
    GameObject* root = Screen();
    Image* img = Build::MakeImage(root, "Pulse", "btn_spin", Local(320, 480), {160, 80});
    SpriteCache& cache = target_->scene().sprites();
    for (int f = 0; f < 60; ++f) {
        // The scale swings between 0.7 and 1.3, so the width runs from 112 to 208 pixels, and a
        // full swing takes about 31 frames. A raster for each new size would go far past the limit
        // of 10.
        const float s = 1.0f + 0.3f * std::sin(static_cast<float>(f) * 0.2f);
        img->gameObject()->localScale = {s, s, 1};
        target_->Render();
    }
    const uint64_t animated = cache.Rasterisations();
    EXPECT_LE(animated, 10u) << "rasterised " << animated << " times in 60 frames";
    // Holding still: rasterised once more at the exact size, then reused.
    img->gameObject()->localScale = {1.45f, 1.45f, 1};
    for (int f = 0; f < 5; ++f) target_->Render();
    // 1.45 lies outside the pulse's range, so 232 x 116 cannot be cached yet. Over the five still
    // frames it must be rasterised exactly once.
    EXPECT_EQ(cache.Rasterisations(), animated + 1);
    SpriteCache::Lookup lookup;
    // Asks for the size just drawn: the cache must have that exact raster and hand it back without
    // making another.
    ASSERT_TRUE(cache.Get(Sprite::Get("btn_spin"), static_cast<int>(std::lround(160 * 1.45f)),
                          static_cast<int>(std::lround(80 * 1.45f)), lookup));
    EXPECT_TRUE(lookup.exact);
    EXPECT_EQ(cache.Rasterisations(), animated + 1);
}

}  // namespace
