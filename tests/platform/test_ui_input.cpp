// Pointer routing, reachability, text meshes and the scale tween.
#include <gtest/gtest.h>

#include "content/Build.h"
#include "platform/Engine.h"
#include "platform/Tween.h"
#include "support/Harness.h"

namespace {

// Puts one 200 by 80 button in the middle of a 640 by 960 screen and drives it with raw pointer
// events and with presses by name, judging the result by the counter its handler raises. A press
// marks the button as held and the release decides whether it clicks, so pointer calls come in
// pairs. A destroyed object goes only when a frame has run, so tests that destroy something run
// one before they look again. The mesh and tween tests make a harness of their own.
class UIInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        screen = Build::Object(nullptr, "screen", {320, 480}, {640, 960});
        under = Build::MakeButton(screen, "Under", "generic", {0, 0}, {200, 80}, [this] { ++underClicks; });
    }
    Harness h;
    GameObject* screen = nullptr;
    Button* under = nullptr;
    int underClicks = 0;
};

TEST_F(UIInputTest, ReleaseInsideClicksReleaseOutsideDoesNot) {
    UIInput::PointerDown({320, 480});
    EXPECT_TRUE(under->held);
    UIInput::PointerUp({320, 480});
    EXPECT_EQ(underClicks, 1);
    EXPECT_FALSE(under->held);
    UIInput::PointerDown({320, 480});
    // The button spans x 220 to 420 and y 440 to 520, so (10, 10) is off the button but still on
    // the screen.
    UIInput::PointerUp({10, 10});
    EXPECT_EQ(underClicks, 1);
}

TEST_F(UIInputTest, AReleaseAfterThePressedButtonWentClicksNoLaterButtonAtItsAddress) {
    UIInput::PointerDown({320, 480});
    // Kept only to compare addresses; neither pointer is followed once the object is gone.
    const GameObject* pressedObject = under->gameObject();
    const Button* pressedButton = under;
    Engine::Instance().Destroy(under->gameObject());
    h.Frame(0.001f);  // deleted at the end of the frame

    // The allocator hands the freed blocks to a later button in the same place.
    int laterClicks = 0;
    Button* reused = nullptr;
    // Buttons that miss stay alive and keep their blocks, so each try makes the allocator hand out
    // others. Object and component must both match for the stale press to look genuine.
    for (int i = 0; i < 64 && !reused; ++i) {
        Button* b = Build::MakeButton(screen, "Later", "generic", {0, 0}, {200, 80}, [&] { ++laterClicks; });
        if (b->gameObject() == pressedObject && b == pressedButton) reused = b;
    }
    if (!reused) GTEST_SKIP() << "this allocator did not reuse the addresses (a sanitizer's quarantine holds them)";
    UIInput::PointerUp({320, 480});
    EXPECT_EQ(laterClicks, 0) << "the release clicked a button that was never pressed";
}

TEST_F(UIInputTest, CoveringBlockerTakesThePressAndTheButtonIsUnreachable) {
    EXPECT_TRUE(UIInput::IsReachable(under));
    GameObject* overlay = Build::Object(nullptr, "overlay", {320, 480}, {640, 960});
    Build::MakeBlocker(overlay, "Blocker");
    EXPECT_FALSE(UIInput::IsReachable(under));
    EXPECT_FALSE(UIInput::Press(under));
    EXPECT_FALSE(h.Press("Under"));
    UIInput::PointerDown({320, 480});
    UIInput::PointerUp({320, 480});
    EXPECT_EQ(underClicks, 0);
    overlay->SetActive(false);
    EXPECT_TRUE(h.Press("Under"));
    EXPECT_EQ(underClicks, 1);
}

TEST_F(UIInputTest, DisabledOrHiddenButtonsDoNotClick) {
    under->interactable = false;
    EXPECT_FALSE(h.Press("Under"));
    UIInput::PointerDown({320, 480});
    UIInput::PointerUp({320, 480});
    under->interactable = true;
    under->gameObject()->SetActive(false);
    EXPECT_FALSE(h.Press("Under"));
    EXPECT_EQ(underClicks, 0);
}

TEST_F(UIInputTest, HandlerMayDestroyItsOwnScreen) {
    // The button belongs to the screen its own running handler destroys, so the deletion has to
    // wait for the frame below.
    under->onClick = [this] { Object::Destroy(screen); };
    EXPECT_TRUE(h.Press("Under"));
    h.Frame();
    EXPECT_EQ(h.Find("Under"), nullptr);
    UIInput::PointerDown({320, 480});  // nothing left to press
    UIInput::PointerUp({320, 480});
}

TEST_F(UIInputTest, RectMaskHidesButtonsOutsideItsRect) {
    GameObject* window = Build::Object(screen, "Window", {0, 300}, {100, 100});
    window->AddComponent<RectMask>();
    int clicks = 0;
    // Measured from the window's centre, the mask reaches up to 50 and the button starts at 200 -
    // 40 = 160, so no part of it shows.
    Build::MakeButton(window, "Clipped", "generic", {0, 200}, {80, 80}, [&] { ++clicks; });
    EXPECT_FALSE(h.Press("Clipped"));
    EXPECT_EQ(clicks, 0);
}

class Recolour : public IMeshModifier {
public:
    int calls = 0;
    void ModifyMesh(std::vector<UIVertex>& verts) override {
        ++calls;
        for (auto& v : verts) v.color = {1, 2, 3, 4};
    }
};

TEST(TextMesh, OneQuadPerLineRebuiltOnlyWhenSomethingChangesAndEffectsRunOnEachRebuild) {
    Harness h;
    Text* t = Build::MakeText(nullptr, "t", "a\nb", {320, 480}, {300, 100}, 20);
    Recolour effect;
    t->meshEffects.push_back(&effect);
    const auto& mesh = t->Mesh();
    ASSERT_EQ(mesh.size(), 8u);
    EXPECT_EQ(effect.calls, 1);
    EXPECT_EQ(mesh[0].color.r, 1);
    EXPECT_FLOAT_EQ(mesh[0].position[1] - mesh[3].position[1], Text::LineHeight(20));
    t->Mesh();
    EXPECT_EQ(effect.calls, 1);
    t->text = "c";
    EXPECT_EQ(t->Mesh().size(), 4u);
    EXPECT_EQ(effect.calls, 2);
}

TEST(ScaleTween, InOutExpoPingPongSwingsBetweenStartAndTarget) {
    Harness h;
    GameObject* obj = Engine::Instance().CreateObject("btn");
    ScaleTween* tw = Tween::ScaleTo(obj, {1.1f, 1.1f, 1.0f}, 0.3f, EaseType::EaseInOutExpo, LoopType::PingPong);
    // A round trip takes 0.6 s, so 0.9 s is at the target on the second trip and 30 s, exactly 50
    // trips, is back at the start.
    const struct {
        float t, scale;
    } cases[] = {{0.0f, 1.0f}, {0.15f, 1.05f}, {0.3f, 1.1f}, {0.45f, 1.05f}, {0.6f, 1.0f}, {0.9f, 1.1f}, {30.0f, 1.0f}};
    for (const auto& c : cases) EXPECT_NEAR(tw->ScaleAt(c.t).x, c.scale, 1e-4) << "t=" << c.t;
    EXPECT_FLOAT_EQ(tw->ScaleAt(0.3f).z, 1.0f);
    // Exponential ease: slow start.
    EXPECT_LT(tw->ScaleAt(0.03f).x - 1.0f, 0.001f);
    // The curve is steepest here: one frame fewer would leave the scale near 1.023, outside the
    // tolerance.
    h.Frames(9, 0.0166667f);  // ~0.15 s
    EXPECT_NEAR(obj->localScale.x, 1.05f, 0.01f);
}

}  // namespace
