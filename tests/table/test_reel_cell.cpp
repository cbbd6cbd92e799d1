// Reel cell animation on the fixed step: stop timing per position, the stop
// button, the seamless strip, the win blink, and no allocation per step.
#include <malloc.h>

#include <cstdlib>
#include <map>

#include "TableFixture.h"
#include "slot_core/GameNames.h"

namespace table_test {
namespace {

// A stand-alone cell like the ones the compare game places: strip, four
// images one pitch apart, win frame and background.
Cs_RollVorn* MakeLooseCell(const std::string& name) {
    GameObject* cell = Engine::Instance().CreateObject(name);
    cell->size = {96, 96};
    auto* roll = cell->AddComponent<Cs_RollVorn>();
    auto image = [](GameObject* parent, const std::string& n, float y) {
        GameObject* o = Engine::Instance().CreateObject(n, parent);
        o->localPosition = {0, y, 0};
        return o->AddComponent<Image>();
    };
    roll->Roll_BoxBG = image(cell, "Roll_BoxBG", 0);
    roll->Roll = image(cell, "Roll", Cs_RollVorn::kRestY);
    for (int k = 0; k < 4; ++k) {
        roll->Roll_Img[static_cast<size_t>(k)] =
            image(roll->Roll->gameObject(), "Roll_Img" + std::to_string(k), 72.0f + 96.0f * static_cast<float>(1 - k));
    }
    roll->Roll_Box = image(cell, "Roll_Box", 0);
    return roll;
}

float StripY(const Cs_RollVorn* c) {
    return c->Roll->gameObject()->localPosition.y;
}

class ReelCellTest : public TableTest {
protected:
    // Runs `steps` fixed steps and returns, per cell, the step (from 1) at
    // which it first reported Roll_Ok, or -1 when it never did.
    std::vector<int> StopSteps(const std::vector<Cs_RollVorn*>& cells, int steps) {
        std::vector<int> stoppedAt(cells.size(), -1);
        for (int step = 1; step <= steps; ++step) {
            h.FixedSteps(1);
            for (size_t k = 0; k < cells.size(); ++k) {
                if (stoppedAt[k] < 0 && cells[k]->Roll_Ok) stoppedAt[k] = step;
            }
        }
        return stoppedAt;
    }
};

TEST_F(ReelCellTest, TableCellKStopsExactly16kPlus101StepsAfterGo) {
    Open();
    ASSERT_EQ(Cs_PlayTamsel::Play_Pa, TableFlow::Play);
    ASSERT_TRUE(Spin(kLosing));
    const std::vector<int> stoppedAt = StopSteps(table->Cs_Roll, 240);
    for (int k = 0; k < 9; ++k) {
        EXPECT_EQ(stoppedAt[static_cast<size_t>(k)], 16 * k + 101) << "cell " << k;
        EXPECT_EQ(table->Cs_Roll[static_cast<size_t>(k)]->Roll_PA, "Roll_OK") << "cell " << k;
    }
}

TEST_F(ReelCellTest, CompareCellsWithCounts20To32StopAfter101To149Steps) {
    std::vector<Cs_RollVorn*> cells;
    for (int k = 0; k < 4; ++k) cells.push_back(MakeLooseCell("Cell" + std::to_string(k)));
    h.Frame();  // Start: frames hidden
    const std::vector<const Sprite*> sprites = [] {
        std::vector<const Sprite*> v;
        for (int i = 0; i < 18; ++i) v.push_back(Sprite::Get("test_sym_" + std::to_string(i)));
        return v;
    }();
    const int expectedCnt[] = {20, 24, 28, 32};
    const int expectedStop[] = {101, 117, 133, 149};
    for (int k = 0; k < 4; ++k) {
        cells[static_cast<size_t>(k)]->SetIni(sprites, k);
        EXPECT_EQ(cells[static_cast<size_t>(k)]->Roll_Cnt, expectedCnt[k]);
        EXPECT_FALSE(cells[static_cast<size_t>(k)]->Roll_Box->gameObject()->activeSelf());
    }
    for (int k = 0; k < 4; ++k) cells[static_cast<size_t>(k)]->Go(k + 5);
    const std::vector<int> stoppedAt = StopSteps(cells, 160);
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(stoppedAt[static_cast<size_t>(k)], expectedStop[k]) << "cell " << k;
        EXPECT_EQ(cells[static_cast<size_t>(k)]->Roll_Img[1]->sprite, sprites[static_cast<size_t>(2 * (k + 5))])
            << "cell " << k << " lands on its target";
        EXPECT_EQ(StripY(cells[static_cast<size_t>(k)]), -72.0f);
    }
}

// The stop button at different moments: every cell still in its fast phase
// lands on its target within 28 steps; the others keep their course.
TEST_F(ReelCellTest, StopButtonLandsEveryFastCellOnItsTargetWithin28Steps) {
    const int pressAfter[] = {1, 4, 37, 90, 150, 200};
    for (int m : pressAfter) {
        SCOPED_TRACE("stop pressed " + std::to_string(m) + " steps after the spin");
        Relaunch();
        Open();
        const std::array<int, 9> window = {1, 2, 3, 4, 5, 6, 7, 8, 0};
        ASSERT_TRUE(Spin(window));
        h.FixedSteps(m);
        std::array<bool, 9> wasFast{};
        std::array<int, 9> naturalStop{};
        for (int k = 0; k < 9; ++k) {
            wasFast[static_cast<size_t>(k)] = table->Cs_Roll[static_cast<size_t>(k)]->Roll_PA == "Roll_0";
            naturalStop[static_cast<size_t>(k)] = 16 * k + 101 - m;
        }
        ASSERT_TRUE(h.Press("BTN_Stop"));
        EXPECT_FALSE(table->BTN_Stop->interactable);
        EXPECT_TRUE(h.Find("BTN_Stop")->activeSelf()) << "stays visible until PA_Init hides it";
        const std::vector<int> stoppedAt = StopSteps(table->Cs_Roll, 240);
        for (int k = 0; k < 9; ++k) {
            const auto i = static_cast<size_t>(k);
            const Cs_RollVorn* c = table->Cs_Roll[i];
            if (wasFast[i]) {
                EXPECT_GE(stoppedAt[i], 24) << "cell " << k;
                EXPECT_LE(stoppedAt[i], 28) << "cell " << k;
            } else if (naturalStop[i] > 0) {
                EXPECT_EQ(stoppedAt[i], naturalStop[i]) << "slowing cell " << k << " is not cut short";
            }
            // The window is a nine-different win, so the cell may be blinking.
            const Sprite* shown = c->Roll_Img[1]->sprite;
            EXPECT_TRUE(shown == table->Roll_Tx[static_cast<size_t>(2 * window[i])] ||
                        shown == table->Roll_Tx[static_cast<size_t>(2 * window[i] + 1)])
                << "cell " << k << " shows its target";
            EXPECT_EQ(StripY(c), -72.0f) << "cell " << k;
        }
    }
}

TEST_F(ReelCellTest, StopDuringSlowDownAndASecondStopChangeNothing) {
    Open();
    ASSERT_TRUE(Spin(kLosing));
    h.FixedSteps(80);  // cell 0 slows down from step 78 on
    ASSERT_EQ(table->Cs_Roll[0]->Roll_PA, "Roll_1");
    ASSERT_TRUE(h.Press("BTN_Stop"));
    const int cnt1 = table->Cs_Roll[0]->Roll_Cnt1;
    EXPECT_FALSE(h.Press("BTN_Stop")) << "the stop button is no longer interactable";
    table->Fun_BTN_Stop();  // even a direct second call changes nothing more
    EXPECT_EQ(table->Cs_Roll[0]->Roll_Cnt1, cnt1);
    h.FixedSteps(20);
    EXPECT_FALSE(table->Cs_Roll[0]->Roll_Ok) << "stopped before its natural step 101";
    h.FixedSteps(1);
    EXPECT_TRUE(table->Cs_Roll[0]->Roll_Ok);
    // Every fast cell got Roll_Cnt 1 and stops within 28 steps of the press.
    h.FixedSteps(7);
    EXPECT_EQ(table->CkeckRoll_OK(), 9);
}

// The strip's layout makes the jump back to 0 invisible: every picture that
// is on the strip moves down by exactly one step's distance, also across a jump.
TEST_F(ReelCellTest, StripJumpWithShiftKeepsEveryPictureInPlace) {
    Open();
    ASSERT_TRUE(Spin(kLosing));
    Cs_RollVorn* cell = table->Cs_Roll[4];
    auto pictures = [&] {
        std::map<const Sprite*, float> at;
        for (Image* img : cell->Roll_Img) {
            if (img->sprite) at[img->sprite] = StripY(cell) + img->gameObject()->localPosition.y;
        }
        return at;
    };
    int jumps = 0;
    for (int step = 0; step < 40; ++step) {
        const auto before = pictures();
        const float yBefore = StripY(cell);
        h.FixedSteps(1);
        const auto after = pictures();
        if (StripY(cell) > yBefore) ++jumps;
        for (const auto& [sprite, y] : before) {
            auto it = after.find(sprite);
            // A picture that leaves the bottom image is gone; pictures shown
            // twice on the strip are skipped (the map holds one of them).
            if (it == after.end() || y - 24.0f < -120.0f - 72.0f) continue;
            int copies = 0;
            for (Image* img : cell->Roll_Img) copies += img->sprite == sprite ? 1 : 0;
            if (copies > 1) continue;
            EXPECT_FLOAT_EQ(it->second, y - 24.0f) << "step " << step;
        }
    }
    EXPECT_GE(jumps, 9) << "the strip wrapped";
    // At rest, image 1 is centred in the window.
    h.FixedSteps(300);
    EXPECT_FLOAT_EQ(StripY(cell) + cell->Roll_Img[1]->gameObject()->localPosition.y, 0.0f);
    EXPECT_FLOAT_EQ(cell->Roll_Img[0]->gameObject()->localPosition.y - cell->Roll_Img[1]->gameObject()->localPosition.y,
                    96.0f);
}

TEST_F(ReelCellTest, BlinkAlternatesLitAndPlainEvery03sLitFirstAndGoStopsIt) {
    Open();
    ASSERT_TRUE(Spin(kTopLychees));
    h.FixedSteps(240);
    Cs_RollVorn* cell = table->Cs_Roll[0];
    ASSERT_TRUE(cell->Roll_Ok);
    const Sprite* plain = table->Roll_Tx[0];
    const Sprite* lit = table->Roll_Tx[1];
    cell->ShowWin();
    ASSERT_EQ(cell->Roll_Img[1]->sprite, plain);
    std::vector<int> changes;
    std::vector<const Sprite*> shown;
    const Sprite* last = plain;
    for (int step = 1; step <= 80; ++step) {
        h.FixedSteps(1);
        if (cell->Roll_Img[1]->sprite != last) {
            last = cell->Roll_Img[1]->sprite;
            changes.push_back(step);
            shown.push_back(last);
        }
    }
    ASSERT_GE(shown.size(), 4u);
    EXPECT_EQ(shown[0], lit) << "highlighted first";
    for (size_t i = 1; i < shown.size(); ++i) EXPECT_EQ(shown[i], i % 2 == 1 ? plain : lit) << "change " << i;
    EXPECT_GE(changes[0], 15);
    EXPECT_LE(changes[0], 16);
    for (size_t i = 1; i < changes.size(); ++i) {
        EXPECT_GE(changes[i] - changes[i - 1], 15);
        EXPECT_LE(changes[i] - changes[i - 1], 16);
    }

    // Go ends the blink at once; a lit picture scrolls away with the shifts.
    while (!cell->_show) h.FixedSteps(1);
    ASSERT_EQ(cell->Roll_Img[1]->sprite, lit);
    cell->Go(3);
    EXPECT_FALSE(cell->IsWin);
    EXPECT_EQ(cell->Roll_Img[1]->sprite, lit) << "Go leaves the pictures alone";
    h.FixedSteps(1);
    EXPECT_EQ(cell->Roll_Img[2]->sprite, lit) << "the lit picture moves down with the first shift";
    const Sprite* now = cell->Roll_Img[1]->sprite;
    h.FixedSteps(3);  // down to -72, no shift in between
    EXPECT_EQ(cell->Roll_Img[1]->sprite, now) << "no blink change any more";
    EXPECT_EQ(cell->Roll_Img[2]->sprite, lit);
}

// No allocation in a cell's fixed step. The heap's bytes in use are compared
// around many steps with the allocator's per-size caches emptied first (their
// chunks are held), so even an allocation that is freed again within the step
// leaves its chunk counted. (Counting operator new calls is not possible here:
// that counter is private to the spin-allocation test.)
TEST_F(ReelCellTest, FixedStepOfSpinningCellsAllocatesNothing) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "the sanitizer's allocator keeps its own books";
#endif
    Open();
    for (Cs_RollVorn* c : table->Cs_Roll) c->Go(2);
    h.FixedSteps(5);  // warm up
    const std::vector<Cs_RollVorn*> cells = table->Cs_Roll;
    struct Stepper : Cs_RollVorn {
        static void Step(Cs_RollVorn* c) { (c->*(&Stepper::FixedUpdate))(); }
    };
    std::vector<void*> held;
    held.reserve(8 * 80);
    for (size_t size = 8; size <= 1032; size += 16) {
        for (int i = 0; i < 8; ++i) held.push_back(std::malloc(size));
    }
    const size_t before = mallinfo2().uordblks;
    for (int round = 0; round < 20000; ++round) {
        for (Cs_RollVorn* c : cells) {
            if (c->Roll_Ok) c->Go(round % 9);
            Stepper::Step(c);
        }
    }
    const size_t after = mallinfo2().uordblks;
    for (void* p : held) std::free(p);
    EXPECT_EQ(after, before) << "heap bytes in use changed during 180000 cell steps";
    int spins = 0;
    for (Cs_RollVorn* c : cells) spins += c->Roll_PA == "Roll_OK" ? 0 : 1;
    EXPECT_GT(spins, 0) << "the cells were spinning";
}

}  // namespace
}  // namespace table_test
