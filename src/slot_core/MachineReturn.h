// MachineReturn: the machine's exact long-run return and hit frequency,
// worked out in a few milliseconds from the pay tables, the symbol list and
// the generator's odds (expected prizes by linearity, the chance of a losing
// window over the ways the nine cells can repeat, the counters' Markov
// chain), so the pay table can show them. tools/math reaches the same figures
// by evaluating every window; a test holds the two together.
#pragma once

struct MachineFigures {
    bool known = false;    // false when the tables break an assumption below
    double rtp = 0;        // long-run win per coin bet
    double hitRate = 0;    // long-run share of spins that win
    double normalHit = 0;  // share of plain windows (independent cells) that win
};

namespace MachineReturn {

// Computed on the first call, then kept: the tables are constants.
const MachineFigures& Figures();
// A fresh computation (benchmarks, tests).
MachineFigures Compute();

}  // namespace MachineReturn
