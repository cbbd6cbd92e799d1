// Slot math, Monte Carlo part: a short seeded run of the real Get_Roll_Fin
// agrees with the exact long-run figures and does not depend on the number of
// worker processes.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <thread>

#include "platform/Random.h"
#include "slot_core/Vorn_Data.h"
#include "tools/math/SlotMath.h"

namespace {

using namespace SlotMath;

SimReport RunSeeded(int workers, const LongRun& exact, uint64_t spins) {
    SimOptions opt;
    opt.spins = spins;
    opt.seed = 20240611;
    opt.chunk = spins / 64;
    opt.par.workers = workers;
    return Simulate(opt, exact);
}

const Estimate* Find(const SimReport& r, const std::string& name) {
    auto it = std::find_if(r.estimates.begin(), r.estimates.end(), [&](const Estimate& e) { return e.name == name; });
    return it == r.estimates.end() ? nullptr : &*it;
}

TEST(MathSimulation, SeededRunAgreesWithExactReturnAndHitFrequency) {
    // The exact report is the expensive part (every weighted window): use the cores.
    Parallel par;
    par.workers = static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 2u, 16u));
    const ExactReport exact = ComputeExact(par);

    const SimReport r = RunSeeded(2, exact.longRun, 2'000'000);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.spins, 2'000'000u);
    EXPECT_EQ(r.chunks, 64u);
    EXPECT_LE(r.longestStreak, 5);
    for (const char* name : {"return to player", "hit frequency", "nine-different windows"}) {
        const Estimate* e = Find(r, name);
        ASSERT_NE(e, nullptr) << name;
        EXPECT_FALSE(e->outside) << name << ": exact " << e->exact << " outside [" << e->low << ", " << e->high << "]";
        EXPECT_LT(e->low, e->high) << name;
    }
    // The long run pays more than a plain window: the interventions always win.
    EXPECT_GT(exact.longRun.rtp, exact.kinds[static_cast<int>(SpinKind::Normal)].Rtp());
}

TEST(MathSimulation, ResultsDoNotDependOnTheNumberOfWorkers) {
    const LongRun none;  // only the estimates are compared here
    const SimReport one = RunSeeded(1, none, 384'000);
    const SimReport three = RunSeeded(3, none, 384'000);
    ASSERT_TRUE(one.ok);
    ASSERT_TRUE(three.ok);
    ASSERT_EQ(one.estimates.size(), three.estimates.size());
    for (size_t i = 0; i < one.estimates.size(); ++i) {
        EXPECT_EQ(one.estimates[i].estimate, three.estimates[i].estimate) << one.estimates[i].name;
        EXPECT_EQ(one.estimates[i].high, three.estimates[i].high) << one.estimates[i].name;
    }
}

// The simulator plays Get_Roll_Fin's own spins with its state in registers:
// its figures are those of a plain loop over Vorn_Data::Get_Roll_Fin with the
// same seeds, to the last bit.
TEST(MathSimulation, FiguresAreThoseOfPlainGetRollFinSpins) {
    constexpr uint64_t kChunks = 16, kChunk = 20'000, kBurnIn = 1000, kSeed = 99;
    SimOptions opt;
    opt.spins = kChunks * kChunk;
    opt.chunk = kChunk;
    opt.seed = kSeed;
    opt.burnIn = kBurnIn;
    opt.par.workers = 2;
    LongRun lengths;  // only the number of streak lengths is read here
    lengths.streakEndRate.assign(6, 0.0);
    const SimReport r = Simulate(opt, lengths);
    ASSERT_TRUE(r.ok);

    // Per chunk, the same figures from Get_Roll_Fin and the fields it leaves.
    double rtp = 0, hits = 0, big = 0, nine = 0, equal = 0, afterFive = 0, streaks[6] = {};
    const double n = static_cast<double>(kChunk);
    for (uint64_t c = 0; c < kChunks; ++c) {
        Random::ClearScript();
        Random::Seed(ChunkSeed(kSeed, c));
        Vorn_Data::Reset();
        Vorn_Data::TotalBet = 8;
        for (uint64_t i = 0; i < kBurnIn; ++i) Vorn_Data::Get_Roll_Fin();
        int64_t sumWin = 0, hit = 0, bigWins = 0, nineDifferent = 0, allEqual = 0, after = 0, ends[6] = {};
        int32_t streak = Vorn_Data::NoWin_Cnt;
        for (uint64_t i = 0; i < kChunk; ++i) {
            const bool due = Vorn_Data::NowPlay_Cnt >= Vorn_Data::Next_9Type_Cnt;
            after += streak >= 5;
            Vorn_Data::Get_Roll_Fin();
            sumWin += Vorn_Data::WinScore;
            if (Vorn_Data::WinScore > 0) {
                ++hit;
                if (streak >= 1) ++ends[std::min(streak, 5)];
                streak = 0;
            } else {
                ++streak;
            }
            bigWins += Vorn_Data::IsBigWin;
            nineDifferent += due && Vorn_Data::NowPlay_Cnt == 1;
            const auto& f = Vorn_Data::Roll_Frame;
            allEqual += std::all_of(f.begin(), f.end(), [&](int32_t v) { return v == f[0]; });
        }
        rtp += sumWin / n / 8.0;
        hits += hit / n;
        big += bigWins / n;
        nine += nineDifferent / n;
        equal += allEqual / n;
        afterFive += after / n;
        for (int len = 1; len <= 5; ++len) streaks[len] += ends[len] / n;
    }
    Vorn_Data::Reset();
    const double m = static_cast<double>(kChunks);
    const std::pair<std::string, double> want[] = {
        {"return to player", rtp / m},
        {"hit frequency", hits / m},
        {"big-win frequency", big / m},
        {"nine-different windows", nine / m},
        {"nine equal cells", equal / m},
        {"spins after five losses", afterFive / m},
        {"losing streaks of 1 per spin", streaks[1] / m},
        {"losing streaks of 5 per spin", streaks[5] / m},
    };
    for (const auto& [name, value] : want) {
        const Estimate* e = Find(r, name);
        ASSERT_NE(e, nullptr) << name;
        EXPECT_EQ(e->estimate, value) << name;
    }
}

}  // namespace
