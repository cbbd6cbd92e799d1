// GsData reset for tests.
#include "slot_core/GsData.h"

void GsData::Reset() {
    MyCoins = 10000;
    MyTickets = 1;
    LanguageMode = 0;
    ReShowCoins = false;
    IsShowBonusGameUI = true;
    IsNeedShowAds = false;
}
