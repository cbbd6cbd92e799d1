// SpinEvaluation: the win of a window of symbols 0..8 in one pass (lines,
// counts and the all-different prize together), and the result arrays of the
// same window. Get_Roll_Fin and the math report's enumeration use it; the
// tests hold it against a plain reading of the pay rules on every window kind.
#pragma once

#include <array>
#include <cstdint>

#include "slot_core/Vorn_Data.h"

namespace SpinEvaluation {

// A cell's line code: bit s for symbol s, and bit 9 for either seven. The
// codes of a line's three cells ANDed together say all there is to its prize:
// one symbol bit when the three are alike, bit 9 alone for mixed sevens.
constexpr uint32_t kSevens = 1u << 9;
constexpr std::array<uint32_t, 9> kLineCode = [] {
    std::array<uint32_t, 9> c{};
    for (int s = 0; s < 9; ++s) c[s] = (1u << s) | (s == 7 || s == 8 ? kSevens : 0u);
    return c;
}();

// Line prize in line bets by the AND of a line's three codes.
struct LinePrizeTable {
    uint16_t v[1024];
};
constexpr LinePrizeTable kLinePrize = [] {
    LinePrizeTable t{};
    for (uint32_t m = 0; m < 1024; ++m) {
        int32_t prize = 0;
        for (int s = 0; s < 9; ++s) {
            if (m & (1u << s)) prize = Vorn_Data::Rate_LineData[s];
        }
        if (prize == 0 && (m & kSevens)) prize = Vorn_Data::Rate_LineData[9];
        t.v[m] = static_cast<uint16_t>(prize);
    }
    return t;
}();

// Count prizes of two symbols at once: entry [k][byte] is for symbols 2k and
// 2k + 1 with their counts in the low and high nibble of the byte (sevens
// merged in symbol 7). Bit 24 marks a count of seven or more: a big win.
constexpr uint32_t kBigFlag = 1u << 24;
struct PairPrizeTable {
    uint32_t v[4][256];
};
constexpr PairPrizeTable kPairPrize = [] {
    auto prize = [](int s, int n) -> uint32_t {
        if (n > 9) return 0;  // no window holds more than nine
        uint32_t p = 0;
        if (n >= 4 || (n == 3 && s >= 4)) p = static_cast<uint32_t>(Vorn_Data::Rate_TypeData[s][n - 3]);
        if (n >= 7) p += kBigFlag;
        return p;
    };
    PairPrizeTable t{};
    for (int k = 0; k < 4; ++k) {
        for (int b = 0; b < 256; ++b) t.v[k][b] = prize(2 * k, b & 15) + prize(2 * k + 1, b >> 4);
    }
    return t;
}();

struct Win {
    int64_t score;
    bool big;
};

// The win of the window c (symbols 0..8 only) at the given total bet: the
// WinScore and IsBigWin that Check_Line, Check_RollNum and Get_WinScore give.
inline Win Evaluate(const uint32_t (&c)[9], int32_t totalBet) {
    constexpr auto& L = Vorn_Data::LineData;
    uint32_t code[9];
    uint64_t counts = 0;  // four bits per symbol
#pragma GCC unroll 9
    for (int i = 0; i < 9; ++i) {
        code[i] = kLineCode[c[i]];
        counts += uint64_t{1} << (4 * c[i]);
    }
    uint32_t lines = 0;
#pragma GCC unroll 8
    for (int l = 0; l < 8; ++l) lines += kLinePrize.v[code[L[l][0]] & code[L[l][1]] & code[L[l][2]]];

    // Blue sevens join the red ones in symbol 7's nibble (at most nine together).
    const uint32_t merged = static_cast<uint32_t>(counts) + (static_cast<uint32_t>(counts >> 32) << 28);
    const uint32_t countPrize = kPairPrize.v[0][merged & 255] + kPairPrize.v[1][(merged >> 8) & 255] +
                                kPairPrize.v[2][(merged >> 16) & 255] + kPairPrize.v[3][merged >> 24];
    const bool allDifferent = counts == 0x111111111ull;
    const uint32_t rate = lines + (countPrize & (kBigFlag - 1)) +
                          (allDifferent ? static_cast<uint32_t>(Vorn_Data::Rate_LineData[9]) : 0u);
    const int64_t lineBet = totalBet / 8;
    return {lineBet * static_cast<int64_t>(rate), allDifferent || countPrize >= kBigFlag};
}

// The result arrays of the window (symbols 0..8), as the three evaluation
// steps leave them: LineWin and LineWinMode, Roll_Win, and Roll_Num with the
// plain count of each symbol.
struct Details {
    std::array<int32_t, 10> lineWin{};
    std::array<int32_t, 10> lineWinMode{};
    std::array<int32_t, 9> rollWin{};
    std::array<int32_t, 9> rollNum{};
};
void Describe(const std::array<uint8_t, 9>& cells, Details& out);

}  // namespace SpinEvaluation
