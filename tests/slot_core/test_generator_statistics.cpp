// Reel outcome generator over long seeded runs: the streak limit, the symbol
// weights of ordinary windows and the rate of all-same windows.
#include <gtest/gtest.h>

#include <array>
#include <sstream>

#include "platform/Random.h"
#include "slot_core/Vorn_Data.h"

namespace {

constexpr int kSpins = 1'000'000;

class GeneratorStatistics : public ::testing::Test {
protected:
    void SetUp() override {
        Random::ClearScript();
        Random::Seed(0x5EEDF00Dull);
        Vorn_Data::Reset();
        Vorn_Data::TotalBet = 80;
    }
    void TearDown() override {
        Random::ClearScript();
        Vorn_Data::Reset();
    }
};

bool AllSame(const std::array<int32_t, 9>& w) {
    for (int i = 1; i < 9; ++i) {
        if (w[i] != w[0]) return false;
    }
    return true;
}

TEST_F(GeneratorStatistics, LosingStreaksStopAtFiveAndNineDifferentWindowsKeepTheirSpacing) {
    int streak = 0, longest = 0, streaksOfFive = 0;
    int allSame = 0, allSameHigh = 0;
    int nineDifferent = 0, lastNineDifferent = -1, firstNineDifferent = -1;
    int shortestGap = 1 << 30, longestGap = 0;
    for (int spin = 0; spin < kSpins; ++spin) {
        const bool due = Vorn_Data::NowPlay_Cnt >= Vorn_Data::Next_9Type_Cnt;
        Vorn_Data::Get_Roll_Fin();
        if (Vorn_Data::WinScore == 0) {
            longest = std::max(longest, ++streak);
            if (streak == 5) ++streaksOfFive;
        } else {
            streak = 0;
        }
        if (AllSame(Vorn_Data::Roll_Frame)) {
            ++allSame;
            if (Vorn_Data::Roll_Frame[0] >= 6) ++allSameHigh;
        }
        if (due && Vorn_Data::NowPlay_Cnt == 1) {
            ++nineDifferent;
            if (firstNineDifferent < 0) firstNineDifferent = spin + 1;
            if (lastNineDifferent >= 0) {
                shortestGap = std::min(shortestGap, spin - lastNineDifferent);
                longestGap = std::max(longestGap, spin - lastNineDifferent);
            }
            lastNineDifferent = spin;
        }
    }
    EXPECT_EQ(longest, 5) << "losing streaks must reach five and go no further";
    EXPECT_GT(streaksOfFive, 0);

    // 3 in 1000, plus the few ordinary or forced windows that happen to be all
    // alike (about 6 in 100,000). Bounds are five standard deviations.
    const double rate = static_cast<double>(allSame) / kSpins;
    EXPECT_GT(rate, 0.003 - 0.00028) << allSame << " all-same windows";
    EXPECT_LT(rate, 0.003 + 0.00034) << allSame << " all-same windows";
    // 4 in 100 of them come from the high symbols 6 to 8.
    const double high = static_cast<double>(allSameHigh) / allSame;
    EXPECT_GT(high, 0.02) << allSameHigh << " of " << allSame;
    EXPECT_LT(high, 0.065) << allSameHigh << " of " << allSame;

    // First window on spin 6 to 10; then every 20 to 59 spins, later only when
    // the due spin took the all-same path.
    EXPECT_GE(firstNineDifferent, 6);
    EXPECT_LE(firstNineDifferent, 10);
    EXPECT_EQ(shortestGap, 20);
    EXPECT_GE(longestGap, 59);
    EXPECT_LE(longestGap, 59 + 3) << "an all-same delay of more than three spins in a row is implausible";
    EXPECT_GT(nineDifferent, kSpins / 45);
}

TEST_F(GeneratorStatistics, OrdinaryWindowsDrawEachCellWithTheListWeights) {
    // The test draws the path choice itself and hands it over scripted, so it
    // knows which spins are ordinary windows without any intervention.
    std::array<std::array<int64_t, 9>, 9> seen{};  // [cell][symbol]
    int64_t ordinary = 0;
    for (int spin = 0; spin < kSpins; ++spin) {
        const int r = Random::Range(0, 1000);
        const bool intervention =
            r < 3 || Vorn_Data::NoWin_Cnt >= 5 || Vorn_Data::NowPlay_Cnt >= Vorn_Data::Next_9Type_Cnt;
        Random::Script({r});
        Vorn_Data::Get_Roll_Fin();
        if (intervention) continue;
        ++ordinary;
        for (int cell = 0; cell < 9; ++cell) seen[cell][Vorn_Data::Roll_Frame[cell]] += 1;
    }
    ASSERT_GT(ordinary, kSpins * 9 / 10);

    std::array<int, 9> entries{};
    for (int32_t s : Vorn_Data::FinList_M1) entries[s] += 1;
    ASSERT_EQ(entries, (std::array<int, 9>{13, 6, 6, 6, 6, 4, 4, 4, 2}));

    double chi2 = 0;
    std::ostringstream perCell;
    for (int cell = 0; cell < 9; ++cell) {
        double cellChi2 = 0;
        for (int s = 0; s < 9; ++s) {
            const double expected = static_cast<double>(ordinary) * entries[s] / 51.0;
            const double d = static_cast<double>(seen[cell][s]) - expected;
            cellChi2 += d * d / expected;
        }
        chi2 += cellChi2;
        perCell << " cell " << cell << ": " << cellChi2;
    }
    // 72 degrees of freedom (9 cells x 8); 114.84 is the 0.999 quantile.
    EXPECT_LT(chi2, 114.84) << "chi-square over " << ordinary << " windows;" << perCell.str();
}

}  // namespace
