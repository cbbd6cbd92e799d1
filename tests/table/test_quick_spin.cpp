// Quick spin: the reels stop in about 1.5 s, and a seeded session plays out
// exactly as without it (windows, wins, draws, store and log).
#include <algorithm>
#include <map>

#include "TableFixture.h"

namespace table_test {
namespace {

// Plays spins on the real table with quick spin off and on, and checks that the setting changes
// only the timing. The first test counts fixed steps up to the last reel stop. The second plays a
// seeded session in each mode, records it frame by frame in a Session, and compares the two
// records field by field. Each run relaunches, writes the setting and only then opens the table,
// so both start alike.
class QuickSpinTest : public TableTest {
protected:
    // Fixed steps from the press until the ninth cell stops.
    int StepsToLastStop() {
        // Call right after the press: nine cells already at rest give 0, and a table that never
        // settles gives 400, which fails the caller's comparison instead of hanging.
        int steps = 0;
        while (table->CkeckRoll_OK() != 9 && steps < 400) {
            h.FixedSteps(1);
            ++steps;
        }
        return steps;
    }
};

TEST_F(QuickSpinTest, LastReelStopsAfter229FixedStepsOrAfter77UnderQuickSpin) {
    struct Case {
        bool quick;
        int steps;
    };
    // Cell k stops at step 16 * k + 101 in seed timing, so the ninth (k = 8) gives 128 + 101 =
    // 229.
    for (const Case c : {Case{false, 229}, Case{true, 77}}) {
        SCOPED_TRACE(c.quick ? "quick spin" : "seed timing");
        Relaunch();
        Settings::Current().quickSpin = c.quick;
        Open();
        ASSERT_TRUE(Spin(kTopLychees));
        const int steps = StepsToLastStop();
        EXPECT_EQ(steps, c.steps);
        if (c.quick) {
            EXPECT_LE(static_cast<double>(steps) * Engine::kFixedStep, 1.55);
        }
        for (size_t i = 0; i < 9; ++i) {
            // Roll_Tx holds two pictures per symbol, plain at 2 * s and lit at 2 * s + 1; the
            // plain one is expected because no win blink has begun.
            EXPECT_EQ(table->Cs_Roll[i]->Roll_Img[1]->sprite, table->Roll_Tx[2 * static_cast<size_t>(kTopLychees[i])])
                << "cell " << i << " lands on its symbol";
        }
        h.Frame();
        EXPECT_EQ(Cs_PlayTamsel::Play_Pa, TableFlow::ShowWin);
        EXPECT_EQ(Vorn_Data::WinScore, 100);
    }
}

// What one seeded session showed and left behind.
struct Session {
    std::vector<std::array<int32_t, 9>> windows;
    std::vector<int64_t> wins;
    std::array<std::vector<const Sprite*>, 9> strips;  // each new picture entering a cell's strip
    std::vector<std::string> log;
    std::map<std::string, MapPreferenceStore::Value> saved;
    int64_t credit = 0;
};

std::string Difference(const std::vector<std::string>& a, const std::vector<std::string>& b) {
    size_t i = 0;
    while (i < a.size() && i < b.size() && a[i] == b[i]) ++i;
    return "first difference at line " + std::to_string(i) + ": \"" + (i < a.size() ? a[i] : "<end>") + "\" / \"" +
           (i < b.size() ? b[i] : "<end>") + "\"";
}

TEST_F(QuickSpinTest, SeededSessionGivesTheSameDrawsWinsStoreAndLogWithOrWithoutQuickSpin) {
    for (const bool autoPlay : {true, false}) {
        SCOPED_TRACE(autoPlay ? "auto-play" : "player presses");
        std::array<Session, 2> runs;
        for (const bool quick : {false, true}) {
            Session& run = runs[quick ? 1 : 0];
            Relaunch();
            h.ClearLog();
            h.store().SetInt("Ads_cnt", 3);  // the spins-until-reward bonus comes round too
            // Seeded before Open, so draws made while opening also repeat.
            Random::Seed(777);
            Settings::Current().quickSpin = quick;
            Open();
            if (autoPlay) {
                ASSERT_TRUE(h.Press("BTN_AutoPlay"));
            }
            TableFlow::Name last = Cs_PlayTamsel::Play_Pa;
            // Thirty spins, up to the wait for the next one.
            auto done = [&] { return run.windows.size() == 30 && Cs_PlayTamsel::Play_Pa == TableFlow::Play; };
            for (int frame = 0; frame < 60000 && !done(); ++frame) {
                // The result of the press is ignored; a refused press is simply tried again next
                // frame while the state lasts.
                if (!autoPlay && Cs_PlayTamsel::Play_Pa == TableFlow::Play) h.Press("BTN_Spin");
                if (!autoPlay && Cs_PlayTamsel::Play_Pa == TableFlow::WaitCompare) h.Press("BTN_AddSCore");
                h.Frame();
                const TableFlow::Name now = Cs_PlayTamsel::Play_Pa;
                // The window is read on the frame that enters Roll, the win on the frame that
                // leaves it, so each spin adds one of each.
                if (now != last && now == TableFlow::Roll) {
                    std::array<int32_t, 9> w{};
                    for (size_t i = 0; i < 9; ++i) w[i] = Vorn_Data::Roll_Frame[i];
                    run.windows.push_back(w);
                }
                if (now != last && last == TableFlow::Roll) run.wins.push_back(Vorn_Data::WinScore);
                last = now;
                for (size_t i = 0; i < 9; ++i) {
                    const Sprite* top = table->Cs_Roll[i]->Roll_Img[0]->sprite;
                    auto& strip = run.strips[i];
                    // Only changes are stored, so how long a picture stays does not count, only
                    // the order.
                    if (strip.empty() || strip.back() != top) strip.push_back(top);
                }
            }
            ASSERT_TRUE(done());
            run.log = h.InfoLines();
            run.saved = h.store().Saved();
            run.credit = Vorn_Data::MyCoins;
        }
        ASSERT_EQ(runs[0].windows.size(), 30u);
        EXPECT_EQ(runs[0].windows, runs[1].windows);
        EXPECT_EQ(runs[0].wins, runs[1].wins);
        for (size_t i = 0; i < 9; ++i) EXPECT_EQ(runs[0].strips[i], runs[1].strips[i]) << "cell " << i;
        EXPECT_EQ(runs[0].log, runs[1].log) << Difference(runs[0].log, runs[1].log);
        EXPECT_EQ(runs[0].saved, runs[1].saved);
        EXPECT_EQ(runs[0].credit, runs[1].credit);
        // Proves the bonus really came up, so the equalities above cover it.
        EXPECT_TRUE(std::find(runs[0].log.begin(), runs[0].log.end(), "PA_Init-->PA_Ads_cnt02") != runs[0].log.end());
        // More than five paying spins, so the wins compared are not just zeros.
        EXPECT_GT(std::count_if(runs[0].wins.begin(), runs[0].wins.end(), [](int64_t w) { return w > 0; }), 5);
    }
}

}  // namespace
}  // namespace table_test
