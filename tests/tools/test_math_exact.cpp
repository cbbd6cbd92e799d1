// Slot math, exact part: enumerated figures against cases worked out by hand
// or in closed form, and the symmetry shortcut against plain enumeration.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <map>
#include <vector>

#include "slot_core/Vorn_Data.h"
#include "tools/math/SlotMath.h"

namespace {

using namespace SlotMath;

Parallel TwoWorkers() {
    Parallel p;
    p.workers = 2;
    return p;
}

TEST(MathExact, AllSamePathReturnIsThePayTableAveragedOverItsSymbolChances) {
    // Nine of symbol s pay 8 lines and the count of nine:
    // 8 x line prize + count-of-nine prize, in line bets.
    struct Row {
        int linePrize, countOfNine;
    };
    const Row rows[9] = {{10, 10000}, {14, 20000},  {16, 30000},   {20, 40000},   {30, 50000},
                         {50, 60000}, {100, 70000}, {300, 100000}, {1000, 100000}};
    // Chances out of 1800: 96/100 x 1/6 = 288/1800 for 0..5, 4/100 x 1/3 = 24/1800 for 6..8.
    u128 expectedSum = 0;
    for (int s = 0; s < 9; ++s)
        expectedSum += static_cast<u128>(s < 6 ? 288 : 24) * (8 * rows[s].linePrize + rows[s].countOfNine);

    const WinDistribution d = ExactAllSame();
    EXPECT_EQ(ToString(d.total), "1800");
    EXPECT_EQ(ToString(d.SumWin()), ToString(expectedSum));
    EXPECT_EQ(d.RtpFraction(), "70366/15");
    EXPECT_DOUBLE_EQ(d.HitRate(), 1.0);
    EXPECT_DOUBLE_EQ(d.BigRate(), 1.0);
    EXPECT_DOUBLE_EQ(d.AllEqualRate(), 1.0);
    EXPECT_EQ(d.MaxWin(), 8 * 1000 + 100000);
}

TEST(MathExact, NineDifferentWindowAlwaysPays200LineBetsAndIsBig) {
    const WinDistribution d = ExactNineDifferent();
    ASSERT_EQ(d.weights.size(), 1u);
    EXPECT_EQ(d.weights.begin()->first, 200);
    EXPECT_EQ(ToString(d.total), "9");
    EXPECT_DOUBLE_EQ(d.BigRate(), 1.0);
    EXPECT_EQ(d.RtpFraction(), "25/1");
}

uint64_t Choose(int n, int k) {
    uint64_t r = 1;
    for (int i = 1; i <= k; ++i) r = r * (n - k + i) / i;
    return r;
}

TEST(MathExact, TwoSymbolListMatchesClosedForm) {
    // Lychee twice, orange once: p = 2/3, q = 1/3; total weight 3^9.
    const std::vector<int32_t> list = {0, 0, 1};
    const WinDistribution d = ExactNormal(list, TwoWorkers());
    ASSERT_EQ(ToString(d.total), ToString(static_cast<u128>(19683)));

    // Lines: each of 8 lines is three lychees with weight 2^3 3^6 (10 line bets)
    // or three oranges with weight 3^6 (14 line bets).
    u128 expected = 8 * 729 * (8 * 10 + 1 * 14);
    // Counts: n lychees and 9 - n oranges with weight C(9, n) 2^n; a count
    // pays from four (row 0: 4, 10, 50, 300, 2000, 10000; row 1: 5, 20, 100, 600, 4000, 20000).
    const int lychee[10] = {0, 0, 0, 0, 4, 10, 50, 300, 2000, 10000};
    const int orange[10] = {0, 0, 0, 0, 5, 20, 100, 600, 4000, 20000};
    for (int n = 0; n <= 9; ++n) {
        expected += static_cast<u128>(Choose(9, n)) * (uint64_t{1} << n) * (lychee[n] + orange[9 - n]);
    }
    EXPECT_EQ(ToString(d.SumWin()), ToString(expected));
    // Nine cells of two symbols always hold four of one of them.
    EXPECT_DOUBLE_EQ(d.HitRate(), 1.0);
    // Big wins: seven or more of one symbol.
    u128 big = 0;
    for (int n = 0; n <= 9; ++n) {
        if (n >= 7 || 9 - n >= 7) big += static_cast<u128>(Choose(9, n)) * (uint64_t{1} << n);
    }
    EXPECT_EQ(ToString(d.bigWeight), ToString(big));
}

TEST(MathExact, SymmetryShortcutEqualsEvaluatingEveryWindow) {
    // Four symbols, two of them sevens, so mixed-seven lines occur: 4^9 windows.
    const std::vector<int32_t> list = {0, 4, 7, 8, 8};
    const WinDistribution fast = ExactNormal(list, TwoWorkers());
    EXPECT_LT(fast.evaluations, static_cast<u128>(262144) / 4) << "the shortcut should skip most windows";

    const std::array<int32_t, 4> symbols = {0, 4, 7, 8};
    const std::array<uint64_t, 4> weight = {1, 1, 1, 2};
    std::map<int64_t, u128> plain;
    u128 plainBig = 0;
    Vorn_Data::Reset();
    Vorn_Data::TotalBet = 8;
    for (int code = 0; code < 262144; ++code) {
        u128 w = 1;
        for (int i = 0, c = code; i < 9; ++i, c /= 4) {
            Vorn_Data::Roll_Frame[i] = symbols[c % 4];
            w *= weight[c % 4];
        }
        Vorn_Data::Check_Line();
        Vorn_Data::Check_RollNum();
        Vorn_Data::Get_WinScore();
        plain[Vorn_Data::WinScore] += w;
        if (Vorn_Data::IsBigWin) plainBig += w;
    }
    Vorn_Data::Reset();
    ASSERT_EQ(fast.weights.size(), plain.size());
    for (const auto& [win, w] : plain) {
        ASSERT_TRUE(fast.weights.count(win)) << "win " << win;
        EXPECT_EQ(ToString(fast.weights.at(win)), ToString(w)) << "win " << win;
    }
    EXPECT_EQ(ToString(fast.bigWeight), ToString(plainBig));
}

TEST(MathExact, ForcedLineAlwaysPaysAndCopiesCellLNotALineCell) {
    // A short list with both sevens, so mixed-seven lines occur too.
    const std::vector<int32_t> list = {0, 1, 7, 8};
    std::array<WinDistribution, 8> byLine;
    for (int L = 0; L < 8; ++L) {
        byLine[L] = ExactForcedLine(list, L, TwoWorkers());
        EXPECT_DOUBLE_EQ(byLine[L].HitRate(), 1.0) << "line " << L;
    }
    // Lines 1 and 4 contain their own cell: three equal cells and six free,
    // 4^7 windows. Every other line also gets cell L: four equal, five free.
    EXPECT_EQ(ToString(byLine[1].total), "16384");
    EXPECT_EQ(ToString(byLine[4].total), "16384");
    EXPECT_EQ(ToString(byLine[1].SumWin()), ToString(byLine[4].SumWin()));
    for (int L : {0, 2, 3, 5, 6, 7}) {
        EXPECT_EQ(ToString(byLine[L].total), "4096") << "line " << L;
        EXPECT_GT(byLine[L].Mean(), byLine[1].Mean()) << "line " << L;
    }
    // All eight together, each with chance 1/8.
    const WinDistribution all = ExactForced(list, TwoWorkers());
    double mean = 0;
    for (const auto& d : byLine) mean += d.Mean() / 8;
    EXPECT_NEAR(all.Mean(), mean, 1e-9);
}

WinDistribution Fixed(std::map<int64_t, u128> weights) {
    WinDistribution d;
    for (const auto& [win, w] : weights) d.Add(win, win >= 200, false, w);
    return d;
}

TEST(MathExact, LongRunChainReproducesTheCountersClosedForms) {
    // Kinds with simple figures: normal windows win 45 in 100; the
    // interventions always win, as the game's do.
    std::array<WinDistribution, kSpinKinds> kinds;
    kinds[static_cast<int>(SpinKind::Normal)] = Fixed({{0, 55}, {10, 45}});
    kinds[static_cast<int>(SpinKind::Forced)] = Fixed({{20, 1}});
    kinds[static_cast<int>(SpinKind::NineDifferent)] = Fixed({{200, 1}});
    kinds[static_cast<int>(SpinKind::AllSame)] = Fixed({{10000, 1}});
    const LongRun lr = SolveLongRun(kinds);

    const double a = 3.0 / 1000;
    // One nine-different window per cycle: X - 1 counted spins (X uniform in
    // [20, 60), mean 39.5), then a geometric wait for a normal-path spin.
    EXPECT_NEAR(lr.nineDifferentRate, 1.0 / (39.5 - 1 + 1 / (1 - a)), 1e-12);
    EXPECT_NEAR(lr.kindShare[static_cast<int>(SpinKind::AllSame)], a, 1e-12);
    double shares = 0, stationary = 0, streaks = 0;
    for (double s : lr.kindShare) shares += s;
    for (double p : lr.stationary) stationary += p;
    for (double s : lr.streakShare) streaks += s;
    EXPECT_NEAR(shares, 1.0, 1e-12);
    EXPECT_NEAR(stationary, 1.0, 1e-12);
    EXPECT_NEAR(streaks, 1.0, 1e-12);
    EXPECT_EQ(lr.longestStreak, 5);
    // Every spin after five losses ends a streak of five: the forced line always pays.
    EXPECT_NEAR(lr.streakEndRate[5], lr.afterFiveLossesRate, 1e-12);
    // Streaks of one end at the rate of a loss between two wins; away from the
    // interventions that is (win) (loss) (win) with a normal window each time.
    EXPECT_GT(lr.streakShare[1], lr.streakShare[2]);
    // The long run mixes the kinds by their shares.
    double mean = 0;
    for (int t = 0; t < kSpinKinds; ++t) mean += lr.kindShare[t] * kinds[t].Mean();
    EXPECT_NEAR(lr.meanWin, mean, 1e-9);
    EXPECT_NEAR(lr.rtp, mean / 8, 1e-9);

    // If a forced line could lose, streaks would no longer stop at five.
    kinds[static_cast<int>(SpinKind::Forced)] = Fixed({{0, 1}, {20, 1}});
    EXPECT_EQ(SolveLongRun(kinds).longestStreak, -1);
}

TEST(MathExact, CompareTurnOddsAndOneTurnValue) {
    const CompareTurnOdds o = CompareOdds();
    EXPECT_NEAR(o.win, 0.99 * 36 / 81 + 0.01 * 10 / 45, 1e-15);
    EXPECT_NEAR(o.draw, 0.99 * 9 / 81 + 0.01 * 5 / 45, 1e-15);
    EXPECT_NEAR(o.lose, 0.99 * 36 / 81 + 0.01 * 30 / 45, 1e-15);
    EXPECT_NEAR(1 - o.line[0], 0.99 * 15 / 729 + 0.01, 1e-15);
    EXPECT_EQ(CompareLineType(6, 6, 6), 7);
    EXPECT_EQ(CompareLineType(7, 7, 7), 9);
    EXPECT_EQ(CompareLineType(8, 8, 8), 10);
    EXPECT_EQ(CompareLineType(7, 8, 7), 8);
    EXPECT_EQ(CompareLineType(6, 7, 8), 0);

    const std::array<int32_t, 10> rates = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    const int64_t stake = 1000;
    const double jackpot = 1000;
    // Line type t: 1/729 of ordinary draws each (type 8, mixed sevens: 6/729),
    // and types 1..5 share the forced draws.
    std::array<double, 11> line{};
    for (int t = 1; t <= 10; ++t) line[t] = 0.99 * (t == 8 ? 6 : 1) / 729 + (t <= 5 ? 0.01 / 5 : 0);
    // A drawn turn moves half the stake into the jackpot, which a line then pays back.
    const double drawAndLine = 0.99 * 15 / 6561 + 0.01 / 9;
    double expected = 2 * o.win + 0.5 * o.draw + 0.5 * drawAndLine;
    for (int t = 1; t <= 10; ++t) expected += line[t] * (rates[t - 1] + jackpot / stake);

    const CompareReport r = ComputeCompare(stake, 1000, rates);
    ASSERT_EQ(r.strategies.size(), 3u);
    EXPECT_DOUBLE_EQ(r.strategies[0].expected, 1.0);
    EXPECT_NEAR(r.strategies[1].expected, expected, 1e-12);
    EXPECT_NEAR(r.strategies[1].meanTurns, 1.0, 1e-12);
    EXPECT_LT(r.strategies[2].residual, 1e-6);
    EXPECT_GT(r.strategies[2].bustChance, o.lose);  // more turns, more ways to lose
    EXPECT_GT(r.strategies[2].meanTurns, 1.0);
}

}  // namespace
