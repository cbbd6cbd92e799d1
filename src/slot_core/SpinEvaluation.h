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

// The evaluation goes by rows: a row of three symbols is one of 729 indices,
// and a table gives each row's symbol counts, its cells' line codes and its
// own line prize. The columns and diagonals then come from three codes ANDed
// together. That needs the line table to be the square's three rows, three
// columns and two diagonals, in any order.
constexpr bool LinesAreRowsColumnsAndDiagonals() {
    constexpr int32_t want[8][3] = {{0, 1, 2}, {3, 4, 5}, {6, 7, 8}, {0, 3, 6},
                                    {1, 4, 7}, {2, 5, 8}, {0, 4, 8}, {2, 4, 6}};
    for (const auto& w : want) {
        int found = 0;
        for (const auto& line : Vorn_Data::LineData) {
            int hits = 0;
            for (int32_t cell : line) hits += cell == w[0] || cell == w[1] || cell == w[2];
            found += hits == 3;
        }
        if (found != 1) return false;
    }
    return true;
}
static_assert(LinesAreRowsColumnsAndDiagonals(), "the evaluation by rows needs the square's eight lines");

struct Row {
    uint64_t counts;  // four bits per symbol
    uint32_t codes;   // line codes of the three cells, ten bits each, left cell lowest
    uint32_t prize;   // line prize of the row itself
};
struct RowTable {
    Row v[729];
};
constexpr RowTable kRows = [] {
    RowTable t{};
    for (uint32_t r = 0; r < 729; ++r) {
        const uint32_t a = r / 81, b = r / 9 % 9, c = r % 9;
        t.v[r].counts = (uint64_t{1} << (4 * a)) + (uint64_t{1} << (4 * b)) + (uint64_t{1} << (4 * c));
        t.v[r].codes = kLineCode[a] | kLineCode[b] << 10 | kLineCode[c] << 20;
        t.v[r].prize = kLinePrize.v[kLineCode[a] & kLineCode[b] & kLineCode[c]];
    }
    return t;
}();

// Row index of three symbols 0..8.
inline uint32_t RowOf(uint32_t a, uint32_t b, uint32_t c) {
    return (a * 9 + b) * 9 + c;
}
inline uint32_t RowOf(int32_t a, int32_t b, int32_t c) {
    return RowOf(static_cast<uint32_t>(a), static_cast<uint32_t>(b), static_cast<uint32_t>(c));
}

struct Win {
    int64_t score;
    bool big;
};

// The win of the window with rows top, middle and bottom (RowOf indices) at
// the given total bet: the WinScore and IsBigWin that Check_Line,
// Check_RollNum and Get_WinScore give.
inline Win EvaluateRows(uint32_t top, uint32_t middle, uint32_t bottom, int32_t totalBet) {
    const Row& r0 = kRows.v[top];
    const Row& r1 = kRows.v[middle];
    const Row& r2 = kRows.v[bottom];
    constexpr uint32_t kField = 1023;
    const uint32_t columns = r0.codes & r1.codes & r2.codes;
    const uint32_t centre = (r1.codes >> 10) & kField;
    const uint32_t down = r0.codes & centre & (r2.codes >> 20);  // cells 0, 4, 8
    const uint32_t up = r2.codes & centre & (r0.codes >> 20);    // cells 6, 4, 2
    const uint32_t lines = r0.prize + r1.prize + r2.prize + kLinePrize.v[columns & kField] +
                           kLinePrize.v[(columns >> 10) & kField] + kLinePrize.v[columns >> 20] +
                           kLinePrize.v[down & kField] + kLinePrize.v[up & kField];

    const uint64_t counts = r0.counts + r1.counts + r2.counts;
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

// The same for a window of nine cells in reading order.
inline Win Evaluate(const uint32_t (&c)[9], int32_t totalBet) {
    return EvaluateRows(RowOf(c[0], c[1], c[2]), RowOf(c[3], c[4], c[5]), RowOf(c[6], c[7], c[8]), totalBet);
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
