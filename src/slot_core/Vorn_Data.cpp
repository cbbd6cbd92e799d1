// Spin generation and evaluation of Vorn_Data. Runs once per spin on the main
// thread and in the math tools' inner loops, so it works on the static arrays
// in place and never allocates.
#include "slot_core/Vorn_Data.h"

#include "slot_core/SpinDraw.h"
#include "slot_core/SpinEvaluation.h"

// Vector code here would load whole groups of cells and counts right after
// they were stored one by one, which stalls store-to-load forwarding and made
// a spin twice as slow. The arrays are too short to gain from it anyway.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC optimize("no-tree-vectorize")
#endif

namespace {

// The evaluation reads each cell as a code 0..15: symbols 0..8, 9 for a window
// that Get_All_Fin(9) filled, and 15 for anything else. Codes 10..15 are no
// symbol: they form no line and are not counted, so a bad cell value can never
// index past the end of an array.
constexpr uint32_t kNoSymbol = 15;

struct Cells {
    uint32_t v[9];
};

[[gnu::noinline]] void Sanitize(Cells& c) {
    for (auto& v : c.v) v = v < 10u ? v : kNoSymbol;
}

inline Cells LoadCells() {
    Cells c;
    const int32_t* f = Vorn_Data::Roll_Frame.data();
    c.v[0] = static_cast<uint32_t>(f[0]);
    uint32_t any = c.v[0];
#pragma GCC unroll 9
    for (int i = 1; i < 9; ++i) {
        c.v[i] = static_cast<uint32_t>(f[i]);
        any |= c.v[i];
    }
    if (any > kNoSymbol) [[unlikely]]
        Sanitize(c);
    return c;
}

// Plain-array copies of the constant tables: unoptimised builds (the
// sanitiser runs) would otherwise call std::array's operator[] for every cell.
constexpr int32_t kLines[8][3] = {
    {Vorn_Data::LineData[0][0], Vorn_Data::LineData[0][1], Vorn_Data::LineData[0][2]},
    {Vorn_Data::LineData[1][0], Vorn_Data::LineData[1][1], Vorn_Data::LineData[1][2]},
    {Vorn_Data::LineData[2][0], Vorn_Data::LineData[2][1], Vorn_Data::LineData[2][2]},
    {Vorn_Data::LineData[3][0], Vorn_Data::LineData[3][1], Vorn_Data::LineData[3][2]},
    {Vorn_Data::LineData[4][0], Vorn_Data::LineData[4][1], Vorn_Data::LineData[4][2]},
    {Vorn_Data::LineData[5][0], Vorn_Data::LineData[5][1], Vorn_Data::LineData[5][2]},
    {Vorn_Data::LineData[6][0], Vorn_Data::LineData[6][1], Vorn_Data::LineData[6][2]},
    {Vorn_Data::LineData[7][0], Vorn_Data::LineData[7][1], Vorn_Data::LineData[7][2]},
};

// Cells of each line as a bit mask.
constexpr uint32_t kLineCells[8] = {
    1u << kLines[0][0] | 1u << kLines[0][1] | 1u << kLines[0][2],
    1u << kLines[1][0] | 1u << kLines[1][1] | 1u << kLines[1][2],
    1u << kLines[2][0] | 1u << kLines[2][1] | 1u << kLines[2][2],
    1u << kLines[3][0] | 1u << kLines[3][1] | 1u << kLines[3][2],
    1u << kLines[4][0] | 1u << kLines[4][1] | 1u << kLines[4][2],
    1u << kLines[5][0] | 1u << kLines[5][1] | 1u << kLines[5][2],
    1u << kLines[6][0] | 1u << kLines[6][1] | 1u << kLines[6][2],
    1u << kLines[7][0] | 1u << kLines[7][1] | 1u << kLines[7][2],
};

// Result of a line for every triple of codes (x, y, z) at index x<<8 | y<<4 | z:
// bit 8 set when the line wins, bits 0..3 its mode (the symbol of three alike,
// 9 for red and blue sevens mixed), 0 when it does not.
struct LineResultTable {
    uint16_t v[4096];
};
constexpr LineResultTable kLineResultTable = [] {
    LineResultTable t{};
    auto seven = [](uint32_t v) { return v == 7 || v == 8; };
    for (uint32_t x = 0; x < 16; ++x) {
        for (uint32_t y = 0; y < 16; ++y) {
            for (uint32_t z = 0; z < 16; ++z) {
                uint16_t r = 0;
                if (x < 10 && x == y && y == z) {
                    r = static_cast<uint16_t>(0x100 | x);
                } else if (seven(x) && seven(y) && seven(z)) {
                    r = 0x100 | 9;
                }
                t.v[x << 8 | y << 4 | z] = r;
            }
        }
    }
    return t;
}();
constexpr const uint16_t* kLineResult = kLineResultTable.v;

// Whether a count of n (0..15, sevens merged in row 7) of symbol s pays: from
// four of any symbol, or three from the bell up.
constexpr bool CountPays(int s, int n) {
    return n >= 4 || (n == 3 && s >= 4);
}
// Count prize in line bets by symbol and count, 0 where nothing pays.
// Also the bit s when a count of n of symbol s pays.
struct CountTables {
    int32_t prize[8][16];
    uint32_t paysBit[8][16];
};
constexpr CountTables kCount = [] {
    CountTables t{};
    for (int s = 0; s < 8; ++s) {
        for (int n = 0; n < 10; ++n) {
            t.prize[s][n] = CountPays(s, n) ? Vorn_Data::Rate_TypeData[s][n - 3] : 0;
            t.paysBit[s][n] = CountPays(s, n) ? 1u << s : 0u;
        }
    }
    return t;
}();
constexpr const int32_t* kRateLine = Vorn_Data::Rate_LineData.data();

// The count of each code, four bits per code (a count is at most 9), kept in a
// register: counting through memory would chain stores and loads.
inline uint64_t CountCodes(const Cells& c) {
    uint64_t packed = 0;
#pragma GCC unroll 9
    for (int i = 0; i < 9; ++i) packed += uint64_t{1} << (4 * c.v[i]);
    return packed;
}

inline uint32_t CountOf(uint64_t packed, int code) {
    return static_cast<uint32_t>(packed >> (4 * code) & 15u);
}

}  // namespace

void Vorn_Data::Reset() {
    MyCoins = 10000;
    JP_Score = 1000;
    OneBet = 80;
    BetMax = 2560;
    TotalBet = 0;
    WinScore = 0;
    Roll_Tx.clear();
    Roll_Frame.fill(0);
    Roll_Win.fill(0);
    Roll_WinAny7.fill(0);
    LineWin.fill(0);
    LineWinMode.fill(0);
    Conpare_OK = false;
    BigWinScore = 0;
    IsSoundOff = false;
    IsBigWin = false;
    NoWin_Cnt = 0;
    NowPlay_Cnt = 0;
    Next_9Type_Cnt = Random::Range(First_9Type_Min, First_9Type_End);
    Roll_Num.fill(0);
    LineName = {"荔枝", "橘子", "葡萄", "西瓜", "銅鐘", "星星", "BAR", "紅7", "藍7", "ANY 7"};
}

void SpinArrayPending::Settle() {
    pending = false;
    std::array<uint8_t, 9> cells;
    for (int r = 0; r < 3; ++r) {
        cells[3 * r] = static_cast<uint8_t>(rows[r] / 81);
        cells[3 * r + 1] = static_cast<uint8_t>(rows[r] / 9 % 9);
        cells[3 * r + 2] = static_cast<uint8_t>(rows[r] % 9);
    }
    SpinEvaluation::Details d;
    SpinEvaluation::Describe(cells, d);
    Vorn_Data::LineWin.Unsettled() = d.lineWin;
    Vorn_Data::LineWinMode.Unsettled() = d.lineWinMode;
    Vorn_Data::Roll_Win.Unsettled() = d.rollWin;
    Vorn_Data::Roll_Num.Unsettled() = d.rollNum;
}

void Vorn_Data::Get_Roll_Fin() {
    // The generator's steps and Check_Line, Check_RollNum and Get_WinScore in
    // one pass on locals; the result arrays are filled when read (SpinArray).
    SpinDraw::Counters k{NoWin_Cnt, NowPlay_Cnt, Next_9Type_Cnt};
    SpinDraw::Spin spin;
    if (Random::Direct()) [[likely]] {
        Random::Run run;
        spin = SpinDraw::Play(SpinDraw::RunDraw{run}, k, TotalBet, Roll_Frame.data());
    } else {
        // Unseeded or scripted: draw by draw, as Range hands them out.
        spin = SpinDraw::Play(SpinDraw::RangeDraw{}, k, TotalBet, Roll_Frame.data());
    }
    SpinArrayPending::rows = {static_cast<uint16_t>(spin.rows[0]), static_cast<uint16_t>(spin.rows[1]),
                              static_cast<uint16_t>(spin.rows[2])};
    SpinArrayPending::pending = true;
    WinScore = spin.win.score;
    IsBigWin = spin.win.big;
    NoWin_Cnt = k.noWin;
    NowPlay_Cnt = k.nowPlay;
    Next_9Type_Cnt = k.next9Type;
}

void Vorn_Data::Get_Normal_Fin(std::span<const int32_t> FinList) {
    if (FinList.empty()) return;  // nothing to draw from: keep the window
    const int32_t n = static_cast<int32_t>(FinList.size());
    for (int32_t i = 0; i < 9; ++i) Roll_Frame[i] = FinList[Random::Range(0, n)];
}

void Vorn_Data::Get_All_Fin(int32_t type) {
    if (type < 0 || type > 9) return;
    Roll_Frame.fill(type);
}

void Vorn_Data::Get_9Roll_Fin() {
    int32_t s = Random::Range(0, 9);
    for (int32_t i = 0; i < 9; ++i) {
        Roll_Frame[i] = s;
        s = s == 8 ? 0 : s + 1;
    }
}

void Vorn_Data::Get_OneLine_Fin() {
    const int32_t L = Random::Range(0, 8);
    const int32_t v = Roll_Frame[L];
    Roll_Frame[LineData[L][0]] = v;
    Roll_Frame[LineData[L][1]] = v;
    Roll_Frame[LineData[L][2]] = v;
}

void Vorn_Data::Check_Line() {
    // Table lookups instead of branches: which lines win is data-dependent
    // and would mispredict, and this runs in the math report's inner loop.
    const Cells c = LoadCells();
    const int32_t(*lines)[3] = kLines;
    int32_t* lineWin = LineWin.data();
    int32_t* lineMode = LineWinMode.data();
    uint32_t cells = 0;
#pragma GCC unroll 8
    for (int32_t L = 0; L < 8; ++L) {
        const uint32_t r = kLineResult[c.v[lines[L][0]] << 8 | c.v[lines[L][1]] << 4 | c.v[lines[L][2]]];
        const uint32_t win = r >> 8;
        lineWin[L] = static_cast<int32_t>(win);
        lineMode[L] = static_cast<int32_t>(r & 15u);
        cells |= (0u - win) & kLineCells[L];
    }
    lineWin[8] = lineWin[9] = 0;
    lineMode[8] = lineMode[9] = 0;
    int32_t* rollWin = Roll_Win.data();
#pragma GCC unroll 9
    for (int32_t i = 0; i < 9; ++i) rollWin[i] = static_cast<int32_t>(cells >> i & 1u);
}

void Vorn_Data::Check_RollNum() {
    const Cells c = LoadCells();
    const uint64_t packed = CountCodes(c);
    uint32_t n[9];
#pragma GCC unroll 9
    for (int32_t s = 0; s < 9; ++s) n[s] = CountOf(packed, s);
    n[7] += n[8];
    int32_t* rollNum = Roll_Num.data();
#pragma GCC unroll 9
    for (int32_t s = 0; s < 9; ++s) rollNum[s] = static_cast<int32_t>(n[s]);
    // Marking every paying symbol in one pass over the cells is the same as
    // calling Set_Roll_Win for each of them in turn.
    uint32_t symbols = 0;
#pragma GCC unroll 8
    for (int32_t s = 0; s < 8; ++s) symbols |= kCount.paysBit[s][n[s]];
    symbols |= (symbols & 0x80u) << 1;  // sevens pay together: the blue ones too
    int32_t* rollWin = Roll_Win.data();
#pragma GCC unroll 9
    for (int32_t i = 0; i < 9; ++i) rollWin[i] |= static_cast<int32_t>(symbols >> c.v[i] & 1u);
}

void Vorn_Data::Set_Roll_Win(int32_t type) {
    for (int32_t i = 0; i < 9; ++i) {
        if (Roll_Frame[i] == type) Roll_Win[i] = 1;
    }
}

void Vorn_Data::Get_WinScore() {
    // Taken in 64 bits: the same as 32-bit products for every bet the buttons
    // allow, and no overflow for any other TotalBet.
    const int64_t b = TotalBet / 8;

    int32_t* rollNum = Roll_Num.data();
    int32_t countRate = 0;
    uint32_t most = 0;
#pragma GCC unroll 8
    for (int32_t s = 0; s < 8; ++s) {
        // Roll_Num as Check_RollNum left it; anything above 15 is no count of nine cells.
        const uint32_t n = static_cast<uint32_t>(rollNum[s]);
        const uint32_t m = n < 16u ? n : 0u;
        countRate += kCount.prize[s][m];
        most |= m >= 7u;
    }

    const int32_t* lineWin = LineWin.data();
    const int32_t* lineMode = LineWinMode.data();
    int32_t lineRate = 0;
#pragma GCC unroll 8
    for (int32_t L = 0; L < 8; ++L) {
        const uint32_t mode = static_cast<uint32_t>(lineMode[L]);
        const int32_t rate = kRateLine[mode < 10u ? mode : 0];
        lineRate += ((lineWin[L] > 0) & (mode < 10u)) ? rate : 0;
    }
    int64_t win = b * countRate + b * lineRate;
    bool big = most != 0;

    const uint64_t packed = CountCodes(LoadCells());
#pragma GCC unroll 9
    for (int32_t s = 0; s < 9; ++s) rollNum[s] = static_cast<int32_t>(CountOf(packed, s));

    // Every symbol exactly once: each of the nine count nibbles is 1.
    if ((packed & 0xFFFFFFFFFull) == 0x111111111ull) {
        win += b * kRateLine[9];
        big = true;
        Roll_Win.fill(1);
    }
    WinScore = win;
    IsBigWin = big;
}
