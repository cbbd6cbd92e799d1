// Objects that move on the fixed step are drawn between their last two
// positions: at 60 and 144 frames a second the drawn position moves on every
// frame, lands exactly on the stepped position at a step, never runs back
// across a wrap the mover reports, and drawing it changes nothing the steps do.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "support/Harness.h"

namespace {

// Moves its object down 24 units a step; below -72 it puts it back to 0 and,
// if told, reports the wrap (as a strip of 96-unit pictures would).
class Mover : public Component {
public:
    bool reportWrap = true;

protected:
    void FixedUpdate() override {
        Vector3& p = gameObject()->localPosition;
        p.y -= 24;
        if (p.y < -72) {
            p.y = 0;
            if (reportWrap) gameObject()->Wrapped({0, 96, 0});
        }
    }
};

struct Mover2 {
    GameObject* strip;
    Mover* mover;
};

Mover2 MakeStrip(float scaleY = 1) {
    GameObject* parent = Engine::Instance().CreateObject("window");
    parent->localScale = {1, scaleY, 1};
    GameObject* strip = Engine::Instance().CreateObject("strip", parent);
    strip->localPosition = {0, -72, 0};
    strip->SetInterpolated(true);
    return {strip, strip->AddComponent<Mover>()};
}

// The drawn position as a point on the endless strip: every wrap adds a pitch.
double Unwrapped(float drawnY, int wraps) {
    return static_cast<double>(drawnY) - 96.0 * wraps;
}

struct RateCase {
    const char* name;
    float dt;
};
// Names the case in test listings (not its bytes).
inline void PrintTo(const RateCase& c, std::ostream* os) {
    *os << c.name;
}

class DrawnBetweenSteps : public ::testing::TestWithParam<RateCase> {};

TEST_P(DrawnBetweenSteps, MovesOnEveryFrameAndNeverBackAcrossAWrap) {
    Harness h;
    Mover2 m = MakeStrip();
    Engine& engine = Engine::Instance();
    int wraps = 0;
    double last = 0;
    bool moving = false;  // the first step has run: the strip is on its way
    float lastY = m.strip->localPosition.y;
    for (int frame = 0; frame < 300; ++frame) {
        h.Frame(GetParam().dt);
        if (m.strip->localPosition.y > lastY) ++wraps;
        lastY = m.strip->localPosition.y;
        const double drawn = Unwrapped(m.strip->DrawnLocalPosition(engine.StepFraction()).y, wraps);
        if (moving) {
            ASSERT_LT(drawn, last) << "frame " << frame << ": the drawn strip stood still or went back up";
            ASSERT_LE(last - drawn, 24.0 * std::ceil(GetParam().dt / 0.02) + 1e-3) << "frame " << frame;
        }
        last = drawn;
        moving = engine.fixedStepCount() > 0;
    }
}

INSTANTIATE_TEST_SUITE_P(Rates, DrawnBetweenSteps,
                         ::testing::Values(RateCase{"60Hz", 1.0f / 60}, RateCase{"144Hz", 1.0f / 144},
                                           RateCase{"50Hz", 0.02f}, RateCase{"30Hz", 1.0f / 30}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Interpolation, DrawnOneStepBehindReachingTheSteppedPositionAsTheNextStepIsDue) {
    Harness h;
    Mover2 m = MakeStrip();
    for (int step = 0; step < 20; ++step) {
        h.Frame(0.02f);
        const float t = Engine::Instance().StepFraction();
        ASSERT_LT(t, 1e-3f);
        // Right after a step: where the step began (a wrap counted as a pitch on).
        EXPECT_NEAR(m.strip->DrawnLocalPosition(t).y, m.strip->localPosition.y + 24, 1e-3f) << "step " << step;
        EXPECT_EQ(m.strip->DrawnLocalPosition(1).y, m.strip->localPosition.y);
    }
}

TEST(Interpolation, AnUnreportedWrapIsDrawnSweepingBack) {
    // Without Wrapped the drawn strip runs back up across the jump: what the
    // report prevents.
    Harness h;
    Mover2 m = MakeStrip();
    m.mover->reportWrap = false;
    h.Frame(0.02f);  // -72 -> below -72 -> 0
    EXPECT_FLOAT_EQ(m.strip->DrawnLocalPosition(0.5f).y, -36);
}

TEST(Interpolation, TheParentsScaleScalesTheDrawnShiftAndOthersDrawWhereTheyAre) {
    Harness h;
    Mover2 m = MakeStrip(2);
    GameObject* still = Engine::Instance().CreateObject("still");
    still->localPosition = {5, 7, 0};
    h.Frame(0.01f);
    h.Frame(0.02f);  // one step at 0.02, half-way to the next
    EXPECT_NEAR(Engine::Instance().StepFraction(), 0.5f, 1e-4f);
    EXPECT_FLOAT_EQ(m.strip->DrawnLocalPosition(0.5f).y, 12);  // between 24 (wrapped -72) and 0
    EXPECT_EQ(still->DrawnLocalPosition(0.5f).y, 7);
    EXPECT_FALSE(still->interpolated());
}

TEST(Interpolation, DrawingBetweenStepsChangesNothingTheStepsDo) {
    auto run = [](bool interpolated) {
        Harness h;
        Mover2 m = MakeStrip();
        if (!interpolated) m.strip->SetInterpolated(false);
        std::vector<float> ys;
        for (int frame = 0; frame < 200; ++frame) {
            h.Frame(1.0f / 60);
            (void)m.strip->DrawnLocalPosition(Engine::Instance().StepFraction());
            ys.push_back(m.strip->localPosition.y);
        }
        return ys;
    };
    EXPECT_EQ(run(true), run(false));
}

TEST(Interpolation, ADestroyedObjectLeavesTheEnginesList) {
    Harness h;
    Mover2 m = MakeStrip();
    Engine::Instance().Destroy(m.strip->parent());
    h.Frames(3);  // a step after the destruction would touch freed memory (ASan)
    EXPECT_EQ(Engine::Instance().Find("strip"), nullptr);
}

}  // namespace
