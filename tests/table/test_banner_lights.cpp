// Big-win banner counter and running lights, on their own scene objects.
#include "TableFixture.h"
#include "platform/NumberFormat.h"
#include "slot_core/GameNames.h"
#include "table/Cs_RunLight.h"

namespace table_test {
namespace {

// Steps two table animations frame by frame and checks their public fields after each frame.
// RunBanner plays a big-win banner on its own and records its steps and labels, which the two
// banner tests compare with expected counts. The lights test opens the whole table instead, finds
// the lights under its root, and follows the lit lamps for several rounds.
class BannerLightsTest : public TableTest {};

// Frames a banner takes to count `amount`, and the labels it showed.
struct CountRun {
    // Number of the last frame that changed the score, counting from 1; it stays 0 when the score
    // never moves.
    int frames = 0;
    std::vector<int64_t> steps;
    std::vector<std::string> labels;
};

// Sets the amount before the banner's first frame, then always runs maxFrames frames, even once
// the count is done, so that the labels after the end are recorded too. maxFrames must therefore
// exceed the frames the count needs.
CountRun RunBanner(Harness& h, int64_t amount, int maxFrames = 200) {
    GameObject* obj = h.Instantiate(paths::kBigWin02);
    auto* banner = obj->GetComponent<Cs_BigWin>();
    banner->NeedShowScore = amount;
    CountRun run;
    for (int f = 0; f < maxFrames; ++f) {
        const int64_t before = banner->NoScore;
        h.Frame();
        run.labels.push_back(banner->Txt_Score->text);
        if (banner->NoScore != before) {
            run.steps.push_back(banner->NoScore - before);
            run.frames = f + 1;
        }
        EXPECT_EQ(banner->NoScore + banner->NeedShowScore, amount) << "nothing is lost or made mid-count";
    }
    Object::Destroy(obj);
    h.Frame();
    return run;
}

TEST_F(BannerLightsTest, BigWinCountsInShrinkingDecimalSteps) {
    struct Case {
        int64_t amount;
        int frames;
        std::vector<int64_t> firstSteps;
    };
    // Each step is the largest power of ten below what is left, at most 100,000, and the final 1
    // is counted as 1. So 11 goes 10, 1, while 10 takes ten steps of 1. For 2,000 that is one step
    // of 1,000, nine of 100, nine of 10 and ten of 1: 29 frames. For 1,080,000 it is ten of
    // 100,000, seven of 10,000 and 37 more: 54 frames.
    const Case cases[] = {
        {10, 10, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
        {11, 2, {10, 1}},
        {100000, 46, {10000, 10000, 10000, 10000, 10000, 10000, 10000, 10000, 10000, 1000}},
        {2000, 29, {1000, 100}},
        {50000, 41, {10000, 10000, 10000, 10000, 1000}},
        {1080000, 54, {100000}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("amount " + std::to_string(c.amount));
        const CountRun run = RunBanner(h, c.amount);
        EXPECT_EQ(run.frames, c.frames);
        // Stops the case here if steps are missing, since the lines below index into the list and
        // read its last entry.
        ASSERT_GE(run.steps.size(), c.firstSteps.size());
        for (size_t i = 0; i < c.firstSteps.size(); ++i) EXPECT_EQ(run.steps[i], c.firstSteps[i]) << "step " << i;
        // The label trails by a frame and then keeps the full amount.
        EXPECT_EQ(run.labels[static_cast<size_t>(c.frames)], NumberFormat::Grouped(c.amount));
        EXPECT_EQ(run.labels.back(), NumberFormat::Grouped(c.amount));
        // On the frame of the last step the label still shows the score before it: for 11 it reads
        // 10 on frame 2 and 11 on frame 3.
        EXPECT_EQ(run.labels[static_cast<size_t>(c.frames - 1)], NumberFormat::Grouped(c.amount - run.steps.back()));
    }
}

TEST_F(BannerLightsTest, BigWinOfZeroShowsZeroAndNeverChanges) {
    const CountRun run = RunBanner(h, 0, 30);
    EXPECT_EQ(run.frames, 0);
    for (const std::string& l : run.labels) EXPECT_EQ(l, "00");
}

// The comet: head and the lamp behind it lit, the tail at half alpha, the
// lamp behind the tail off; at most one step per frame after each 0.05 s.
TEST_F(BannerLightsTest, RunningLightsCometGoesRoundInOrderAndWrapsAtLamp23) {
    Open();
    auto* lights = root->GetComponentInChildren<Cs_RunLight>();
    ASSERT_NE(lights, nullptr);
    ASSERT_EQ(lights->R_Light.size(), 24u);
    const Sprite* off = lights->Tx_Spr[0];
    const Sprite* on = lights->Tx_Spr[1];
    EXPECT_EQ(lights->R_Light[0]->sprite, on) << "lamp 0 lit before the first frame's step";
    EXPECT_EQ(lights->R_inx, 0);
    EXPECT_EQ(lights->R_inx01, -2);
    // Steps at 0.04 s frames: one every other frame (0.08 s > 0.05 s), never two at once.
    int steps = 0;
    int lastHead = lights->R_inx;
    for (int f = 0; f < 200; ++f) {
        h.Frame(0.04f);
        if (lights->R_inx == lastHead) continue;
        ++steps;
        EXPECT_EQ(lights->R_inx, (lastHead + 1) % 24) << "one lamp per step, in index order";
        lastHead = lights->R_inx;
        // The tail starts at -2 and reaches 0 on the second step, so the full pattern is checked
        // from the third, where the head is 3 and the tail 1.
        if (steps < 3) {
            EXPECT_LE(lights->R_inx01, 0);
            continue;
        }
        const int head = lights->R_inx;
        // Adding 22 is the same as going back two lamps modulo 24, without a negative remainder:
        // head 1 gives tail 23. Adding 23 below goes back one.
        const int tail = (head + 22) % 24;
        EXPECT_EQ(lights->R_inx01, tail);
        for (int lamp = 0; lamp < 24; ++lamp) {
            const Image* img = lights->R_Light[static_cast<size_t>(lamp)];
            if (lamp == head || lamp == (head + 23) % 24) {
                EXPECT_EQ(img->sprite, on) << "lamp " << lamp << " step " << steps;
            } else if (lamp == tail) {
                EXPECT_EQ(img->sprite, on) << "lamp " << lamp;
                EXPECT_FLOAT_EQ(img->color.a, 0.5f) << "the tail is half lit";
            } else {
                EXPECT_EQ(img->sprite, off) << "lamp " << lamp << " step " << steps;
            }
        }
        if (tail == 0) {
            EXPECT_EQ(lights->R_Light[23]->sprite, off) << "lamp 23 goes off when the tail wraps";
            // Lamp 23 was the half-lit tail one step earlier, so its alpha must return to 1 along
            // with the sprite change.
            EXPECT_FLOAT_EQ(lights->R_Light[23]->color.a, 1.0f);
        }
    }
    EXPECT_GE(steps, 60) << "went round more than twice";
    // A step every other frame makes at most 100 in 200 frames; the lower bound of 60 is two and a
    // half rounds of 24 lamps.
    EXPECT_LE(steps, 100);
}

}  // namespace
}  // namespace table_test
