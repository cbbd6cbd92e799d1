// Network A's request and outcome flags: screens write requests, the network A
// controller carries them out once per frame and writes the outcomes, some of
// them from SDK threads.
#pragma once

#include "ads/AdFlag.h"

struct AdNetAInfo {
    static inline AdFlag IsAdInterstitial_Close{""};
    static inline AdFlag IsAdInterstitial{""};
    static inline AdFlag IsHandleAdLoaded{""};
    static inline AdFlag IsVideoLoaded{""};
    static inline AdFlag IsVideoShowed{""};
    static inline AdFlag BannerCmd{""};
    static inline AdFlag Rew_IsHandleAdLoaded{""};
    static inline AdFlag Rew_IsAdInterstitial_Close{""};
    static inline AdFlag Rew_IsAdInterstitial{""};
    static inline AdFlag Rew_IsAdInterstitial_Showed{""};

    static void Reset();
};
