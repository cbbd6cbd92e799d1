// Vorn_Data: the slot game's process-wide state (coins, bet, the last spin,
// pay tables, generator counters, compare jackpot) and the static operations
// that draw one spin's nine symbols and evaluate them into a win.
//
// Touched only from the main thread. Cells are numbered row by row
// (0 1 2 / 3 4 5 / 6 7 8); symbols are 0..8, and 9 is the mixed-sevens line mode.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/Random.h"
#include "slot_core/SpinArray.h"

class Sprite;

struct Vorn_Data {
    // Pay tables, symbol lists and the line table are never written, so they
    // are constants; the evaluation and the math tools read these same arrays.
    static constexpr std::array<int32_t, 10> Rate_LineData = {10, 14, 16, 20, 30, 50, 100, 300, 1000, 200};
    // Rows symbols 0..7 (row 7: red and blue sevens together), columns counts 3..9.
    static constexpr std::array<std::array<int32_t, 7>, 8> Rate_TypeData = {{
        {0, 4, 10, 50, 300, 2000, 10000},
        {0, 5, 20, 100, 600, 4000, 20000},
        {0, 7, 30, 150, 900, 6000, 30000},
        {0, 10, 40, 200, 1200, 8000, 40000},
        {4, 10, 50, 250, 1500, 10000, 50000},
        {5, 20, 100, 500, 3000, 20000, 60000},
        {7, 40, 200, 1000, 6000, 30000, 70000},
        {12, 80, 400, 2000, 12000, 50000, 100000},
    }};
    static constexpr std::array<int32_t, 51> FinList_M1 = {0, 0, 0, 1, 1, 1, 2, 2, 2, 3, 3, 3, 0, 0, 0, 4, 4,
                                                           4, 5, 5, 6, 6, 7, 7, 0, 8, 0, 0, 0, 1, 1, 1, 2, 2,
                                                           2, 3, 3, 3, 0, 0, 0, 4, 4, 4, 5, 5, 6, 6, 7, 7, 8};
    // Not used by the generator.
    static constexpr std::array<int32_t, 16> FinList_M77 = {0, 1, 2, 3, 4, 5, 6, 7, 8, 8, 1, 1, 2, 2, 3, 3};
    static constexpr std::array<std::array<int32_t, 3>, 8> LineData = {{
        {3, 4, 5},  // middle row
        {0, 1, 2},  // top row
        {6, 7, 8},  // bottom row
        {0, 4, 8},  // diagonal from cell 0
        {6, 4, 2},  // diagonal from cell 6
        {0, 3, 6},  // left column
        {1, 4, 7},  // middle column
        {2, 5, 8},  // right column
    }};

    // Generator odds, named once so the math report reads the same numbers
    // that Get_Roll_Fin draws with.
    static constexpr int32_t AllSame_Odds = 3;  // all-same window: r < 3 of [0, 1000)
    static constexpr int32_t AllSame_Range = 1000;
    static constexpr int32_t AllSame_LowOdds = 96;  // symbols 0..5 when a < 96 of [0, 100)
    static constexpr int32_t AllSame_LowRange = 100;
    static constexpr int32_t AllSame_LowEnd = 6;   // low symbols [0, 6), high symbols [6, 9)
    static constexpr int32_t NoWin_Limit = 5;      // forced line once this many spins lost
    static constexpr int32_t First_9Type_Min = 5;  // first nine-different window due in [5, 10)
    static constexpr int32_t First_9Type_End = 10;
    static constexpr int32_t Next_9Type_Min = 20;  // later ones every [20, 60) spins
    static constexpr int32_t Next_9Type_End = 60;

    static inline int64_t MyCoins = 10000;
    static inline int32_t JP_Score = 1000;
    static inline int32_t OneBet = 80;
    static inline int32_t BetMax = 2560;
    static inline int32_t TotalBet = 0;
    static inline int64_t WinScore = 0;
    // Symbol sprites, two per symbol: 2*s plain, 2*s+1 highlighted. Not owned.
    static inline std::vector<const Sprite*> Roll_Tx{};
    static inline std::array<int32_t, 9> Roll_Frame{};
    // The result arrays of a spin are filled from its window on first access
    // (SpinArray); they read and write as plain arrays.
    static inline SpinArray<9> Roll_Win{};
    static inline std::array<int32_t, 9> Roll_WinAny7{};
    static inline SpinArray<10> LineWin{};
    static inline SpinArray<10> LineWinMode{};
    static inline bool Conpare_OK = false;
    static inline int64_t BigWinScore = 0;
    static inline bool IsSoundOff = false;
    static inline bool IsBigWin = false;
    static inline int32_t NoWin_Cnt = 0;
    static inline int32_t NowPlay_Cnt = 0;
    static inline int32_t Next_9Type_Cnt = Random::Range(First_9Type_Min, First_9Type_End);
    static inline SpinArray<9> Roll_Num{};
    static inline std::array<std::string, 10> LineName = {"荔枝", "橘子", "葡萄", "西瓜", "銅鐘",
                                                          "星星", "BAR",  "紅7",  "藍7",  "ANY 7"};

    // Restores every field to its value at launch, with a fresh draw of
    // Next_9Type_Cnt. For tests and tools; the game never calls it.
    static void Reset();

    // One spin: draws the window, applies the interventions, evaluates it and
    // moves the counters.
    static void Get_Roll_Fin();
    // Each cell 0..8 in turn takes a uniformly drawn entry of FinList.
    static void Get_Normal_Fin(std::span<const int32_t> FinList);
    // Every cell becomes `type` when 0 <= type <= 9; anything else changes nothing.
    static void Get_All_Fin(int32_t type);
    // The nine symbols once each, in cyclic order from a drawn start.
    static void Get_9Roll_Fin();
    // Draws a line L and copies the symbol of cell L (not of a cell of the
    // line) into the line's three cells.
    static void Get_OneLine_Fin();

    // Evaluation, in this order: lines, symbol counts, then the win.
    static void Check_Line();
    static void Check_RollNum();
    static void Set_Roll_Win(int32_t type);
    static void Get_WinScore();
};
