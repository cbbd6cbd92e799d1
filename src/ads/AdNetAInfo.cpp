// Restores network A's flags (tests).
#include "ads/AdNetAInfo.h"

// Restores the flags one after another, not as one step; a newly added flag needs its own line
// here.
void AdNetAInfo::Reset() {
    IsAdInterstitial_Close.Reset();
    IsAdInterstitial.Reset();
    IsHandleAdLoaded.Reset();
    IsVideoLoaded.Reset();
    IsVideoShowed.Reset();
    BannerCmd.Reset();
    Rew_IsHandleAdLoaded.Reset();
    Rew_IsAdInterstitial_Close.Reset();
    Rew_IsAdInterstitial.Reset();
    Rew_IsAdInterstitial_Showed.Reset();
}
