// Slot math, Monte Carlo part: a short seeded run of the real Get_Roll_Fin
// agrees with the exact long-run figures and does not depend on the number of
// worker processes.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <thread>

#include "slot_core/SlotMath.h"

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

}  // namespace
