// The return and hit frequency the pay table shows (slot_core's short
// computation) against the math engine's, which evaluates every window with
// the spin's own evaluation and solves the same counters' chain.
#include <gtest/gtest.h>

#include "slot_core/MachineReturn.h"
#include "tools/math/SlotMath.h"

namespace {

using namespace SlotMath;

TEST(MachineReturn, ShownFiguresEqualTheMathEnginesExactResult) {
    Parallel par;
    par.workers = 4;
    const ExactReport exact = ComputeExact(par);
    ASSERT_TRUE(exact.complete);
    const MachineFigures shown = MachineReturn::Compute();
    ASSERT_TRUE(shown.known);
    EXPECT_NEAR(shown.normalHit, exact.kinds[static_cast<int>(SpinKind::Normal)].HitRate(), 1e-12);
    EXPECT_NEAR(shown.hitRate, exact.longRun.hitRate, 1e-12);
    EXPECT_NEAR(shown.rtp, exact.longRun.rtp, 1e-12);
    // The cached figures are the same computation.
    EXPECT_EQ(MachineReturn::Figures().rtp, shown.rtp);
    EXPECT_EQ(MachineReturn::Figures().hitRate, shown.hitRate);
}

}  // namespace
