// GsData: state shared by every screen for the whole run: the coin balance
// outside the slot table, the language and the exit-ad alternation flag.
#pragma once

#include <cstdint>

struct GsData {
    static inline int64_t MyCoins = 10000;
    static inline int32_t MyTickets = 1;
    // 0 Traditional Chinese, 1 English.
    static inline int32_t LanguageMode = 0;
    static inline bool ReShowCoins = false;
    static inline bool IsShowBonusGameUI = true;
    // Flips on every return from the slot table; an interstitial shows when it was false.
    static inline bool IsNeedShowAds = false;

    // Restores every field to its value at launch. For tests; the game never calls it.
    static void Reset();
};
