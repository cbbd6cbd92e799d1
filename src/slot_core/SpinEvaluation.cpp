// The result arrays of a window, step by step as the pay rules read: only the
// win presentation needs them, so clarity wins over speed here.
#include "slot_core/SpinEvaluation.h"

namespace SpinEvaluation {

void Describe(const std::array<uint8_t, 9>& cells, Details& out) {
    out = Details{};
    auto seven = [](int32_t s) { return s == 7 || s == 8; };
    for (int l = 0; l < 8; ++l) {
        const auto& line = Vorn_Data::LineData[l];
        const int32_t x = cells[line[0]], y = cells[line[1]], z = cells[line[2]];
        int32_t mode = -1;
        if (x == y && y == z) {
            mode = x;
        } else if (seven(x) && seven(y) && seven(z)) {
            mode = 9;
        }
        if (mode < 0) continue;
        out.lineWin[l] = 1;
        out.lineWinMode[l] = mode;
        for (int32_t cell : line) out.rollWin[cell] = 1;
    }

    for (uint8_t s : cells) out.rollNum[s] += 1;
    const int32_t sevens = out.rollNum[7] + out.rollNum[8];
    for (int32_t s = 0; s < 8; ++s) {
        const int32_t n = s == 7 ? sevens : out.rollNum[s];
        if (!(n >= 4 || (n == 3 && s >= 4))) continue;
        for (int i = 0; i < 9; ++i) {
            if (cells[i] == s || (s == 7 && cells[i] == 8)) out.rollWin[i] = 1;
        }
    }

    bool allDifferent = true;
    for (int32_t n : out.rollNum) allDifferent = allDifferent && n == 1;
    if (allDifferent) out.rollWin.fill(1);
}

}  // namespace SpinEvaluation
