// Network B's one outcome flag, written by the network B agent (partly on the
// SDK thread) and polled by the screens.
#pragma once

#include "ads/AdFlag.h"

struct AdNetBInfo {
    static inline AdFlag Ads_Flow{"nothing"};

    static void Reset() { Ads_Flow.Reset(); }
};
