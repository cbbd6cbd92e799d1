// Double-coins offer.
#include "table/Cs_FreeCoins.h"

#include "ads/Ads.h"
#include "platform/GameObject.h"
#include "platform/NumberFormat.h"
#include "platform/Tween.h"
#include "platform/UI.h"
#include "slot_core/Settings.h"
#include "table/Cs_PlayTamsel.h"

bool Cs_FreeCoins::Set_FreeCoins(int64_t coins) {
    if (coins == 0) return false;
    if (Txt_FreeCoins) Txt_FreeCoins->text = NumberFormat::Grouped(coins) + " x 2";
    gameObject()->SetActive(true);
    if (!Settings::Current().reducedMotion) {
        Tween::ScaleTo(Btn_GetCoins, {1.1f, 1.1f, 1.0f}, 0.3f, EaseType::EaseInOutExpo, LoopType::PingPong);
    }
    // This only looks at readiness and asks for nothing. With neither network ready, the panel
    // opened above is closed again within the same call and the caller gets false.
    if (Cs_PlayTamsel::NetBReady(Cs_PlayTamsel::AdKind::Rewarded) ||
        Cs_PlayTamsel::NetAReady(Cs_PlayTamsel::AdKind::Rewarded)) {
        return true;
    }
    Fun_Btn_Close();
    return false;
}

void Cs_FreeCoins::Fun_Btn_GetCoins() {
    // Ads_mode here is this panel's own member, passed by reference so that RequestAd can flip it.
    // Ads::Ads_mode below is a different variable, a string naming what the ad is for.
    Cs_PlayTamsel::RequestAd(Cs_PlayTamsel::AdKind::Rewarded, Ads_mode);
    Ads::Ads_mode = "Double_Coins";
    gameObject()->SetActive(false);
}

void Cs_FreeCoins::Fun_Btn_Close() {
    gameObject()->SetActive(false);
}

void Cs_FreeCoins::ForEachWired(const Visit& visit) const {
    visit("Txt_FreeCoins", Txt_FreeCoins);
    visit("Btn_GetCoins", Btn_GetCoins);
}
