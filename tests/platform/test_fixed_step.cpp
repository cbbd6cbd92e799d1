// The fixed step: exactly 50 steps per simulated second at any frame rate.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <vector>

#include "platform/Engine.h"
#include "support/Harness.h"

namespace {

class StepCounter : public Component {
public:
    int steps = 0;
    std::vector<float> stepTimes;

protected:
    void FixedUpdate() override {
        ++steps;
        stepTimes.push_back(Time::time());
    }
};

struct RateCase {
    const char* name;
    std::vector<float> pattern;  // frame times, repeated
};
// Names the case in test listings (not its bytes).
inline void PrintTo(const RateCase& c, std::ostream* os) {
    *os << c.name;
}

class FixedStepRate : public ::testing::TestWithParam<RateCase> {};

TEST_P(FixedStepRate, FiftyStepsPerSimulatedSecond) {
    Harness h;
    auto* counter = Engine::Instance().CreateObject("c")->AddComponent<StepCounter>();
    const auto& pattern = GetParam().pattern;
    double elapsed = 0;
    int seconds = 0;
    size_t i = 0;
    // Run ten simulated seconds and check the count at each whole second.
    while (seconds < 10) {
        const float dt = pattern[i++ % pattern.size()];
        h.Frame(dt);
        elapsed += dt;
        if (elapsed + 1e-9 >= seconds + 1.0 && elapsed - dt < seconds + 1.0 - 1e-9) {
            ++seconds;
            // Within one frame of a whole second the count may trail by the
            // steps that frame has not reached yet; at an exact boundary it is exact.
            EXPECT_NEAR(counter->steps, 50 * elapsed, 1.0) << "at " << elapsed << " s";
        }
    }
    EXPECT_EQ(counter->steps, static_cast<int>(std::floor(Engine::Instance().time() / 0.02 + 1e-3)));
}

INSTANTIATE_TEST_SUITE_P(FrameRates, FixedStepRate,
                         ::testing::Values(RateCase{"fps30", {1.0f / 30}}, RateCase{"fps60", {1.0f / 60}},
                                           RateCase{"fps144", {1.0f / 144}},
                                           RateCase{"irregular", {0.005f, 0.031f, 0.017f, 0.0f, 0.044f, 0.012f}}),
                         [](const auto& info) { return info.param.name; });

TEST(FixedStep, ExactCountAtWholeSecondsForCommonRates) {
    for (int fps : {30, 50, 60, 120, 144}) {
        Harness h;
        auto* counter = Engine::Instance().CreateObject("c")->AddComponent<StepCounter>();
        h.Frames(fps * 3, 1.0f / static_cast<float>(fps));
        EXPECT_EQ(counter->steps, 150) << fps << " fps";
    }
}

TEST(FixedStep, TimeReadsTheFixedStepTimeDuringSteps) {
    Harness h;
    auto* counter = Engine::Instance().CreateObject("c")->AddComponent<StepCounter>();
    h.Frame(0.05f);  // two steps due: at 0.02 and 0.04
    ASSERT_EQ(counter->stepTimes.size(), 2u);
    EXPECT_FLOAT_EQ(counter->stepTimes[0], 0.02f);
    EXPECT_FLOAT_EQ(counter->stepTimes[1], 0.04f);
    EXPECT_FLOAT_EQ(Time::time(), 0.05f);
}

TEST(FixedStep, SlowFrameRunsAtMostTheCapAndDoesNotSpiral) {
    Harness h;
    auto* counter = Engine::Instance().CreateObject("c")->AddComponent<StepCounter>();
    h.Frame(2.0f);  // a hitch of two seconds
    EXPECT_EQ(counter->steps, Engine::kMaxFixedStepsPerFrame);
    h.Frame(0.02f);  // the next ordinary frame runs one step, not a backlog
    EXPECT_EQ(counter->steps, Engine::kMaxFixedStepsPerFrame + 1);
}

TEST(FixedStep, PausedGameRunsNoStepsButFrameHooksStillRun) {
    Harness h;
    auto* counter = Engine::Instance().CreateObject("c")->AddComponent<StepCounter>();
    bool paused = true;
    float hookTime = 0;
    Engine::Instance().SetPauseQuery([&] { return paused; });
    Engine::Instance().AddFrameHook([&](float dt) { hookTime += dt; });
    h.Frames(50, 0.02f);
    EXPECT_EQ(counter->steps, 0);
    EXPECT_FLOAT_EQ(Time::time(), 0.0f);
    EXPECT_NEAR(hookTime, 1.0f, 1e-4);
    paused = false;
    h.Frames(50, 0.02f);
    EXPECT_EQ(counter->steps, 50);
    Engine::Instance().SetPauseQuery(nullptr);
}

}  // namespace
