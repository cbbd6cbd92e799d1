// Reel outcome generator: each path of Get_Roll_Fin driven by scripted draws,
// so the order and number of draws is checked along with the window.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "platform/Log.h"
#include "platform/Random.h"
#include "slot_core/Vorn_Data.h"

namespace {

using Window = std::array<int32_t, 9>;

// Index into FinList_M1 of the first entry holding symbol s.
int IndexOf(int32_t s) {
    const auto& list = Vorn_Data::FinList_M1;
    // A symbol missing from the list would give list.size(), one past the last valid index.
    return static_cast<int>(std::find(list.begin(), list.end(), s) - list.begin());
}

// The nine draws that make Get_Normal_Fin produce this window.
std::vector<int> CellDraws(const Window& w) {
    std::vector<int> draws;
    for (int32_t s : w) draws.push_back(IndexOf(s));
    return draws;
}

// Generator state and the random source are static, so whatever one test leaves would reach the
// next. SetUp clears the script and seeds before Vorn_Data::Reset(), since Reset() itself draws
// the first due count, then overwrites the counters with values that make neither a forced line
// nor a nine-different window due. TearDown clears the script before Reset() for the same reason:
// values left by a failed test must not feed that draw.
class ReelGenerator : public ::testing::Test {
protected:
    void SetUp() override {
        Random::ClearScript();
        Random::Seed(20240611);
        Vorn_Data::Reset();
        Vorn_Data::TotalBet = 80;
        Vorn_Data::NoWin_Cnt = 0;
        Vorn_Data::NowPlay_Cnt = 0;
        Vorn_Data::Next_9Type_Cnt = 50;  // far away unless a test wants it due
        errors_.clear();
        Log::SetSink([this](LogLevel level, std::string_view line) {
            if (level == LogLevel::Error) errors_.emplace_back(line);
        });
    }
    void TearDown() override {
        Log::SetSink({});
        Random::ClearScript();
        Vorn_Data::Reset();
    }

    // Scripts one normal-path spin: r, the nine cells, then the extra draws.
    void ScriptNormal(const Window& w, std::vector<int> extra = {}) {
        // Any first draw from 3 up leads to the normal path; 500 is well clear of that limit. The
        // extra draws come last because the generator asks for them only after the nine cells:
        // first the forced line if one is due, then the start symbol and the next due count of a
        // nine-different window.
        std::vector<int> draws{500};
        const auto cells = CellDraws(w);
        draws.insert(draws.end(), cells.begin(), cells.end());
        draws.insert(draws.end(), extra.begin(), extra.end());
        Random::Script(draws);
    }

    // Every scripted value was consumed, none was out of its range.
    void ExpectScriptUsedExactly() {
        EXPECT_EQ(Random::ScriptedLeft(), 0u) << "fewer draws than scripted";
        // The message is evaluated only when the check fails, so front() is not called on an empty
        // vector.
        EXPECT_TRUE(errors_.empty()) << "a draw had another range than scripted: " << errors_.front();
    }

    std::vector<std::string> errors_;
};

// A window that wins nothing: no line, no count of three from bell up or four of any.
constexpr Window kLosing = {5, 1, 2, 3, 4, 6, 7, 0, 1};

TEST_F(ReelGenerator, NormalSpinTakesNineCellsFromTheSymbolList) {
    ScriptNormal(kLosing);
    Vorn_Data::Get_Roll_Fin();
    ExpectScriptUsedExactly();
    EXPECT_EQ(Vorn_Data::Roll_Frame, kLosing);
    EXPECT_EQ(Vorn_Data::WinScore, 0);
    EXPECT_EQ(Vorn_Data::NoWin_Cnt, 1);
    EXPECT_EQ(Vorn_Data::NowPlay_Cnt, 1);
}

TEST_F(ReelGenerator, FourthLossMakesFifthWithoutForcingALine) {
    // The loss count is tested as it stood before the spin. Entering with 4 asks for no line draw,
    // and the loss then raises it to 5, which makes the line due on the next spin.
    Vorn_Data::NoWin_Cnt = 4;
    ScriptNormal(kLosing);
    Vorn_Data::Get_Roll_Fin();
    ExpectScriptUsedExactly();
    EXPECT_EQ(Vorn_Data::Roll_Frame, kLosing);
    EXPECT_EQ(Vorn_Data::NoWin_Cnt, 5);
}

TEST_F(ReelGenerator, ForcedLineZeroCopiesCellZeroIntoMiddleRow) {
    Vorn_Data::NoWin_Cnt = 5;
    ScriptNormal(kLosing, {0});
    Vorn_Data::Get_Roll_Fin();
    ExpectScriptUsedExactly();
    // Cell 0 (a star) is not on line 0, yet its symbol fills cells 3, 4, 5.
    const Window expected = {5, 1, 2, 5, 5, 5, 7, 0, 1};
    EXPECT_EQ(Vorn_Data::Roll_Frame, expected);
    EXPECT_EQ(Vorn_Data::LineWin[0], 1);
    EXPECT_EQ(Vorn_Data::LineWinMode[0], 5);
    // The old star in cell 0 stays in place beside the three new ones, hence four stars. The
    // factor 10 is an eighth of the bet of 80.
    EXPECT_EQ(Vorn_Data::WinScore, 50 * 10 + 20 * 10);  // star line, four stars
    EXPECT_EQ(Vorn_Data::NoWin_Cnt, 0);
}

TEST_F(ReelGenerator, ForcedLineFourForcesExactlyItsThreeCells) {
    Vorn_Data::NoWin_Cnt = 5;
    ScriptNormal(kLosing, {4});
    Vorn_Data::Get_Roll_Fin();
    ExpectScriptUsedExactly();
    // Line 4 is cells 6, 4, 2; cell 4 (a bell) lies on it.
    const Window expected = {5, 1, 4, 3, 4, 6, 4, 0, 1};
    EXPECT_EQ(Vorn_Data::Roll_Frame, expected);
    EXPECT_EQ(Vorn_Data::LineWin[4], 1);
    EXPECT_GT(Vorn_Data::WinScore, 0);
    EXPECT_EQ(Vorn_Data::NoWin_Cnt, 0);
}

TEST_F(ReelGenerator, NineDifferentWindowReplacesForcedLineWhenBothDue) {
    Vorn_Data::NoWin_Cnt = 5;
    Vorn_Data::NowPlay_Cnt = 7;
    Vorn_Data::Next_9Type_Cnt = 7;
    // The line draw 0 is still consumed although its result is overwritten; then 6 is the start
    // symbol and 33 the next due count. Skipping the line draw would shift each later value by
    // one.
    ScriptNormal(kLosing, {0, 6, 33});
    Vorn_Data::Get_Roll_Fin();
    ExpectScriptUsedExactly();
    EXPECT_EQ(Vorn_Data::Roll_Frame, (Window{6, 7, 8, 0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(Vorn_Data::WinScore, 200 * 10);
    EXPECT_TRUE(Vorn_Data::IsBigWin);
    // The count restarts at 1, not 0, because this spin is already the first of the new stretch.
    EXPECT_EQ(Vorn_Data::NowPlay_Cnt, 1);
    EXPECT_EQ(Vorn_Data::Next_9Type_Cnt, 33);
    EXPECT_EQ(Vorn_Data::NoWin_Cnt, 0);
}

TEST_F(ReelGenerator, NineDifferentWindowIsARotationAndRedrawsItsDueCountIn20To59) {
    std::array<int, 9> startsSeen{};
    int lowest = 1000, highest = -1;
    for (int trial = 0; trial < 2000; ++trial) {
        // Both values are set again in each trial, since the spin before restarted the count and
        // drew a new due count.
        Vorn_Data::NowPlay_Cnt = 12;
        Vorn_Data::Next_9Type_Cnt = 12;
        Random::Script({500});  // normal path; everything else from the engine
        Vorn_Data::Get_Roll_Fin();
        const Window& w = Vorn_Data::Roll_Frame;
        for (int i = 1; i < 9; ++i) {
            ASSERT_EQ(w[i], (w[i - 1] + 1) % 9) << "trial " << trial << " cell " << i;
        }
        startsSeen[w[0]] += 1;
        ASSERT_EQ(Vorn_Data::NowPlay_Cnt, 1);
        lowest = std::min(lowest, Vorn_Data::Next_9Type_Cnt);
        highest = std::max(highest, Vorn_Data::Next_9Type_Cnt);
    }
    // With 2000 trials, each of the 40 possible due counts is expected about 50 times and each of
    // the nine starts about 222 times, so both ends and all starts should turn up. The fixed seed
    // makes the outcome repeatable.
    EXPECT_EQ(lowest, 20);
    EXPECT_EQ(highest, 59);
    for (int s = 0; s < 9; ++s) EXPECT_GT(startsSeen[s], 0) << "rotation never started at " << s;
}

TEST_F(ReelGenerator, NineDifferentWindowComesOnlyWhenDue) {
    // As with the losses, the count before the spin decides: 6 is below 7, so no window comes, and
    // the count of 7 afterwards makes the next normal-path spin due.
    Vorn_Data::NowPlay_Cnt = 6;
    Vorn_Data::Next_9Type_Cnt = 7;
    ScriptNormal(kLosing);
    Vorn_Data::Get_Roll_Fin();
    ExpectScriptUsedExactly();
    EXPECT_EQ(Vorn_Data::Roll_Frame, kLosing);
    EXPECT_EQ(Vorn_Data::NowPlay_Cnt, 7);
    EXPECT_EQ(Vorn_Data::Next_9Type_Cnt, 7);
}

TEST_F(ReelGenerator, AllSamePathIgnoresBothCounters) {
    Vorn_Data::NoWin_Cnt = 5;
    Vorn_Data::NowPlay_Cnt = 9;
    Vorn_Data::Next_9Type_Cnt = 9;
    // Three values are the whole script: with five losses behind it and a window due, this path
    // still draws neither a line nor a start symbol.
    Random::Script({2, 95, 3});  // r < 3, a < 96: low symbol 3
    Vorn_Data::Get_Roll_Fin();
    ExpectScriptUsedExactly();
    EXPECT_EQ(Vorn_Data::Roll_Frame, (Window{3, 3, 3, 3, 3, 3, 3, 3, 3}));
    EXPECT_GT(Vorn_Data::WinScore, 0);
    EXPECT_EQ(Vorn_Data::NoWin_Cnt, 0);
    // Still counted, still due: the window comes on the next normal-path spin.
    EXPECT_EQ(Vorn_Data::NowPlay_Cnt, 10);
    EXPECT_EQ(Vorn_Data::Next_9Type_Cnt, 9);

    // No line draw is scripted, because the win just before set NoWin_Cnt back to 0. The count of
    // 10 has already passed the due count of 9, so being due must mean reaching or exceeding it; a
    // test for equality would miss the window.
    ScriptNormal(kLosing, {2, 40});
    Vorn_Data::Get_Roll_Fin();
    ExpectScriptUsedExactly();
    EXPECT_EQ(Vorn_Data::Roll_Frame, (Window{2, 3, 4, 5, 6, 7, 8, 0, 1}));
    EXPECT_EQ(Vorn_Data::NowPlay_Cnt, 1);
}

TEST_F(ReelGenerator, AllSameHighSymbolsFromA96Up) {
    // 96 is the first value on the high side; 95 in the test before is the last on the low side.
    Random::Script({0, 96, 8});
    Vorn_Data::Get_Roll_Fin();
    ExpectScriptUsedExactly();
    EXPECT_EQ(Vorn_Data::Roll_Frame, (Window{8, 8, 8, 8, 8, 8, 8, 8, 8}));
    EXPECT_EQ(Vorn_Data::WinScore, 1080000);
    EXPECT_TRUE(Vorn_Data::IsBigWin);
}

TEST_F(ReelGenerator, DrawOfThreeTakesTheNormalPath) {
    // 3 is the lowest first draw that leaves the all-same path.
    std::vector<int> draws{3};
    const auto cells = CellDraws(kLosing);
    draws.insert(draws.end(), cells.begin(), cells.end());
    Random::Script(draws);
    Vorn_Data::Get_Roll_Fin();
    ExpectScriptUsedExactly();
    EXPECT_EQ(Vorn_Data::Roll_Frame, kLosing);
}

TEST_F(ReelGenerator, GetAllFinBeyondNineLeavesWindowUnchanged) {
    Vorn_Data::Roll_Frame = kLosing;
    Vorn_Data::Get_All_Fin(10);
    EXPECT_EQ(Vorn_Data::Roll_Frame, kLosing);
    Vorn_Data::Get_All_Fin(-1);
    EXPECT_EQ(Vorn_Data::Roll_Frame, kLosing);
    // The upper bound is inclusive: 9 still fills the window, although the rotation windows hold
    // only symbols 0 to 8.
    Vorn_Data::Get_All_Fin(9);
    EXPECT_EQ(Vorn_Data::Roll_Frame, (Window{9, 9, 9, 9, 9, 9, 9, 9, 9}));
}

TEST_F(ReelGenerator, ResetRestoresLaunchStateWithFirstDueCountIn5To9) {
    int lowest = 100, highest = -1;
    for (int i = 0; i < 500; ++i) {
        // The fields are spoiled in each pass, so every Reset() has to write them again, while 500
        // passes give the five possible due counts ample chance to appear.
        Vorn_Data::NoWin_Cnt = 3;
        Vorn_Data::JP_Score = 7;
        Vorn_Data::BetMax = 40960;
        Vorn_Data::Roll_Frame.fill(4);
        Vorn_Data::Conpare_OK = true;
        Vorn_Data::Reset();
        ASSERT_EQ(Vorn_Data::NoWin_Cnt, 0);
        ASSERT_EQ(Vorn_Data::JP_Score, 1000);
        ASSERT_EQ(Vorn_Data::BetMax, 2560);
        ASSERT_EQ(Vorn_Data::Roll_Frame, (Window{}));
        ASSERT_FALSE(Vorn_Data::Conpare_OK);
        lowest = std::min(lowest, Vorn_Data::Next_9Type_Cnt);
        highest = std::max(highest, Vorn_Data::Next_9Type_Cnt);
    }
    EXPECT_EQ(lowest, 5);
    EXPECT_EQ(highest, 9);
}

}  // namespace
