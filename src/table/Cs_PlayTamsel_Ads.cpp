// Slot table ad requests: the network choice, the interstitials of the
// spins-until-reward counter and the free-coins button.
#include "ads/AdNetAInfo.h"
#include "ads/AdNetBAgent.h"
#include "ads/Ads.h"
#include "slot_core/ConfirmWord.h"
#include "slot_core/Lang.h"
#include "table/Cs_PlayTamsel.h"

// "Yes" means an ad is ready. AskA overwrites it with "Show", so the same ad no longer counts as
// ready after it has been asked for.
bool Cs_PlayTamsel::NetAReady(AdKind kind) {
    return kind == AdKind::Interstitial ? AdNetAInfo::IsAdInterstitial == "Yes" : AdNetAInfo::IsVideoLoaded == "Yes";
}

bool Cs_PlayTamsel::NetBReady(AdKind kind) {
    if (!Ads::MyAdNetB) return false;
    return kind == AdKind::Interstitial ? Ads::MyAdNetB->I_IsReady.load() : Ads::MyAdNetB->R_IsReady.load();
}

namespace {
void AskA(Cs_PlayTamsel::AdKind kind) {
    if (kind == Cs_PlayTamsel::AdKind::Interstitial) {
        AdNetAInfo::IsAdInterstitial = "Show";
    } else {
        AdNetAInfo::IsVideoLoaded = "Show";
    }
}

// Uses Ads::MyAdNetB without a null check, so call it only after NetBReady has returned true, as
// RequestAd does.
void AskB(Cs_PlayTamsel::AdKind kind) {
    if (kind == Cs_PlayTamsel::AdKind::Interstitial) {
        Ads::MyAdNetB->ShowAd();
    } else {
        Ads::MyAdNetB->ShowRewardedAd();
    }
}
}  // namespace

// The bit changes only when both networks are ready. Starting from 1, the first such call asks A
// and sets 0, the next asks B and sets 1. A call with one network ready leaves the turn as it was.
// True means that an ad was asked for, not that it was shown.
bool Cs_PlayTamsel::RequestAd(AdKind kind, int32_t& bit) {
    const bool a = NetAReady(kind);
    const bool b = NetBReady(kind);
    if (a && b) {
        if (bit != 0) {
            AskA(kind);
            bit = 0;
        } else {
            AskB(kind);
            bit = 1;
        }
        return true;
    }
    if (b) {
        AskB(kind);
        return true;
    }
    if (a) {
        AskA(kind);
        return true;
    }
    return false;
}

bool Cs_PlayTamsel::ShowAppAds() {
    return RequestAd(AdKind::Interstitial, Ads_mode);
}

void Cs_PlayTamsel::ShowAds() {
    RequestAd(AdKind::Interstitial, Ads_mode);
}

void Cs_PlayTamsel::ShowNoAdNote() {
    ShowMsg(Lang("目前無廣告!!\n\n並請開啟手機網路！", "Sorry! No Ad Video. \nPlease try again later!"), "", "",
            ConfirmWord(), "Nothing");
}

void Cs_PlayTamsel::Fun_Btn_FreeCoins() {
    // Shares Ads_mode with the interstitials, so a video asked for here can also change which
    // network the next interstitial uses.
    if (!RequestAd(AdKind::Rewarded, Ads_mode)) ShowNoAdNote();
    Ads::Ads_mode = "Coins";
}
