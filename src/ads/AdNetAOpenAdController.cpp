// App-open controller.
#include "ads/AdNetAOpenAdController.h"

#include <string>

#include "ads/AdNetAInfo.h"
#include "ads/AppOpenAdManager.h"
#include "platform/Log.h"

using AdSdkA::AppState;
using AdSdkA::AppStateEventNotifier;

// Reacts to the app's return to the foreground: the banner is hidden and an app-open ad is
// offered, then Update brings the banner back once IsShowIngAd gives 3.
void AdNetAOpenAdController::Awake() {
    AdLife life = life_;
    token_ = AppStateEventNotifier::AppStateChanged.Add([this, life](AppState state) {
        if (Alive(life)) OnAppStateChanged(state);
    });
}

void AdNetAOpenAdController::Detach() {
    life_->store(false);
    // OnDestroy and the destructor both come here; the zeroed token keeps the second call from
    // removing it again.
    if (token_ != 0) AppStateEventNotifier::AppStateChanged.Remove(token_);
    token_ = 0;
}

void AdNetAOpenAdController::OnDestroy() {
    Detach();
}

AdNetAOpenAdController::~AdNetAOpenAdController() {
    Detach();
}

void AdNetAOpenAdController::OnAppStateChanged(AppState state) {
    Log::Info("OnAppStateChanged :" + std::to_string(AppOpenAdManager::Instance()->IsShowIngAd()));
    Log::Info(std::string("App State is ") + AdSdkA::ToString(state));
    if (state == AppState::Foreground) {
        AdNetAInfo::BannerCmd = "Hide";
        IsNeedCkBanner = true;
        AppOpenAdManager::Instance()->ShowAdIfAvailable();
    }
}

void AdNetAOpenAdController::Update() {
    if (IsNeedCkBanner && AppOpenAdManager::Instance()->IsShowIngAd() == 3) {
        AdNetAInfo::BannerCmd = "Show";
        // Cleared so that "Show" is written once per return and doesn't overwrite later banner
        // commands every frame.
        IsNeedCkBanner = false;
    }
}
