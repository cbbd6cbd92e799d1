// The compare game's line rules and prize multipliers, shared by the compare
// screen's template and the math tool, with the exact return of one turn.
//
// How the rates were chosen. A turn draws four symbols uniformly in [0, 9);
// with probability 1/100 the three player cells are then all set to one v
// drawn in [0, 5). Against the house cell h the picked cell p:
//   ordinary draw (99/100): p > h in 36/81, p = h in 9/81, p < h in 36/81;
//   forced draw   (1/100):  p > h in 10/45, p = h in  5/45, p < h in 30/45.
// Settled stake as a share of the stake S (a win doubles it, a draw keeps
// half, a loss keeps nothing):
//   99/100 * (2*36 + 9/2)/81 + 1/100 * (2*10 + 5/2)/45 = 0.935 + 0.005 = 0.94.
// Line prizes are paid on top, whatever the turn's outcome, as rate * S (S at
// entry). An ordinary draw shows each of the nine three-of-a-kind lines in
// 1/729 and mixed sevens (type 8) in 6/729; a forced draw shows type v + 1,
// each of types 1..5 in 1/5. So the expected line prize is
//   S * [ 99/100 * (R1+..+R7 + 6*R8 + R9 + R10)/729 + 1/500 * (R1+..+R5) ].
// With the rates below: R1..R7 sum to 10, 6*R8 = 6, R9 + R10 = 15, so
//   99/100 * 31/729 + 5/500 = 211/4050 = 0.05210,
// and one turn returns 0.94 + 0.05210 = 4018/4050 = 0.99210 of the stake:
// a house edge of 0.79 %, while a triple blue seven still pays ten stakes
// (plus the jackpot). The jackpot itself is fed by the halves given up on
// drawn turns and is not part of this figure.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

// Multiplier of the entry stake per line type 1..10 (entry t - 1): lychee,
// orange, grape, watermelon, bell, star, bar, mixed sevens, red sevens, blue sevens.
inline constexpr std::array<int32_t, 10> kLineRates = {1, 1, 1, 1, 1, 2, 3, 1, 5, 10};

// Line type of the three player cells: 0 none, 1..7 three of symbol 0..6,
// 8 mixed red and blue sevens, 9 three red sevens, 10 three blue sevens.
constexpr int32_t CompareLineType(int32_t a, int32_t b, int32_t c) {
    if (a == b && b == c) return a + 1 < 8 ? a + 1 : a + 2;
    auto seven = [](int32_t v) { return v == 7 || v == 8; };
    if (seven(a) && seven(b) && seven(c)) return 8;
    return 0;
}

// The three symbols that show line type t (1..10), one example for mixed sevens.
constexpr std::array<int32_t, 3> CompareLineSymbols(int32_t t) {
    if (t <= 7) return {t - 1, t - 1, t - 1};
    if (t == 8) return {7, 8, 7};
    if (t == 9) return {7, 7, 7};
    return {8, 8, 8};
}

// Exact expected stake after one turn, as a fraction of the stake at entry,
// enumerating every draw of the four cells (the first player cell picked; the
// three are alike). The jackpot is left out.
struct CompareReturn {
    int64_t num = 0;
    int64_t den = 1;
};

constexpr CompareReturn CompareTurnReturn(const std::array<int32_t, 10>& rates) {
    // Sums in half stakes, so a drawn turn (half kept) stays an integer.
    auto turn = [&](int32_t h, int32_t p, int32_t a, int32_t b, int32_t c) {
        const int64_t settled = p > h ? 4 : (p == h ? 1 : 0);
        const int32_t t = CompareLineType(a, b, c);
        return settled + (t >= 1 ? 2 * static_cast<int64_t>(rates[static_cast<std::size_t>(t - 1)]) : 0);
    };
    int64_t ordinary = 0;  // over 9^4 = 6561 equally likely draws
    for (int32_t h = 0; h < 9; ++h)
        for (int32_t a = 0; a < 9; ++a)
            for (int32_t b = 0; b < 9; ++b)
                for (int32_t c = 0; c < 9; ++c) ordinary += turn(h, a, a, b, c);
    int64_t forced = 0;  // over 9 * 5 = 45 equally likely (h, v)
    for (int32_t h = 0; h < 9; ++h)
        for (int32_t v = 0; v < 5; ++v) forced += turn(h, v, v, v, v);
    // 99/100 * ordinary/6561 + 1/100 * forced/45, in half stakes.
    CompareReturn r;
    r.num = 99 * 45 * ordinary + 6561 * forced;
    r.den = 100LL * 6561 * 45 * 2;
    return r;
}

inline constexpr CompareReturn kLineRatesReturn = CompareTurnReturn(kLineRates);
static_assert(kLineRatesReturn.num * 4050 == 4018 * kLineRatesReturn.den, "the derivation above is out of date");
static_assert(kLineRatesReturn.num < kLineRatesReturn.den, "a compare turn must return less than its stake");
