// A plain reading of the pay rules, written for the tests only: the three
// evaluation steps one after another, with no tables or tricks, so the game's
// tuned evaluation can be checked against it window by window.
#pragma once

#include <array>
#include <cstdint>

namespace Reference {

using Window = std::array<int32_t, 9>;

struct Result {
    std::array<int32_t, 10> lineWin{};
    std::array<int32_t, 10> lineWinMode{};
    std::array<int32_t, 9> rollWin{};
    std::array<int32_t, 9> rollNum{};
    int64_t winScore = 0;
    bool isBigWin = false;
};

// The cells of each line: middle, top and bottom rows, the two diagonals,
// then the left, middle and right columns.
constexpr int32_t kLines[8][3] = {{3, 4, 5}, {0, 1, 2}, {6, 7, 8}, {0, 4, 8},
                                  {6, 4, 2}, {0, 3, 6}, {1, 4, 7}, {2, 5, 8}};

// Line prize in line bets by line mode (9: sevens of mixed colour).
constexpr int32_t kLinePrize[10] = {10, 14, 16, 20, 30, 50, 100, 300, 1000, 200};

// Count prize in line bets by symbol (row 7: both sevens) and count 3..9.
constexpr int32_t kCountPrize[8][7] = {
    {0, 4, 10, 50, 300, 2000, 10000},       {0, 5, 20, 100, 600, 4000, 20000},
    {0, 7, 30, 150, 900, 6000, 30000},      {0, 10, 40, 200, 1200, 8000, 40000},
    {4, 10, 50, 250, 1500, 10000, 50000},   {5, 20, 100, 500, 3000, 20000, 60000},
    {7, 40, 200, 1000, 6000, 30000, 70000}, {12, 80, 400, 2000, 12000, 50000, 100000},
};

inline bool IsSeven(int32_t s) {
    return s == 7 || s == 8;
}

// Window cells must be symbols 0..8.
inline Result Evaluate(const Window& w, int32_t totalBet) {
    Result r;

    // Lines.
    for (int L = 0; L < 8; ++L) {
        const int32_t a = kLines[L][0], b = kLines[L][1], c = kLines[L][2];
        const int32_t x = w[a], y = w[b], z = w[c];
        bool won = false;
        if (x == y && y == z) {
            r.lineWinMode[L] = x;
            won = true;
        } else if (IsSeven(x) && IsSeven(y) && IsSeven(z)) {
            r.lineWinMode[L] = 9;
            won = true;
        }
        if (won) {
            r.lineWin[L] = 1;
            r.rollWin[a] = 1;
            r.rollWin[b] = 1;
            r.rollWin[c] = 1;
        }
    }

    // Counts, the sevens together in entry 7.
    std::array<int32_t, 9> count{};
    for (int32_t s : w) count[s] += 1;
    count[7] += count[8];
    for (int32_t s = 0; s < 8; ++s) {
        const int32_t n = count[s];
        if (n >= 4 || (n == 3 && s >= 4)) {
            for (int i = 0; i < 9; ++i) {
                if (w[i] == s || (s == 7 && w[i] == 8)) r.rollWin[i] = 1;
            }
        }
    }

    // The win.
    const int32_t lineBet = totalBet / 8;
    for (int32_t s = 0; s < 8; ++s) {
        const int32_t n = count[s];
        if (n == 3 && s >= 4) {
            r.winScore += lineBet * kCountPrize[s][0];
        } else if (n >= 4) {
            r.winScore += lineBet * kCountPrize[s][n - 3];
            if (n >= 7) r.isBigWin = true;
        }
    }
    for (int L = 0; L < 8; ++L) {
        if (r.lineWin[L] > 0) r.winScore += lineBet * kLinePrize[r.lineWinMode[L]];
    }

    // Plain counts again, then the all-different prize.
    for (int32_t s : w) r.rollNum[s] += 1;
    bool allDifferent = true;
    for (int32_t s = 0; s < 9; ++s) allDifferent = allDifferent && r.rollNum[s] == 1;
    if (allDifferent) {
        r.winScore += lineBet * kLinePrize[9];
        r.isBigWin = true;
        r.rollWin.fill(1);
    }
    return r;
}

}  // namespace Reference
