// SpinDraw: one spin of the generator and its win on locals, the body of
// Vorn_Data::Get_Roll_Fin. The simulator runs this same code with the counters
// and the engine's state held in registers for a whole run of spins.
#pragma once

#include <cstdint>

#include "platform/Random.h"
#include "slot_core/SpinEvaluation.h"
#include "slot_core/Vorn_Data.h"

namespace SpinDraw {

// The generator's counters (Vorn_Data's NoWin_Cnt, NowPlay_Cnt, Next_9Type_Cnt).
struct Counters {
    int32_t noWin;
    int32_t nowPlay;
    int32_t next9Type;
};

// Draws through a Random::Run: the values Random::Range(a, b) would give.
struct RunDraw {
    Random::Run& run;
    int32_t operator()(int32_t a, int32_t b) const {
        return a + static_cast<int32_t>(run.Below(static_cast<uint32_t>(b - a)));
    }
};

// Draws one by one through Random::Range (unseeded or scripted engine).
struct RangeDraw {
    int32_t operator()(int32_t a, int32_t b) const { return Random::Range(a, b); }
};

struct Spin {
    uint32_t rows[3];  // SpinEvaluation::RowOf of the top, middle and bottom row
    SpinEvaluation::Win win;
};

// Get_Normal_Fin, Get_OneLine_Fin, Get_9Roll_Fin or Get_All_Fin as the
// generator picks them into the cells c, then the win and the counters. Each
// cell is written as it is drawn and folded into its row at once, so little
// stays live in registers; the rare interventions read the cells back.
template <class Draw>
inline Spin Play(const Draw& draw, Counters& k, int32_t totalBet, int32_t* c) {
    using V = Vorn_Data;
    Spin out;
    if (draw(0, V::AllSame_Range) < V::AllSame_Odds) [[unlikely]] {
        // The rare all-same window: the counters are not consulted.
        const int32_t a = draw(0, V::AllSame_LowRange);
        const int32_t s = a < V::AllSame_LowOdds ? draw(0, V::AllSame_LowEnd) : draw(V::AllSame_LowEnd, 9);
        for (int i = 0; i < 9; ++i) c[i] = s;
        const uint32_t row = SpinEvaluation::RowOf(s, s, s);
        out.rows[0] = out.rows[1] = out.rows[2] = row;
    } else {
        constexpr int32_t n = static_cast<int32_t>(V::FinList_M1.size());
#pragma GCC unroll 3
        for (int r = 0; r < 3; ++r) {
            const int32_t x = V::FinList_M1[draw(0, n)];
            c[3 * r] = x;
            const int32_t y = V::FinList_M1[draw(0, n)];
            c[3 * r + 1] = y;
            const int32_t z = V::FinList_M1[draw(0, n)];
            c[3 * r + 2] = z;
            out.rows[r] = SpinEvaluation::RowOf(x, y, z);
        }
        if (k.noWin >= V::NoWin_Limit || k.nowPlay >= k.next9Type) [[unlikely]] {
            if (k.noWin >= V::NoWin_Limit) {
                // The symbol of cell L onto line L.
                const int32_t line = draw(0, 8);
                const int32_t v = c[line];
                for (int32_t cell : V::LineData[line]) c[cell] = v;
            }
            if (k.nowPlay >= k.next9Type) {
                // Nine different, overwriting any forced line of this spin.
                k.nowPlay = 0;
                const int32_t s = draw(0, 9);
                for (int32_t i = 0; i < 9; ++i) c[i] = s + i < 9 ? s + i : s + i - 9;
                k.next9Type = draw(V::Next_9Type_Min, V::Next_9Type_End);
            }
            for (int r = 0; r < 3; ++r) out.rows[r] = SpinEvaluation::RowOf(c[3 * r], c[3 * r + 1], c[3 * r + 2]);
        }
    }
    out.win = SpinEvaluation::EvaluateRows(out.rows[0], out.rows[1], out.rows[2], totalBet);
    // Half of all spins win: a mask, not a branch that mispredicts.
    const int32_t lost = -static_cast<int32_t>(out.win.score <= 0);
    k.noWin = (k.noWin + 1) & lost;
    k.nowPlay += 1;
    return out;
}

}  // namespace SpinDraw
